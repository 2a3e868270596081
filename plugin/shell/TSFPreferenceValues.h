#pragma once

#include <string>
#include <string_view>

namespace Tessera
{

class IQLRegistry;
class TSFParameterBase;
class TSFVstPresetArray;

/** The preference values of an effect in the preference registry: below the root,
    "Effects" (or "Synths") and a key named after the effect, holding "Static",
    "Public" and "Private". Each parameter of program 0 with flag 16 or 128 has one
    value, in "Public" when it is a host parameter, else in "Private": flag 16 as a
    float ("KFlt"), flag 128 as its value bytes ("KCnk"). Keys are made when missing
    (type "KDef"). Failures are thrown as result codes. */
class TSFPreferenceValues
{
public:
    static constexpr const char* supportMenuEntry = "EnableSupportMenu";

    /** Sets each parameter whose value exists, then copies the global parameters
        of program 0 into every program. */
    static void load(IQLRegistry& registry, TSFVstPresetArray& bank, std::string_view effectName,
                     bool isSynth, int hostCount);
    /** Empties the effect's key (everything below it is dropped), makes the three
        keys again and writes the values of program 0. */
    static void save(IQLRegistry& registry, const TSFVstPresetArray& bank,
                     std::string_view effectName, bool isSynth, int hostCount);
    /** Whether the root holds "EnableSupportMenu" of type "KDef". */
    static bool supportMenuEnabled(IQLRegistry& registry);

    /** "%s@%0.4X": the name and the index (host parameters) or the index minus the
        host count (internal ones). */
    static std::string valueName(const TSFParameterBase& parameter, int hostCount);
};

} // namespace Tessera
