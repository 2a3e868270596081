#pragma once

namespace Tessera
{

class TSFParameterBase;

/** A program as the algorithm reads it: its parameters by index. The effect answers it with
    its current program; tests with a plain list. */
class ResonautParameterSource
{
public:
    /** The parameter with this index; null when there is none. */
    virtual TSFParameterBase* parameterAt(int index) = 0;

protected:
    ~ResonautParameterSource() = default;
};

} // namespace Tessera
