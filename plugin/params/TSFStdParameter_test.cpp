/*
 * Exercises the float and integer parameters through their public interface: conversion between
 * normalised and plain values, clamping, text, flags, descriptor sharing, and the byte and stream
 * forms. Many cases start from the two small factories, level and shape, set a value by one route
 * and read it back by another. Where input is refused, the tests look at the answer and also at
 * the value, which has to stay as it was. Parameters made by cloning share one descriptor until
 * init is given something that needs a new one, and several tests follow that sharing by address
 * or use count.
 */
#include "params/TSFStdParameter.h"

#include "params/TSFParameterFlags.h"
#include "params/TSFParameterOwner.h"
#include "params/TSFScaledFloat.h"
#include "runtime/CommonMemStream.h"
#include "runtime/CommonStreamWrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Tessera
{
namespace
{

using FloatParameter = TSFStdParameter<float>;
using LongParameter = TSFStdParameter<long>;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

/** In Level: -96..6 dB, "%+2.0f". */
FloatParameter level(float value = 0.0f)
{
    // The value comes before the range. With this range a plain value v normalises to (v + 96) /
    // 102, which is where the expected numbers below come from.
    return FloatParameter(0, value, -96.0f, 6.0f, "In Level: ", "dB", "%+2.0f", "%f", 69);
}

/** LFOShape: 0..3, "%d". */
LongParameter shape(std::int32_t value = 0)
{
    // The null unit means no unit text, so formatValue has nothing to append after the number.
    return LongParameter(7, value, 0, 3, "LFOShape", nullptr, "%d", "%d", 69);
}

// Keeps each notice in order, so a test can compare the whole sequence. Parameters hold a plain
// pointer to it, so the tests declare it first and it is destroyed last.
struct RecordingOwner : TSFParameterOwner
{
    std::vector<bool> calls;
    void markModified(bool raise) override { calls.push_back(raise); }
};

TEST(TSFStdParameter, FloatConvertsLinearlyBetweenNormalisedAndPlain)
{
    auto p = level();
    EXPECT_FLOAT_EQ(p.getNormalized(), 96.0f / 102.0f);
    const struct
    {
        // Halfway is -96 + 0.5 * 102 = -45. Values of n outside 0..1, infinities included, end at
        // the nearer bound instead of being refused.
        float n, plain;
    } cases[] = {{0.0f, -96.0f}, {1.0f, 6.0f}, {0.5f, -45.0f}, {-3.0f, -96.0f},
                 {7.0f, 6.0f},   {inf, 6.0f},  {-inf, -96.0f}};
    for (const auto& c : cases)
    {
        p.setNormalized(c.n);
        EXPECT_FLOAT_EQ(p.getValue(), c.plain) << c.n;
    }
}

TEST(TSFStdParameter, NaNNeitherChangesNorMarksTheValue)
{
    // Comparisons with NaN are false, so a clamp alone would not stop it. The three setters
    // therefore have to ignore it, and an ignored value must not raise the modified level either.
    auto p = level(-10.0f);
    p.setNormalized(nan);
    p.setPlain(nan);
    EXPECT_EQ(p.setPlainAndGet(std::nan("")), -10.0);
    EXPECT_EQ(p.getValue(), -10.0f);
    EXPECT_EQ(p.getModified(), 0);

    // Converting NaN to an integer is undefined in C++, so the integer parameter has to drop it
    // before the cast.
    auto s = shape(2);
    s.setNormalized(nan);
    EXPECT_EQ(s.getValue(), 2);
}

TEST(TSFStdParameter, IntegerConvertsWithRoundingHalfUp)
{
    auto p = shape();
    // floor(0 + n * 3 + 0.5)
    const struct
    {
        // The pair 0.16 and 0.17 sits on both sides of a step: 0.16 * 3 + 0.5 = 0.98 gives 0,
        // while 0.17 * 3 + 0.5 = 1.01 gives 1.
        float n;
        std::int32_t plain;
    } cases[] = {{0.0f, 0}, {0.16f, 0}, {0.17f, 1}, {0.5f, 2}, {1.0f, 3}, {2.0f, 3}, {-1.0f, 0}};
    for (const auto& c : cases)
    {
        p.setNormalized(c.n);
        EXPECT_EQ(p.getValue(), c.plain) << c.n;
    }
    p.setPlain(2);
    EXPECT_FLOAT_EQ(p.getNormalized(), 2.0f / 3.0f);
    EXPECT_EQ(p.setPlainAndGet(1.5), 2.0);
    // 1e12 does not fit 32 bits, so the limit has to be applied while the number is still a
    // double, before it becomes an integer.
    EXPECT_EQ(p.setPlainAndGet(1e12), 3.0);
    EXPECT_EQ(p.setPlainAndGet(-1e12), 0.0);
}

TEST(TSFStdParameter, SetPlainClampsToTheRangeAndKeepsNegativeZero)
{
    auto p = level();
    p.setPlain(100.0f);
    EXPECT_EQ(p.getValue(), 6.0f);
    p.setPlain(-1000.0f);
    EXPECT_EQ(p.getValue(), -96.0f);
    // -0.0 compares equal to 0.0, so only the sign bit and the '+' flag of the display format can
    // show that the sign survived.
    p.setPlain(-0.0f);
    EXPECT_TRUE(std::signbit(p.getValue()));
    EXPECT_EQ(p.getDisplay(), "-0");
    p.setPlain(0.0f);
    EXPECT_EQ(p.getDisplay(), "+0");

    auto s = shape();
    s.setPlain(9);
    EXPECT_EQ(s.getValue(), 3);
    s.setPlain(-9);
    EXPECT_EQ(s.getValue(), 0);
}

TEST(TSFStdParameter, RangesGivenHighToLowOrEmptyStayDefined)
{
    // A range with min above max keeps its direction for conversion: normalised 0 is 10 and
    // normalised 1 is 0. Clamping still uses the smaller number as the lower limit, so 20 ends at
    // 10 and -5 at 0.
    FloatParameter reversed(0, 5.0f, 10.0f, 0.0f);
    reversed.setPlain(20.0f);
    EXPECT_EQ(reversed.getValue(), 10.0f);
    reversed.setPlain(-5.0f);
    EXPECT_EQ(reversed.getValue(), 0.0f);
    EXPECT_EQ(reversed.toPlain(0.0f), 10.0f);
    EXPECT_EQ(reversed.toNormalized(10.0f), 0.0f);
    EXPECT_EQ(reversed.toNormalized(0.0f), 1.0f);

    // With min equal to max the normalised value would be 0 / 0; the rule is that it is 0, and
    // that setting any normalised value gives the single value in the range.
    FloatParameter empty(0, 3.0f, 3.0f, 3.0f);
    EXPECT_EQ(empty.getNormalized(), 0.0f);
    empty.setNormalized(0.7f);
    EXPECT_EQ(empty.getValue(), 3.0f);
}

TEST(TSFStdParameter, DisplayAppliesTheFormatWithoutUnit)
{
    // Only index, value and range are given; the name is then empty and the display shows six
    // decimals, as "%f" does.
    FloatParameter unnamed(20, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(unnamed.getDisplay(), "0.000000");
    EXPECT_EQ(unnamed.getName(), "");
    EXPECT_EQ(shape(3).getDisplay(), "3");
    EXPECT_EQ(level(-5.0f).getDisplay(), "-5");
    // An integer conversion cannot take a float argument, so "%d" is printed as "%5.0f": 42.4
    // becomes 42, padded to five places. The unit is left out by getDisplay.
    FloatParameter wrongFormat(0, 42.4f, 0.0f, 100.0f, "", "%", "%d");
    EXPECT_EQ(wrongFormat.getDisplay(), "   42");
}

TEST(TSFStdParameter, FormatValueIsFloatSafeClampedAndCarriesTheUnit)
{
    // The unit here is itself a percent sign and must come out literally after the padded number.
    FloatParameter percent(3, 0.0f, 0.0f, 100.0f, "Drive", "%", "%d");
    EXPECT_EQ(percent.formatValue(42.4), "   42%");
    EXPECT_EQ(percent.formatValue(1000.0), "  100%");

    auto p = level();
    EXPECT_EQ(p.formatValue(-12.0), "-12dB");
    // NaN has no place in the range and is shown as the minimum, while infinity is clamped to the
    // maximum. Formatting leaves the stored value alone.
    EXPECT_EQ(p.formatValue(std::nan("")), "-96dB");
    EXPECT_EQ(p.formatValue(std::numeric_limits<double>::infinity()), "+6dB");
    EXPECT_EQ(p.getValue(), 0.0f);

    // formatValue prints a floating-point number, so "%d" turns into "%5.0f" even for an integer
    // parameter; getDisplay prints the same parameter without the padding.
    EXPECT_EQ(shape().formatValue(1.0), "    1");
}

TEST(TSFStdParameter, SetFromDisplayReadsWithTheScanFormat)
{
    const struct
    {
        // Text that scans but lies outside the range counts as read and is clamped, so "12" gives
        // 6. "nan" also scans as a number, yet it is answered with false and the value stays at
        // -1.
        const char* text;
        bool read;
        float value;
    } cases[] = {
        {"-5", true, -5.0f},    {"  +3", true, 3.0f},  {"12", true, 6.0f},
        {"-1e9", true, -96.0f}, {"inf", true, 6.0f},   {"abc", false, -1.0f},
        {"", false, -1.0f},     {"nan", false, -1.0f}, {"dB", false, -1.0f},
    };
    for (const auto& c : cases)
    {
        auto p = level(-1.0f);
        EXPECT_EQ(p.setFromDisplay(c.text), c.read) << c.text;
        EXPECT_EQ(p.getValue(), c.value) << c.text;
    }
    auto p = level(-1.0f);
    EXPECT_FALSE(p.setFromDisplay(nullptr));

    auto zero = level(-1.0f);
    EXPECT_TRUE(zero.setFromDisplay("-0"));
    EXPECT_TRUE(std::signbit(zero.getValue()));

    auto s = shape();
    EXPECT_TRUE(s.setFromDisplay("2"));
    EXPECT_EQ(s.getValue(), 2);
    // The number is too large for the int that "%d" fills. The test accepts either end of the
    // range, as long as the result is inside it.
    EXPECT_TRUE(s.setFromDisplay("99999999999"));
    EXPECT_TRUE(s.getValue() == 0 || s.getValue() == 3);
    EXPECT_FALSE(s.setFromDisplay("two"));
}

TEST(TSFStdParameter, BadScanFormatsAreRefusedInsteadOfWrittenThrough)
{
    // "%s" would make sscanf write characters through a pointer meant for a number, so the format
    // is refused before any text is read.
    FloatParameter p(0, 1.0f, 0.0f, 10.0f, "", "", "%f", "%s");
    EXPECT_FALSE(p.setFromDisplay("5"));
    // A floating-point scan format is fine for an integer parameter: the number is read as a
    // double and rounded afterwards, so 4.6 gives 5.
    LongParameter q(0, 1, 0, 10, "", "", "%d", "%lf");
    EXPECT_TRUE(q.setFromDisplay("4.6"));
    EXPECT_EQ(q.getValue(), 5);
    EXPECT_EQ(p.getValue(), 1.0f);
}

TEST(TSFStdParameter, RoundedGettersRoundHalfUp)
{
    // Rounding is floor(v + 0.5), so halves go up on the negative side too: -96.5 gives -96 and
    // -2.5 gives -2. std::lround would give -97 and -3.
    FloatParameter p(0, 2.5f, -96.5f, 6.5f);
    EXPECT_EQ(p.getPlainRounded(), 3);
    EXPECT_EQ(p.getMinRounded(), -96);
    EXPECT_EQ(p.getMaxRounded(), 7);
    p.setPlain(-2.5f);
    EXPECT_EQ(p.getPlainRounded(), -2);
}

TEST(TSFStdParameter, ModifiedLevelStaysWithinZeroToTwoAndIsMirroredOnTheOwner)
{
    RecordingOwner owner;
    auto p = level();
    p.setOwner(&owner);
    EXPECT_EQ(p.getOwner(), &owner);
    // The level goes 1, 2, 2 because it stops at two, but the owner is told all three times.
    // Setting the same value again still counts as a modification.
    for (int i = 0; i < 3; ++i)
        p.setPlain(1.0f);
    EXPECT_EQ(p.getModified(), 2);
    for (int i = 0; i < 3; ++i)
        p.markModified(false);
    EXPECT_EQ(p.getModified(), 0);
    EXPECT_EQ(owner.calls, (std::vector<bool>{true, true, true, false, false, false}));
}

TEST(TSFStdParameter, ChangedMarkAndByteFlagsAreKept)
{
    auto p = level();
    EXPECT_EQ(p.isChanged(), 0);
    p.setChanged(1);
    EXPECT_EQ(p.isChanged(), 1);
    // The 3 has to come back as 3, so the flag is a byte and must not be reduced to a truth value.
    p.setFirstByteFlag(3);
    p.setSecondByteFlag(1);
    EXPECT_EQ(p.getFirstByteFlag(), 3);
    EXPECT_EQ(p.getSecondByteFlag(), 1);
}

TEST(TSFStdParameter, IncrementAndDecrementStepByOneWithinTheRange)
{
    auto s = shape(2);
    s.increment();
    EXPECT_EQ(s.getValue(), 3);
    s.increment();
    EXPECT_EQ(s.getValue(), 3);
    // 5.5 + 1 is cut to 6, so the step down starts from 6 and gives 5; the half is lost at the
    // limit.
    auto p = level(5.5f);
    p.increment();
    EXPECT_EQ(p.getValue(), 6.0f);
    p.decrement();
    EXPECT_EQ(p.getValue(), 5.0f);
}

TEST(TSFStdParameter, HasFlagsNeedsEveryBitOfTheMask)
{
    // 34 is stored as 42, because bit 32 brings in global storage (8). Internal (2) keeps host (1)
    // from being added, so a mask asking for both matches only in part and is refused.
    FloatParameter internalOne(21, 12.0f, 0.0f, 12.0f, "", "", "%f", "%f", 34);
    EXPECT_EQ(internalOne.getFlags(), 42u);
    EXPECT_TRUE(internalOne.hasFlags(ParameterFlags::internal | ParameterFlags::notStored));
    EXPECT_FALSE(internalOne.hasFlags(ParameterFlags::internal | ParameterFlags::host));
    EXPECT_TRUE(level().hasFlags(ParameterFlags::defaults));
}

TEST(TSFStdParameter, InitWithOnlyAValueKeepsTheDescriptor)
{
    const auto tmpl = level();
    auto copy = tmpl.clone();
    auto& p = static_cast<FloatParameter&>(*copy);
    // Index -1, null texts and flags 0 each mean "not given". With nothing to change in the
    // descriptor, the copy goes on sharing it and only the value is set.
    p.init(-3.0f, -1, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(&p.descriptor(), &tmpl.descriptor());
    EXPECT_EQ(p.getValue(), -3.0f);
}

TEST(TSFStdParameter, InitBuildsAFreshDescriptorFromArgumentsAndTheOldOne)
{
    FloatParameter tmpl(0, 0.0f, 0.0f, 100.0f, "", "%", "%3.0f");
    auto copy = tmpl.clone();
    EXPECT_EQ(tmpl.descriptorUseCount(), 2);
    auto& p = static_cast<FloatParameter&>(*copy);
    // Set so that the later check means something: a fresh descriptor starts at -1 and must not
    // take over the 5.
    p.setIdentifier(5);
    // The given index, name and flags need a new descriptor, which the template must not see, so
    // its use count falls from 2 to 1. Null texts and the range come from the old descriptor.
    p.init(44.0f, 3, "Drive", nullptr, nullptr, nullptr, 34);
    EXPECT_EQ(tmpl.descriptorUseCount(), 1);
    EXPECT_EQ(tmpl.getIndex(), 0);
    EXPECT_EQ(tmpl.getName(), "");
    EXPECT_EQ(p.getIndex(), 3);
    EXPECT_EQ(p.getName(), "Drive");
    EXPECT_EQ(p.getUnit(), "%");
    EXPECT_EQ(p.getDisplayFormat(), "%3.0f");
    EXPECT_EQ(p.getScanFormat(), "%f");
    EXPECT_EQ(p.getFlags(), 42u);
    EXPECT_EQ(p.getIdentifier(), -1);
    EXPECT_EQ(p.getMin(), 0.0);
    EXPECT_EQ(p.getMax(), 100.0);
    EXPECT_EQ(p.getValue(), 44.0f);
    // init counts as one modification.
    EXPECT_EQ(p.getModified(), 1);
}

TEST(TSFStdParameter, CloneSharesTheDescriptorAndKeepsValueOwnerAndLevel)
{
    RecordingOwner owner;
    auto p = shape(2);
    p.setOwner(&owner);
    p.setPlain(1);
    p.setChanged(1);
    const auto c = p.clone();
    // typeid evaluates its operand for a polymorphic type; binding a reference first keeps the
    // smart pointer's dereference out of that expression.
    const TSFParameterBase& made = *c;
    EXPECT_EQ(typeid(made), typeid(LongParameter));
    EXPECT_EQ(c->getPlain(), 1.0);
    EXPECT_EQ(c->getOwner(), &owner);
    EXPECT_EQ(c->getModified(), 1);
    // The modified level travels with a clone, but the changed mark does not.
    EXPECT_EQ(c->isChanged(), 0);
    EXPECT_EQ(p.descriptorUseCount(), 2);
    // The name lives in the shared descriptor, so renaming the clone renames the original as well.
    c->setName("Shared");
    EXPECT_EQ(p.getName(), "Shared");
}

TEST(TSFStdParameter, CloneWithSetsDefaultIndexAndFlags)
{
    const auto tmpl = shape();
    // The arguments are the value, the index and the flags. The name is not among them and comes
    // from the cloned parameter.
    const auto c = tmpl.cloneWith(1, 13, 0);
    EXPECT_EQ(c->getPlain(), 1.0);
    EXPECT_EQ(c->getIndex(), 13);
    EXPECT_EQ(c->getFlags(), 69u);
    EXPECT_EQ(c->getName(), "LFOShape");
}

TEST(TSFStdParameter, CopyFromTakesOnlyTheSameClass)
{
    RecordingOwner owner;
    auto source = level(-20.0f);
    source.setOwner(&owner);
    source.setPlain(-30.0f);
    // The target starts with the range 0..1, where -30 would not fit. The value can only arrive
    // unchanged because the source's descriptor comes with it.
    auto target = FloatParameter(9, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.getValue(), -30.0f);
    EXPECT_EQ(target.getOwner(), &owner);
    EXPECT_EQ(target.getModified(), 1);
    EXPECT_EQ(&target.descriptor(), &source.descriptor());

    // The scaled float is refused in both directions although it is also made from float values,
    // and a refused copy leaves the target at -30.
    TSFScaledFloat scaled(0, 0.5f, 0.0f, 1.0f);
    auto integer = shape(1);
    EXPECT_FALSE(target.copyFrom(scaled));
    EXPECT_FALSE(target.copyFrom(integer));
    EXPECT_FALSE(scaled.copyFrom(target));
    EXPECT_EQ(target.getValue(), -30.0f);
}

TEST(TSFStdParameter, ValueBytesAreTheFourNativeBytesOfTheValue)
{
    auto p = level(-12.5f);
    std::int32_t size = 0;
    const void* address = p.getValueAddress(size);
    ASSERT_EQ(size, 4);
    EXPECT_EQ(p.getStorageSize(), 4);
    float seen = 0;
    std::memcpy(&seen, address, 4);
    EXPECT_EQ(seen, -12.5f);

    const float three = 3.0f;
    EXPECT_EQ(p.setValueBytes(&three, 4), Result::ok);
    EXPECT_EQ(p.getValue(), 3.0f);
    // Raw bytes get the same treatment as other input: 1e9 is clamped to 6, and NaN is answered
    // with ok but leaves the 6 in place.
    const float big = 1e9f;
    EXPECT_EQ(p.setValueBytes(&big, 4), Result::ok);
    EXPECT_EQ(p.getValue(), 6.0f);
    const float notANumber = nan;
    EXPECT_EQ(p.setValueBytes(&notANumber, 4), Result::ok);
    EXPECT_EQ(p.getValue(), 6.0f);

    // Eight bytes, so that the largest size tried below still lies inside the array.
    const std::uint8_t bytes[8] = {};
    for (const std::int32_t wrong : {0, 1, 3, 5, 8, -4})
        EXPECT_EQ(p.setValueBytes(bytes, wrong), Result::outOfRange) << wrong;
    EXPECT_EQ(p.setValueBytes(nullptr, 4), Result::nullArgument);
    EXPECT_EQ(p.getValue(), 6.0f);

    auto s = shape();
    const std::int32_t two = 2;
    EXPECT_EQ(s.setValueBytes(&two, 4), Result::ok);
    EXPECT_EQ(s.getValue(), 2);
}

// Writes one parameter into a fresh memory stream and answers the bytes, so that tests can compare
// the exact layout. A failed write is reported here, but the test goes on.
std::vector<std::uint8_t> written(const TSFParameterBase& p)
{
    CommonMemStreamWrapper out;
    EXPECT_EQ(p.writeToStream(&out.stream()), Result::ok);
    return out.bytes();
}

TEST(TSFStdParameter, WritesTheValueBigEndian)
{
    // 1.0f is 0x3F800000; -0.5f is 0xBF000000.
    EXPECT_EQ(written(level(1.0f)), (std::vector<std::uint8_t>{0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(written(level(-0.5f)), (std::vector<std::uint8_t>{0xBF, 0x00, 0x00, 0x00}));
    // -2 is FFFFFFFE in 32-bit two's complement. An integer parameter takes four bytes in the
    // stream even where long has eight.
    LongParameter wide(0, -2, -10, 10);
    EXPECT_EQ(written(wide), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(written(shape(3)), (std::vector<std::uint8_t>{0, 0, 0, 3}));
}

TEST(TSFStdParameter, ReadsTheValueBackClamped)
{
    const std::uint8_t oneHundred[] = {0x42, 0xC8, 0x00, 0x00}; // 100.0f
    CommonMemStreamWrapper in(oneHundred, 4);
    auto p = level();
    EXPECT_EQ(p.readFromStream(&in.stream()), Result::ok);
    EXPECT_EQ(p.getValue(), 6.0f);
    // Exactly four bytes may be consumed, or whatever follows in the stream would be read from the
    // wrong place.
    EXPECT_EQ(in.position(), 4);

    const std::uint8_t minusFive[] = {0xC0, 0xA0, 0x00, 0x00}; // -5.0f
    CommonMemStreamWrapper again(minusFive, 4);
    EXPECT_EQ(p.readFromStream(&again.stream()), Result::ok);
    EXPECT_EQ(p.getValue(), -5.0f);

    const std::uint8_t seven[] = {0, 0, 0, 7};
    CommonMemStreamWrapper integer(seven, 4);
    auto s = shape(1);
    EXPECT_EQ(s.readFromStream(&integer.stream()), Result::ok);
    EXPECT_EQ(s.getValue(), 3);
}

TEST(TSFStdParameter, WriteThenReadGivesTheSameValue)
{
    // -0.0 is in the list for the sign bit, which the equality check alone would not notice.
    for (const float v : {-96.0f, -0.0f, 0.1f, 5.999f})
    {
        CommonMemStreamWrapper buffer;
        auto source = level(v);
        ASSERT_EQ(source.writeToStream(&buffer.stream()), Result::ok);
        // Writing leaves the position behind the four bytes, so it has to go back before they can
        // be read.
        buffer.setPosition(0);
        // Starts at 3, which is not among the tested values, so a read that did nothing would be
        // noticed.
        auto target = level(3.0f);
        ASSERT_EQ(target.readFromStream(&buffer.stream()), Result::ok);
        EXPECT_EQ(target.getValue(), v);
        EXPECT_EQ(std::signbit(target.getValue()), std::signbit(v));
    }
}

TEST(TSFStdParameter, ReadingAShortOrNaNStreamLeavesTheValue)
{
    for (std::int32_t length = 0; length < 4; ++length)
    {
        // These are the first three bytes of 1.0f. A partial read must not reach the value.
        const std::uint8_t bytes[] = {0x3F, 0x80, 0x00};
        CommonMemStreamWrapper in(bytes, length);
        auto p = level(-7.0f);
        EXPECT_EQ(p.readFromStream(&in.stream()), Result::endOfStream) << length;
        EXPECT_EQ(p.getValue(), -7.0f);
    }
    const std::uint8_t quietNaN[] = {0x7F, 0xC0, 0x00, 0x00};
    CommonMemStreamWrapper in(quietNaN, 4);
    auto p = level(-7.0f);
    // All four bytes were there, so the read succeeds and the stream moves on; only the NaN itself
    // is ignored.
    EXPECT_EQ(p.readFromStream(&in.stream()), Result::ok);
    EXPECT_EQ(p.getValue(), -7.0f);

    EXPECT_TRUE(failed(p.readFromStream(nullptr)));
    EXPECT_TRUE(failed(p.writeToStream(nullptr)));
}

TEST(TSFStdParameter, WritingToAFullStreamAnswersTheFailure)
{
    // The float needs four bytes and the stream is made for two. The holder takes charge of the
    // raw pointer and has to stay in scope until the write is done.
    auto* fixed = new CommonMemStream(2, false);
    const auto holder = CommonInterfaceWrapper<ICommonStream>::adopt(fixed);
    EXPECT_EQ(level(1.0f).writeToStream(fixed), Result::shortWrite);
}

} // namespace
} // namespace Tessera
