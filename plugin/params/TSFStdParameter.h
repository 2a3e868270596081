#pragma once

#include "params/TSFParameterBase.h"
#include "params/TSFStdParameterGlobal.h"
#include "params/detail/ParameterValue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Tessera
{

/** A parameter holding one value of type T (`float`, or `long` for a 32-bit
    integer) inside the range of its shared descriptor, with linear conversion to
    and from the normalised range. */
template <class T> class TSFStdParameter : public TSFParameterBase
{
public:
    using Value = detail::ParameterValueT<T>;
    using Global = TSFStdParameterGlobal<T>;

    /** A template parameter. Null texts become empty (the formats "%f" or "%d");
        flags 0 become ParameterFlags::defaults. The value starts at defaultValue
        held in the range, with modified level 0. */
    TSFStdParameter(int index, Value defaultValue, Value min, Value max, const char* name = nullptr,
                    const char* unit = nullptr, const char* displayFormat = nullptr,
                    const char* scanFormat = nullptr, std::uint32_t flags = 0);

    std::unique_ptr<TSFParameterBase> clone() const override;
    bool copyFrom(const TSFParameterBase& other) override;

    void setNormalized(float n) override;
    float getNormalized() const override { return toNormalized(getValue()); }

    std::string formatValue(double value) const override;
    std::string getDisplay() const override { return printValue(getValue()); }
    bool setFromDisplay(const char* text) override { return scanAndSetPlain(text); }

    double getMin() const override { return global->getMin(); }
    double getMax() const override { return global->getMax(); }
    double getPlain() const override { return getValue(); }
    double setPlainAndGet(double value) override;

    void setName(std::string_view name) override { global->setName(std::string(name)); }
    std::string getName() const override { return global->getName(); }
    int getIndex() const override { return global->getIndex(); }
    std::string getUnit() const override { return global->getUnit(); }
    const std::string& getDisplayFormat() const override { return global->getDisplayFormat(); }
    const std::string& getScanFormat() const override { return global->getScanFormat(); }

    const void* getValueAddress(std::int32_t& size) const override;
    CommonResult setValueBytes(const void* data, std::int32_t size) override;
    CommonResult writeToStream(ICommonStream* stream) const override;
    CommonResult readFromStream(ICommonStream* stream) override;

    void increment() override { setPlainAndGet(getPlain() + 1.0); }
    void decrement() override { setPlainAndGet(getPlain() - 1.0); }

    void setIdentifier(int identifier) override { global->setIdentifier(identifier); }
    int getIdentifier() const override { return global->getIdentifier(); }
    std::uint32_t getFlags() const override { return global->getFlags(); }

    /** Gives this parameter a fresh descriptor built from the arguments; a null
        text, index -1 or flags 0 take the current descriptor's, min and max always
        do. Then sets the value to defaultValue with setPlain. With index -1 and
        every other argument null or 0, only the value is set. */
    virtual void init(Value defaultValue, int index, const char* name, const char* unit,
                      const char* displayFormat, const char* scanFormat, std::uint32_t flags);
    /** clone, then init(defaultValue, index, null, null, null, null, flags). */
    virtual std::unique_ptr<TSFParameterBase> cloneWith(Value defaultValue, int index,
                                                        std::uint32_t flags) const;
    virtual Value toPlain(float n) const { return linearToPlain(n); }
    virtual float toNormalized(Value value) const { return linearToNormalized(value); }
    /** Stores value held in [min, max] and raises the modified level; NaN is
        ignored. */
    virtual void setPlain(Value value);

    Value getValue() const { return value.load(std::memory_order_relaxed); }

    /** min + n * (max - min) with n held in [0, 1] (NaN as 0); an integer
        parameter rounds half up. */
    Value linearToPlain(float n) const;
    /** (value - min) / (max - min) with value held in the range; 0 for an empty
        range. */
    float linearToNormalized(Value value) const;
    /** value printed with the display format (no unit). */
    std::string printValue(Value value) const;
    /** The text read with the scan format and set with setPlain; answers whether it
        was. */
    bool scanAndSetPlain(const char* text);

    const Global& descriptor() const { return *global; }
    /** How many parameters share the descriptor. */
    long descriptorUseCount() const { return global.use_count(); }

protected:
    /** The copy a clone starts from: value, owner, modified level, descriptor. */
    TSFStdParameter(const TSFStdParameter& other);

    /** Takes what copyFrom takes from other, whose class is exactly this one's.
        Subclasses add their own state and call this. */
    virtual void assignFrom(const TSFStdParameter& other);

    /** d held in the range and converted to Value; false for NaN. */
    bool fromDouble(double d, Value& out) const;

private:
    static_assert(sizeof(std::atomic<Value>) == 4 && std::atomic<Value>::is_always_lock_free,
                  "a parameter value must be one 32-bit word");

    std::atomic<Value> value;
    std::shared_ptr<Global> global;
};

extern template class TSFStdParameter<float>;
extern template class TSFStdParameter<long>;

} // namespace Tessera
