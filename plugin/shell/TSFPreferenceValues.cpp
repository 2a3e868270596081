/*
 * Keeps the preference parameters of program 0 in a registry tree between runs. Loading and saving
 * share one scheme: make the effect's folder keys, walk program 0 by list position, skip
 * parameters without a preference flag, and derive parent folder, entry name and entry type by the
 * same rules, so that load finds what save wrote. They differ on failure: load leaves a parameter
 * alone when its entry is missing or unusable, while save throws at the first failing call.
 */
#include "shell/TSFPreferenceValues.h"

#include "params/TSFParameterFlags.h"
#include "registry/IQLRegistry.h"
#include "registry/REGKeyBase.h"
#include "shell/TSFVstPresetArray.h"

#include <cstdio>
#include <cstring>

namespace Tessera
{
namespace
{

struct EffectKeys
{
    REGKeyHandle effect = rootKeyHandle;
    REGKeyHandle publicKey = rootKeyHandle;
    REGKeyHandle privateKey = rootKeyHandle;
};

// Also called for folders that exist already, at each load for example, so it relies on createKey
// answering an existing key without an error.
REGKeyHandle makeKey(IQLRegistry& registry, REGKeyHandle parent, const char* name)
{
    REGKeyHandle key = rootKeyHandle;
    throwIfFailed(registry.createKey(parent, name, REGType::folder, &key));
    return key;
}

REGKeyHandle effectKey(IQLRegistry& registry, std::string_view effectName, bool isSynth)
{
    const REGKeyHandle group = makeKey(registry, rootKeyHandle, isSynth ? "Synths" : "Effects");
    // The view need not end in a zero byte, which createKey's C string needs, hence the copy.
    return makeKey(registry, group, std::string(effectName).c_str());
}

EffectKeys subKeys(IQLRegistry& registry, REGKeyHandle effect)
{
    EffectKeys keys;
    keys.effect = effect;
    // The handle is dropped because no value is read from or written to this folder here; the key
    // only has to exist.
    makeKey(registry, effect, "Static");
    keys.publicKey = makeKey(registry, effect, "Public");
    keys.privateKey = makeKey(registry, effect, "Private");
    return keys;
}

bool isPreference(const TSFParameterBase& parameter)
{
    return parameter.getFlags() &
           (ParameterFlags::preferenceFloat | ParameterFlags::preferenceBytes);
}

// With both preference flags set, the float form wins in load and save alike.
bool isFloatPreference(const TSFParameterBase& parameter)
{
    return parameter.getFlags() & ParameterFlags::preferenceFloat;
}

} // namespace

// Internal parameters are numbered from the end of the host ones, so their names survive a change
// in the number of host parameters. Internal index 5 with 3 host parameters gives "@0002"; after
// one more host parameter it is index 6 with 4, again "@0002". A host and an internal parameter
// can share a number, but they lie in different folders.
std::string TSFPreferenceValues::valueName(const TSFParameterBase& parameter, int hostCount)
{
    const int number = parameter.hasFlags(ParameterFlags::host) ? parameter.getIndex()
                                                                : parameter.getIndex() - hostCount;
    // Four digits are the minimum, not the limit: a 32-bit number takes up to eight, which with
    // "@" and the zero byte makes 10 characters.
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "@%04X", unsigned(number));
    return parameter.getName() + suffix;
}

void TSFPreferenceValues::load(IQLRegistry& registry, TSFVstPresetArray& bank,
                               std::string_view effectName, bool isSynth, int hostCount)
{
    // Runs before the check for preferences, so the folders are made even for an effect that has
    // none.
    const EffectKeys keys = subKeys(registry, effectKey(registry, effectName, isSynth));
    TSFVstPreset* first = bank.get(0);
    if (!first || first->getPreferenceCount() == 0)
        return;
    for (int position = 0; position < first->getNumParameters(); ++position)
    {
        TSFParameterBase& parameter = *first->getParameterAt(position);
        if (!isPreference(parameter))
            continue;
        const REGKeyHandle parent =
            parameter.hasFlags(ParameterFlags::host) ? keys.publicKey : keys.privateKey;
        const bool asFloat = isFloatPreference(parameter);
        REGKeyHandle key = rootKeyHandle;
        if (failed(registry.openKey(parent, valueName(parameter, hostCount).c_str(),
                                    asFloat ? REGType::floating : REGType::chunk, &key)))
            continue;
        std::uint8_t bytes[4] = {};
        // Goes in as the buffer's capacity and comes back as the length of the value; with a
        // length other than 4 the parameter keeps what it has.
        std::int32_t size = sizeof bytes;
        if (failed(registry.getValue(key, bytes, &size)) || size != 4)
            continue;
        if (asFloat)
        {
            float value = 0.0f;
            std::memcpy(&value, bytes, 4);
            parameter.setPlainAndGet(value);
        }
        else
            parameter.setValueBytes(bytes, 4);
    }
    // Only program 0 was set above. A preference that is not global therefore stays in program 0
    // alone.
    for (int n = 1; n < bank.count(); ++n)
        first->copyGlobalsTo(*bank.get(n));
}

void TSFPreferenceValues::save(IQLRegistry& registry, const TSFVstPresetArray& bank,
                               std::string_view effectName, bool isSynth, int hostCount)
{
    // effectKey makes the key if it is missing, so there is one to delete. The old handle is of no
    // use afterwards, which is why the next line looks the key up again.
    throwIfFailed(registry.deleteKey(effectKey(registry, effectName, isSynth)));
    const EffectKeys keys = subKeys(registry, effectKey(registry, effectName, isSynth));
    const TSFVstPreset* first = bank.get(0);
    if (!first || first->getPreferenceCount() == 0)
        return;
    for (int position = 0; position < first->getNumParameters(); ++position)
    {
        const TSFParameterBase& parameter = *first->getParameterAt(position);
        if (!isPreference(parameter))
            continue;
        const REGKeyHandle parent =
            parameter.hasFlags(ParameterFlags::host) ? keys.publicKey : keys.privateKey;
        const bool asFloat = isFloatPreference(parameter);
        REGKeyHandle key = rootKeyHandle;
        throwIfFailed(registry.createKey(parent, valueName(parameter, hostCount).c_str(),
                                         asFloat ? REGType::floating : REGType::chunk, &key));
        if (asFloat)
        {
            // Narrowed to float so that the entry has the 4 bytes that load accepts.
            const float value = float(parameter.getPlain());
            throwIfFailed(registry.setValue(key, &value, sizeof value));
        }
        else
        {
            std::int32_t size = 0;
            const void* bytes = parameter.getValueAddress(size);
            throwIfFailed(registry.setValue(key, bytes, size));
        }
    }
}

bool TSFPreferenceValues::supportMenuEnabled(IQLRegistry& registry)
{
    REGKeyHandle key = rootKeyHandle;
    // The presence of the key is the whole switch; its handle is not used.
    return succeeded(registry.openKey(rootKeyHandle, supportMenuEntry, REGType::folder, &key));
}

} // namespace Tessera
