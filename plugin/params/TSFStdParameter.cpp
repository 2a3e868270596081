/*
 * Keeps one value in a relaxed atomic and its range, texts and flags in a descriptor that clones
 * share. Normalised numbers, doubles, text, raw bytes and stream data are each converted first and
 * then pass through setPlain, which holds them in the range, stores them and raises the modified
 * level. Construction and copying store directly instead, so they do not count as a change.
 * Conversions go through the virtual toPlain and toNormalized, where a subclass can replace the
 * linear ones.
 */
#include "params/TSFStdParameter.h"

#include "params/detail/NumberFormat.h"
#include "params/detail/ParameterMath.h"
#include "runtime/CommonStreamWrapper.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Tessera
{

namespace
{

template <class V> const char* defaultFormat()
{
    return std::is_floating_point_v<V> ? "%f" : "%d";
}

// Only null takes the fallback; an empty text is kept as given.
std::string_view textOr(const char* text, std::string_view fallback)
{
    return text ? std::string_view(text) : fallback;
}

} // namespace

template <class T>
TSFStdParameter<T>::TSFStdParameter(int index, Value defaultValue, Value min, Value max,
                                    const char* name, const char* unit, const char* displayFormat,
                                    const char* scanFormat, std::uint32_t flags)
    : value(defaultValue), global(Global::make(min, max, index, textOr(name, {}), textOr(unit, {}),
                                               textOr(displayFormat, defaultFormat<Value>()),
                                               textOr(scanFormat, defaultFormat<Value>()), flags))
{
    Value v{};
    // Needs the descriptor, which holds the range, to exist already. A NaN default becomes min,
    // and storing without setPlain leaves the modified level alone.
    value.store(fromDouble(static_cast<double>(defaultValue), v) ? v : min,
                std::memory_order_relaxed);
}

// Only the pointer to the descriptor is copied, so a later setName on either parameter renames
// both.
template <class T>
TSFStdParameter<T>::TSFStdParameter(const TSFStdParameter& other)
    : TSFParameterBase(other), value(other.getValue()), global(other.global)
{
}

template <class T> std::unique_ptr<TSFParameterBase> TSFStdParameter<T>::clone() const
{
    return std::unique_ptr<TSFParameterBase>(new TSFStdParameter(*this));
}

template <class T> bool TSFStdParameter<T>::copyFrom(const TSFParameterBase& other)
{
    if (&other == this)
        return true;
    // The classes must match exactly: a subclass object is refused too, and this parameter then
    // stays unchanged.
    if (typeid(other) != typeid(*this))
        return false;
    assignFrom(static_cast<const TSFStdParameter&>(other));
    return true;
}

template <class T> void TSFStdParameter<T>::assignFrom(const TSFStdParameter& other)
{
    global = other.global;
    // The value already lies in the range of the descriptor taken with it. setPlain would raise
    // the modified level, which is to come from other.
    value.store(other.getValue(), std::memory_order_relaxed);
    setOwner(other.getOwner());
    setModifiedLevel(other.getModified());
}

template <class T> void TSFStdParameter<T>::setNormalized(float n)
{
    // Without this test NaN would count as 0 in linearToPlain and move the value to the minimum.
    if (std::isnan(n))
        return;
    setPlain(toPlain(n));
}

template <class T> void TSFStdParameter<T>::setPlain(Value v)
{
    if constexpr (std::is_floating_point_v<Value>)
        if (std::isnan(v))
            return;
    value.store(detail::clampBetween(v, global->getMin(), global->getMax()),
                std::memory_order_relaxed);
    // Runs even when the stored value equals the old one.
    markModified(true);
}

template <class T> bool TSFStdParameter<T>::fromDouble(double d, Value& out) const
{
    if (std::isnan(d))
        return false;
    // Holding d in the range while it is still a double keeps the narrowing below from
    // overflowing, as 1e300 would.
    d = detail::clampBetween(d, static_cast<double>(global->getMin()),
                             static_cast<double>(global->getMax()));
    if constexpr (std::is_floating_point_v<Value>)
        out = static_cast<Value>(d);
    else
        out = detail::roundHalfUp(d);
    return true;
}

template <class T> double TSFStdParameter<T>::setPlainAndGet(double d)
{
    Value v{};
    if (fromDouble(d, v))
        setPlain(v);
    // Returns what was really kept: with a maximum of 10, setting 11 gives 10, and NaN gives the
    // old value.
    return getPlain();
}

template <class T>
typename TSFStdParameter<T>::Value TSFStdParameter<T>::linearToPlain(float n) const
{
    const double lo = global->getMin();
    const double hi = global->getMax();
    // Working in double keeps hi - lo from overflowing for a wide integer range. For integers from
    // 0 to 10, n = 0.25 gives 2.5, which rounds to 3.
    const double plain = lo + detail::clampUnit(n) * (hi - lo);
    if constexpr (std::is_floating_point_v<Value>)
        return static_cast<Value>(plain);
    else
        return detail::roundHalfUp(plain);
}

template <class T> float TSFStdParameter<T>::linearToNormalized(Value v) const
{
    const double lo = global->getMin();
    const double hi = global->getMax();
    const double x = detail::clampBetween(static_cast<double>(v), lo, hi);
    // An empty range would divide zero by zero.
    if (hi == lo || std::isnan(x))
        return 0.0f;
    return static_cast<float>((x - lo) / (hi - lo));
}

template <class T> std::string TSFStdParameter<T>::printValue(Value v) const
{
    if constexpr (std::is_floating_point_v<Value>)
        return detail::NumberFormat::printFloat(global->getDisplayFormat(), v);
    else
        return detail::NumberFormat::printInteger(global->getDisplayFormat(), v);
}

// Unlike printValue, this accepts numbers outside the range, adds the unit and leaves the stored
// value out of it.
template <class T> std::string TSFStdParameter<T>::formatValue(double v) const
{
    const double lo = global->getMin();
    const double hi = global->getMax();
    v = std::isnan(v) ? lo : detail::clampBetween(v, lo, hi);
    return detail::NumberFormat::printFloat(global->getDisplayFormat(), v) + global->getUnit();
}

template <class T> bool TSFStdParameter<T>::scanAndSetPlain(const char* text)
{
    double d = 0.0;
    Value v{};
    // Unreadable text or NaN leaves before setPlain, so value and modified level stay as they
    // were. A number outside the range is accepted and held: 500 in 30 to 300 sets 300.
    if (!detail::NumberFormat::scan(text, global->getScanFormat(), d) || !fromDouble(d, v))
        return false;
    setPlain(v);
    return true;
}

template <class T>
void TSFStdParameter<T>::init(Value defaultValue, int index, const char* name, const char* unit,
                              const char* displayFormat, const char* scanFormat,
                              std::uint32_t flags)
{
    if (index != -1 || name || unit || displayFormat || scanFormat || flags != 0)
    {
        // A new descriptor is made because the old one may be shared, and its other users must not
        // change. The old texts are copied before the assignment can release their owner.
        const Global& old = *global;
        global = Global::make(old.getMin(), old.getMax(), index == -1 ? old.getIndex() : index,
                              textOr(name, old.getName()), textOr(unit, old.getUnit()),
                              textOr(displayFormat, old.getDisplayFormat()),
                              textOr(scanFormat, old.getScanFormat()),
                              flags != 0 ? flags : old.getFlags());
    }
    setPlain(defaultValue);
}

template <class T>
std::unique_ptr<TSFParameterBase> TSFStdParameter<T>::cloneWith(Value defaultValue, int index,
                                                                std::uint32_t flags) const
{
    // The virtual clone keeps the real class, so a subclass's own state comes along. With index -1
    // and flags 0 the copy goes on sharing this descriptor.
    auto copy = clone();
    static_cast<TSFStdParameter&>(*copy).init(defaultValue, index, nullptr, nullptr, nullptr,
                                              nullptr, flags);
    return copy;
}

template <class T> const void* TSFStdParameter<T>::getValueAddress(std::int32_t& size) const
{
    size = 4;
    // Points at the live value, not a copy, so it is good only while the parameter exists.
    return &value;
}

template <class T>
CommonResult TSFStdParameter<T>::setValueBytes(const void* data, std::int32_t size)
{
    if (!data)
        return Result::nullArgument;
    if (size != 4)
        return Result::outOfRange;
    Value v{};
    // Copying the bytes makes no demand on the alignment of data; setPlain then applies the range.
    std::memcpy(&v, data, sizeof v);
    setPlain(v);
    return Result::ok;
}

// Exceptions stop here and become result codes, so the caller has only the return value to check.
template <class T> CommonResult TSFStdParameter<T>::writeToStream(ICommonStream* stream) const
{
    try
    {
        const CommonStreamWrapper out(stream);
        if constexpr (std::is_floating_point_v<Value>)
            out.writeFloat(getValue());
        else
            out.writeInt32(getValue());
        return Result::ok;
    }
    catch (CommonResult r)
    {
        return r;
    }
    catch (const std::bad_alloc&)
    {
        return Result::outOfMemory;
    }
}

template <class T> CommonResult TSFStdParameter<T>::readFromStream(ICommonStream* stream)
{
    try
    {
        const CommonStreamWrapper in(stream);
        // The read finishes before setPlain starts, so a read that throws leaves the value
        // unchanged. A successful one raises the modified level like any other set.
        if constexpr (std::is_floating_point_v<Value>)
            setPlain(in.readFloat());
        else
            setPlain(in.readInt32());
        return Result::ok;
    }
    catch (CommonResult r)
    {
        return r;
    }
    catch (const std::bad_alloc&)
    {
        return Result::outOfMemory;
    }
}

// The template bodies are visible only in this source, so these are the value types that other
// sources can link against.
template class TSFStdParameter<float>;
template class TSFStdParameter<long>;

} // namespace Tessera
