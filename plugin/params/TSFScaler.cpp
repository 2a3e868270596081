/*
 * Hands each request back to the parameter's own linear and format functions. These are the
 * non-virtual ones: calling the parameter's toPlain or getDisplay would come straight back to the
 * scaler.
 */
#include "params/TSFScaler.h"

#include "params/TSFScaledFloat.h"

namespace Tessera
{

float TSFScaler::toPlain(const TSFScaledFloat& parameter, float n) const
{
    return parameter.linearToPlain(n);
}

float TSFScaler::toNormalized(const TSFScaledFloat& parameter, float value) const
{
    return parameter.linearToNormalized(value);
}

std::string TSFScaler::display(const TSFScaledFloat& parameter, float value) const
{
    return parameter.printValue(value);
}

bool TSFScaler::parse(TSFScaledFloat& parameter, const char* text) const
{
    return parameter.scanAndSetPlain(text);
}

} // namespace Tessera
