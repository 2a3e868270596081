/*
 * Fills a ResonautProgramBuilder with the effect's parameters and its factory bank. A table row
 * per parameter names a kind, and a clone of that kind's template, given the row's index, name,
 * default and flags, becomes the parameter. The factory programs are then read as display texts
 * into the builder's working copy, which is added to the bank once per program. Last, some sound
 * parameters are linked to their shadows inside each bank program. The order matters: texts need
 * the parameters to exist, and links reach only programs already in the bank.
 */
#include "resonaut/ResonautFactoryPrograms.h"

#include "params/DivisorScaler.h"
#include "params/LinkedParameter.h"
#include "params/LookupScaledFloat.h"
#include "params/ResFreqScaler.h"
#include "params/TSFParameterBase.h"
#include "params/TSFParameterFlags.h"
#include "params/TSFScaledFloat.h"
#include "params/TSFStdParameter.h"
#include "resonaut/ResonautProgramBuilder.h"
#include "runtime/CommonResult.h"

#include <new>
#include <string_view>

namespace Tessera
{
namespace
{

namespace P = ResonautParameterIndex;

using FloatParameter = TSFStdParameter<float>;
using IntParameter = TSFStdParameter<long>;

/** Flags of the host-visible sound parameters, of parameter 20 (0: the template's, that is
    the defaults) and of the editor's internal values (internal, never stored). */
constexpr std::uint32_t soundFlags = ParameterFlags::defaults;
constexpr std::uint32_t spareFlags = 0;
constexpr std::uint32_t internalFlags = ParameterFlags::internal | ParameterFlags::notStored;

// Selects the template a parameter is cloned from. The values index the template array, so
// parameters of one kind share range, unit and formats.
enum Kind
{
    level,
    toggle,
    percent,
    tempo,
    divisor,
    shape,
    amount,
    sync,
    cutoff,
    slope,
    attack,
    hold,
    decay,
    average,
    unit,
    twelve,
    large,
    // Must stay last, since it gives the size of the template array.
    kindCount
};

// What sets a parameter apart from others of its kind. The default is a float for integer kinds
// too and is converted when the parameter is made.
struct ParameterRow
{
    Kind kind;
    float defaultValue;
    const char* name;
    std::uint32_t flags;
};

// A row's position is its parameter index, so inserting or moving a row renumbers parameters and
// shifts the meaning of the program texts. Rows 0 to 19 are the sound parameters, row 20 the spare
// one and the rest the editor's. Too few rows would still compile: the missing ones would be
// zeroed, meaning kind level with a null name.
constexpr ParameterRow parameterTable[P::count] = {
    {level, 0.0f, "In Level: ", soundFlags},
    {level, 0.0f, "Out Level: ", soundFlags},
    {toggle, 1.0f, "SoftSat", soundFlags},
    {percent, 0.0f, "Drive", soundFlags},
    {percent, 0.0f, "Damp", soundFlags},
    {tempo, 120.0f, "LFOSpeed", soundFlags},
    {divisor, 1.0f, "LFODivisor", soundFlags},
    {shape, 0.0f, "LFOShape", soundFlags},
    {amount, 0.0f, "LFOAmount", soundFlags},
    {sync, 0.0f, "LFOSync", soundFlags},
    {percent, 0.0f, "Resonance", soundFlags},
    {cutoff, 1000.0f, "CutOff", soundFlags},
    {slope, 0.0f, "Slope", soundFlags},
    {toggle, 1.0f, "Phase", soundFlags},
    {toggle, 0.0f, "LpHp", soundFlags},
    {attack, 20.0f, "EnvAttack", soundFlags},
    {hold, 10.0f, "EnvHold", soundFlags},
    {decay, 300.0f, "EnvDecay", soundFlags},
    {average, 5000.0f, "EnvAverage", soundFlags},
    {amount, 0.0f, "EnvAmount", soundFlags},
    {unit, 0.0f, "", spareFlags},
    {twelve, 12.0f, "", internalFlags},
    {large, 2.0f, "", internalFlags},
    {twelve, 6.0f, "", internalFlags},
    {unit, 0.0f, "", internalFlags},
    {amount, 0.0f, "", internalFlags},
    {amount, 0.0f, "", internalFlags},
    {cutoff, 1000.0f, "", internalFlags},
    {toggle, 0.0f, "", internalFlags},
    {unit, 0.0f, "", internalFlags},
    {unit, 0.0f, "", internalFlags},
    {unit, 0.0f, "", internalFlags},
    {unit, 0.0f, "", internalFlags},
};

using Templates = std::array<std::unique_ptr<TSFParameterBase>, kindCount>;

/** One template per kind: index 0, empty name, flags 0 (so the defaults). */
Templates makeTemplates(const std::shared_ptr<const DivisorScaler>& divisorScaler,
                        const std::shared_ptr<const ResFreqScaler>& frequencyScaler)
{
    // The slots start null and build dereferences them unchecked, so a new kind needs an
    // assignment here as well as its enumerator.
    Templates t;
    // The plus sign in the display format gives texts such as "+6", "+0" and "-5", the form the
    // factory rows use for both levels.
    t[level] = std::make_unique<FloatParameter>(0, 0.0f, -96.0f, 6.0f, "", "dB", "%+2.0f", "%f");
    t[toggle] = std::make_unique<IntParameter>(0, 0, 0, 1, "", "", "%d", "%d");
    t[percent] = std::make_unique<FloatParameter>(0, 0.0f, 0.0f, 100.0f, "", "%", "%3.0f", "%f");
    t[tempo] = std::make_unique<TSFScaledFloat>(0, 120.0f, 30.0f, 300.0f, "", "BPM", "%3.f", "%f");
    // The range runs from 1/16 (0.0625) to 16. The scaler is set while the pointer still has its
    // derived type, before it moves into the base-class slot.
    auto divisorTemplate =
        std::make_unique<TSFScaledFloat>(0, 1.0f, 0.0625f, 16.0f, "", "", "%2.4f", "%f");
    divisorTemplate->setScaler(divisorScaler);
    t[divisor] = std::move(divisorTemplate);
    t[shape] = std::make_unique<IntParameter>(0, 0, 0, 3, "", "", "%d", "%d");
    t[amount] =
        std::make_unique<LookupScaledFloat>(0, 0.0f, -100.0f, 100.0f, "", "", "%3.0f", "%f");
    t[sync] = std::make_unique<IntParameter>(0, 0, 0, 2, "", "", "%d", "%d");
    auto cutoffTemplate =
        std::make_unique<LookupScaledFloat>(0, 1000.0f, 22.0f, 20000.0f, "", "Hz", "%5.0f", "%f");
    // The same scaler object that build returns to its caller.
    cutoffTemplate->setScaler(frequencyScaler);
    t[cutoff] = std::move(cutoffTemplate);
    // The value is the switch position, 0 to 2, and the program rows hold that position, not a
    // figure in dB per octave.
    t[slope] = std::make_unique<IntParameter>(0, 0, 0, 2, "", "dB/Oct", "%d", "%d");
    t[attack] = std::make_unique<TSFScaledFloat>(0, 20.0f, 1.0f, 100.0f, "", "ms", "%3.0f", "%f");
    t[hold] = std::make_unique<TSFScaledFloat>(0, 10.0f, 10.0f, 500.0f, "", "ms", "%3.0f", "%f");
    t[decay] = std::make_unique<TSFScaledFloat>(0, 300.0f, 10.0f, 500.0f, "", "ms", "%3.0f", "%f");
    t[average] =
        std::make_unique<TSFScaledFloat>(0, 5000.0f, 100.0f, 10000.0f, "", "ms", "%5.0f", "%f");
    t[unit] = std::make_unique<FloatParameter>(0, 0.0f, 0.0f, 1.0f, "", "", "%f", "%f");
    // The default here is a placeholder like those of the other templates: parameter 23 uses this
    // kind but starts at 6, from its table row.
    t[twelve] = std::make_unique<FloatParameter>(0, 12.0f, 0.0f, 12.0f, "", "", "%f", "%f");
    t[large] = std::make_unique<FloatParameter>(0, 2.0f, 0.0f, 999999.0f, "", "", "%f", "%f");
    return t;
}

/** A clone of `source` given its own descriptor with this row's index, name, flags and
    default (unit and formats stay the template's). */
std::unique_ptr<TSFParameterBase> instantiate(const TSFParameterBase& source, int index,
                                              const ParameterRow& row)
{
    // A copy is needed because one template serves several rows; percent, for instance, backs
    // parameters 3, 4 and 10. The range is not passed to init and so comes from the template. The
    // scaled kinds have to pass the float cast as well, or they would end in the throw, which
    // build does not catch.
    std::unique_ptr<TSFParameterBase> parameter = source.clone();
    if (auto* f = dynamic_cast<FloatParameter*>(parameter.get()))
        f->init(row.defaultValue, index, row.name, nullptr, nullptr, nullptr, row.flags);
    else if (auto* i = dynamic_cast<IntParameter*>(parameter.get()))
        i->init(static_cast<std::int32_t>(row.defaultValue), index, row.name, nullptr, nullptr,
                nullptr, row.flags);
    else
        throw Result::generalFailure;
    return parameter;
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Texts are matched to parameters by position alone: in "Data Entry", text 1 is "-5" for Out, text
// 3 is "44" for Drive and text 11 is "780" for CutOff. The two "Real AM" programs differ only in
// Phase, text 13. Row order is bank order, so "Default" is program 0 and "False" program 5.
const std::array<ResonautFactoryPrograms::Row, ResonautFactoryPrograms::programCount>&
ResonautFactoryPrograms::rows()
{
    // Display texts of parameters 0-19, in index order: In, Out, SoftSat, Drive, Damp,
    // LFOSpeed, LFODivisor, LFOShape, LFOAmount, LFOSync, Resonance, CutOff, Slope, Phase,
    // LpHp, EnvAttack, EnvHold, EnvDecay, EnvAverage, EnvAmount. "-0" stores -0.0 on
    // purpose: it displays as "-0".
    static const std::array<Row, programCount> table = {{
        {"Default", {"+0", "+0",   "1", "0", "0", "120", "1/ 1", "0",   "0",    "0",
                     "0",  "1000", "0", "1", "0", "20",  "10",   "300", "5000", "0"}},
        {"Data Entry", {"-0",  "-5",  "1", "44", "0", "98", "1/16", "3",   "33",   "0",
                        "100", "780", "0", "1",  "0", "46", "349",  "170", "5000", "17"}},
        {"Drums Cool", {"-0", "-5",  "1", "78", "82", "78", "1/ 1", "0",  "13",   "0",
                        "40", "120", "2", "1",  "0",  "1",  "259",  "99", "5000", "49"}},
        {"Drums Krazy", {"-0",  "-5", "1", "69", "8", "90", "1/16", "0",  "22",   "0",
                         "100", "95", "1", "1",  "0", "5",  "224",  "72", "5000", "62"}},
        {"Fall Out", {"+0", "+0",  "1", "40", "65", "120", "1/ 1", "1",  "24",   "2",
                      "18", "261", "2", "1",  "0",  "1",   "224",  "10", "5000", "100"}},
        {"False", {"+0", "-6",  "1", "22", "70", "100", "1/ 1", "0",   "0",    "2",
                   "57", "152", "2", "0",  "1",  "1",   "286",  "153", "5000", "64"}},
        {"Piong Poing", {"-0", "-3",  "1", "76", "85", "78", "1/ 1", "0",  "23",   "0",
                         "70", "257", "1", "0",  "0",  "14", "153",  "10", "5000", "57"}},
        {"Ping Ploing (Drums)", {"-0",  "+6", "0", "10", "0", "90", "1/16", "2",  "22",   "0",
                                 "100", "75", "0", "1",  "0", "17", "251",  "10", "5000", "100"}},
        {"Poor Piano", {"-0", "-0",   "1", "57", "19", "78", "4/ 1", "0",   "12",   "0",
                        "65", "1209", "2", "1",  "1",  "23", "224",  "108", "5000", "10"}},
        {"Real AM Big Beat", {"-0", "-11", "0", "100", "40", "90", "8/ 1", "3",   "46",   "0",
                              "60", "192", "0", "0",   "1",  "44", "108",  "153", "5000", "100"}},
        {"Real AM Electro", {"-0", "-11", "0", "100", "40", "90", "8/ 1", "3",   "46",   "0",
                             "60", "192", "0", "1",   "1",  "44", "108",  "153", "5000", "100"}},
        {"Self Oscillating Doom", {"+0",  "-6", "1", "100", "0", "30", "1/ 1", "0",  "-14",  "0",
                                   "100", "26", "2", "1",   "0", "1",  "224",  "10", "5000", "0"}},
        {"Singing Guitar", {"-0", "-3",  "1", "62", "0", "96", "1/ 1", "3",  "5",    "0",
                            "69", "557", "2", "1",  "0", "1",  "10",   "10", "5000", "78"}},
        {"Stereo Hi Pass", {"+0", "-6",   "1", "0", "0", "30", "1/ 1", "0",  "39",   "0",
                            "52", "2107", "2", "0", "1", "1",  "224",  "10", "5000", "0"}},
        {"Swing Sax", {"-0", "-1",  "1", "44", "37", "114", "8/ 1", "0",  "7",    "0",
                       "92", "235", "1", "1",  "0",  "8",   "188",  "63", "5000", "52"}},
        {"Swing Slow Guitar", {"-0", "-5",   "1", "82", "38", "78", "16/ 1", "0",  "54",   "0",
                               "72", "2368", "1", "0",  "0",  "1",  "99",    "10", "5000", "41"}},
        {"Swing Slow Low", {"-0", "-5",  "1", "55", "46", "78", "16/ 1", "0",   "20",   "0",
                            "60", "694", "1", "0",  "0",  "26", "215",   "259", "5000", "34"}},
        {"This is a Sax!", {"-0", "-5",   "1", "64", "73", "78", "16/ 1", "0",  "-13",  "0",
                            "60", "7189", "2", "1",  "1",  "1",  "10",    "10", "5000", "-60"}},
        {"Zapper", {"+0", "-6",   "1", "100", "28", "120", "1/16", "1",  "24",   "0",
                    "52", "2403", "2", "1",   "0",  "50",  "117",  "10", "5000", "100"}},
    }};
    return table;
}

// Expects a builder without parameters, as indices are given out from 0. The caller receives the
// cut-off's frequency scaler as a shared pointer, so it can go on using the object the template
// was given. Failures leave as a thrown Result, and the builder then keeps whatever was added
// before.
std::shared_ptr<const ResFreqScaler> ResonautFactoryPrograms::build(ResonautProgramBuilder& builder)
{
    try
    {
        auto divisorScaler = std::make_shared<const DivisorScaler>();
        auto frequencyScaler = std::make_shared<const ResFreqScaler>();
        {
            // The inner scope frees the templates once their clones are with the builder; both
            // scalers live on to the end of the try block.
            const Templates templates = makeTemplates(divisorScaler, frequencyScaler);
            // Parameters go in by rising index, which keeps their place in the builder equal to
            // the index stored in their descriptor.
            for (int index = 0; index < P::count; ++index)
            {
                const ParameterRow& row = parameterTable[index];
                builder.addParameter(instantiate(*templates[row.kind], index, row));
            }
        }
        for (const ResonautFactoryPrograms::Row& program : rows())
        {
            // The working copy carries over from one program to the next, so a sound parameter
            // without a new text would keep the previous program's value. Parameters from
            // soundCount on are not touched and keep their defaults. A null parameter is skipped.
            for (int index = 0; index < P::soundCount; ++index)
                if (TSFParameterBase* parameter = builder.workingParameter(index))
                    parameter->setFromDisplay(program.texts[std::size_t(index)]);
            builder.setWorkingName(program.name);
            builder.addWorkingCopyToBank();
        }
        // Has to follow the loop above, because linking walks the programs the bank holds at this
        // moment.
        linkBank(builder);
        return frequencyScaler;
    }
    catch (const std::bad_alloc&)
    {
        // Turns running out of memory into the same Result that instantiate throws, so callers
        // have one failure type to handle for both. Other exceptions pass through unchanged.
        throw Result::generalFailure;
    }
}

// Ties pairs of parameters together within a program, never across programs, so each program gets
// its own three links.
void ResonautFactoryPrograms::linkBank(ResonautProgramBuilder& builder)
{
    // The first of a pair is the sound parameter and becomes the master; the second is its shadow
    // and becomes the slave.
    static constexpr int links[][2] = {
        {P::lfoAmount, P::lfoAmountShadow},
        {P::envAmount, P::envAmountShadow},
        {P::cutOff, P::cutOffShadow},
    };
    for (int program = 0; program < builder.bankSize(); ++program)
        for (const auto& link : links)
        {
            // The cast gives null for a missing parameter and for one that cannot be linked; such
            // a pair is passed over without an error.
            auto* master = dynamic_cast<LinkedParameter*>(builder.bankParameter(program, link[0]));
            auto* slave = dynamic_cast<LinkedParameter*>(builder.bankParameter(program, link[1]));
            if (master && slave)
                master->link(slave);
        }
}

} // namespace Tessera
