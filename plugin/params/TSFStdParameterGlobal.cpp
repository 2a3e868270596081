/*
 * Builds the descriptor that parameters share: range, index, texts and a flag set completed once,
 * at construction. Parameters obtain it through make, which copies the texts, so the caller's
 * strings may go away afterwards.
 */
#include "params/TSFStdParameterGlobal.h"

#include "params/TSFParameterFlags.h"
#include "runtime/CommonResult.h"

#include <new>

namespace Tessera
{

template <class T>
TSFStdParameterGlobal<T>::TSFStdParameterGlobal(Value minValue, Value maxValue, int parameterIndex,
                                                std::string nameText, std::string unitText,
                                                std::string display, std::string scan,
                                                std::uint32_t flagBits)
    : min(minValue), max(maxValue), index(parameterIndex), name(std::move(nameText)),
      unit(std::move(unitText)), displayFormat(std::move(display)), scanFormat(std::move(scan)),
      flags(normaliseFlags(flagBits))
{
}

template <class T>
std::shared_ptr<TSFStdParameterGlobal<T>>
TSFStdParameterGlobal<T>::make(Value min, Value max, int index, std::string_view name,
                               std::string_view unit, std::string_view displayFormat,
                               std::string_view scanFormat, std::uint32_t flags)
{
    try
    {
        return std::make_shared<TSFStdParameterGlobal>(
            min, max, index, std::string(name), std::string(unit), std::string(displayFormat),
            std::string(scanFormat), flags);
    }
    catch (const std::bad_alloc&)
    {
        // Running out of memory reaches the caller as a thrown result code, not as bad_alloc.
        throw Result::generalFailure;
    }
}

template <class T> std::uint32_t TSFStdParameterGlobal<T>::normaliseFlags(std::uint32_t f)
{
    using namespace ParameterFlags;
    // Only a plain 0 gets automated added: 0 becomes 1 + 4 + 64 = 69, while host alone becomes 1 +
    // 4 = 5.
    if (f == 0)
        return defaults;
    if ((f & (host | internal)) == 0)
        f |= host;
    const std::uint32_t elsewhere = preferenceFloat | notStored | preferenceBytes;
    // The three kinds kept out of chunks are classed as globalStorage, so they do not fall through
    // to ordinaryStorage: notStored alone becomes 32 + 1 + 8 = 41.
    if ((f & elsewhere) != 0)
        f |= globalStorage;
    else if ((f & (ordinaryStorage | globalStorage)) == 0)
        f |= ordinaryStorage;
    return f;
}

template class TSFStdParameterGlobal<float>;
template class TSFStdParameterGlobal<long>;

} // namespace Tessera
