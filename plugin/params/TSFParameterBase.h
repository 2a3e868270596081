#pragma once

#include "runtime/CommonResult.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tessera
{

class ICommonStream;
class TSFParameterOwner;

/** One parameter of a program: a value in its plain unit (dB, Hz, ms, a divisor,
    a switch position) with its conversions to and from the host's normalised
    range 0-1, its display and parse texts, its stored 4-byte form, and the marks
    that tell the editor and the audio thread that it changed.

    Threads: everything runs on the host's user-interface thread except the reads
    of the value (getNormalized, getPlain) and the changed mark, which the audio
    thread and the host's automation may do at any time; both are single 32-bit
    words. */
class TSFParameterBase
{
public:
    /** Names and units are cut to this many characters (plus a terminating zero)
        where they are passed out to the host. */
    static constexpr std::size_t maxHostTextLength = 23;

    virtual ~TSFParameterBase() = default;

    TSFParameterBase& operator=(const TSFParameterBase&) = delete;

    /** A new parameter of the same class with the same value, owner and modified
        level, sharing the descriptor (and scaler). */
    virtual std::unique_ptr<TSFParameterBase> clone() const = 0;
    /** Takes value, owner, modified level and descriptor from other when it is of
        exactly this class; answers whether it did. */
    virtual bool copyFrom(const TSFParameterBase& other) = 0;

    /** NaN is ignored; other values are held in [0, 1]. */
    virtual void setNormalized(float n) = 0;
    virtual float getNormalized() const = 0;
    virtual void setNormalizedForHost(float n) { setNormalized(n); }
    virtual float getNormalizedForHost() const { return getNormalized(); }

    /** Display text of value (held in the range; NaN counts as the minimum) with the
        unit appended; an integer conversion in the display format is printed as
        "%5.0f". */
    virtual std::string formatValue(double value) const = 0;
    /** Display text of the current value, without the unit (the host's display). */
    virtual std::string getDisplay() const = 0;
    /** Reads the value from text; answers true when a value was read and set.
        Unreadable or null text leaves the value as it was. Never throws. */
    virtual bool setFromDisplay(const char* text) = 0;

    virtual double getMin() const = 0;
    virtual double getMax() const = 0;
    virtual double getPlain() const = 0;
    /** The three above rounded half up: floor(x + 0.5). */
    virtual std::int32_t getMinRounded() const;
    virtual std::int32_t getMaxRounded() const;
    virtual std::int32_t getPlainRounded() const;
    /** Sets the plain value (clamped; an integer parameter rounds half up) and
        answers the value stored. */
    virtual double setPlainAndGet(double value) = 0;

    virtual void setName(std::string_view name) = 0;
    virtual std::string getName() const = 0;
    virtual int getIndex() const = 0;
    virtual std::string getUnit() const = 0;
    virtual const std::string& getDisplayFormat() const = 0;
    virtual const std::string& getScanFormat() const = 0;

    /** The value's 4 bytes in this machine's byte order, for reading only. */
    virtual const void* getValueAddress(std::int32_t& size) const = 0;
    /** Sets the value from 4 bytes in this machine's byte order (clamped like
        setPlain); any other size is refused with Result::outOfRange, null data with
        Result::nullArgument. */
    virtual CommonResult setValueBytes(const void* data, std::int32_t size) = 0;
    /** The value's bit pattern, 4 bytes, most significant first. Answers the
        stream's failure code instead of throwing it. */
    virtual CommonResult writeToStream(ICommonStream* stream) const = 0;
    /** Reads 4 bytes written by writeToStream and sets the value with setPlain
        (clamped; a NaN pattern leaves the value unchanged). A short stream answers
        its failure code and leaves the value unchanged. Never throws. */
    virtual CommonResult readFromStream(ICommonStream* stream) = 0;
    virtual std::int32_t getStorageSize() const { return 4; }

    /** Raises (capped at 2) or lowers (not below 0) the modified level and passes
        the same request to the owner. */
    virtual void markModified(bool raise);
    virtual int getModified() const { return modifiedLevel; }
    /** The audio-thread hand-off mark: set by the user-interface side, cleared by
        the audio thread's flush. */
    virtual void setChanged(int mark) { changedMark.store(mark, std::memory_order_relaxed); }
    virtual int isChanged() const { return changedMark.load(std::memory_order_relaxed); }
    virtual void setOwner(TSFParameterOwner* program) { owner = program; }
    virtual TSFParameterOwner* getOwner() const { return owner; }

    /** Value + 1 and value - 1, clamped to the range. */
    virtual void increment() = 0;
    virtual void decrement() = 0;

    virtual void setIdentifier(int identifier) = 0;
    virtual int getIdentifier() const = 0;
    virtual std::uint32_t getFlags() const = 0;
    /** True when every bit of mask is set. */
    bool hasFlags(std::uint32_t mask) const { return (getFlags() & mask) == mask; }

    /** Two bytes kept for the editor side; audio never reads them. */
    virtual void setFirstByteFlag(std::uint8_t v) { byteFlags[0] = v; }
    virtual std::uint8_t getFirstByteFlag() const { return byteFlags[0]; }
    virtual void setSecondByteFlag(std::uint8_t v) { byteFlags[1] = v; }
    virtual std::uint8_t getSecondByteFlag() const { return byteFlags[1]; }

    /** True for parameters that may convert through lookup tables. */
    virtual bool hasLookup() const { return false; }

protected:
    TSFParameterBase() = default;
    /** Copies owner and modified level (what a clone keeps); not the changed mark
        or the byte flags. */
    TSFParameterBase(const TSFParameterBase& other)
        : modifiedLevel(other.modifiedLevel), owner(other.owner)
    {
    }

    void setModifiedLevel(int level) { modifiedLevel = level; }

private:
    int modifiedLevel = 0;
    std::atomic<std::int32_t> changedMark{0};
    TSFParameterOwner* owner = nullptr;
    std::uint8_t byteFlags[2] = {0, 0};
};

} // namespace Tessera
