#pragma once

#include <memory>

namespace Tessera
{

class TSFParameterBase;

/** What filling the factory bank needs of the program classes: one working program that
    parameters are added to and set in, and a bank that takes copies of it. The effect answers
    it with its program and bank objects; tests with plain containers. User-interface thread. */
class ResonautProgramBuilder
{
public:
    /** Appends a parameter to the working program, which owns it from then on. */
    virtual void addParameter(std::unique_ptr<TSFParameterBase> parameter) = 0;
    /** The working program's parameter with this index; null when there is none. */
    virtual TSFParameterBase* workingParameter(int index) = 0;
    virtual void setWorkingName(const char* name) = 0;
    /** Adds a copy of the working program (its own clones of the parameters) to the bank. */
    virtual void addWorkingCopyToBank() = 0;

    virtual int bankSize() const = 0;
    /** Parameter `index` of bank program `program`; null outside the bank or the program. */
    virtual TSFParameterBase* bankParameter(int program, int index) = 0;

protected:
    ~ResonautProgramBuilder() = default;
};

} // namespace Tessera
