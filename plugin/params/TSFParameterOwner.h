#pragma once

namespace Tessera
{

/** What a parameter needs of the program that owns it: a modified level that
    follows its parameters' own (each raise or lower is passed on; the owner keeps
    its level within 0-2). Called on the thread that sets the parameter. */
class TSFParameterOwner
{
public:
    virtual void markModified(bool raise) = 0;

protected:
    ~TSFParameterOwner() = default;
};

} // namespace Tessera
