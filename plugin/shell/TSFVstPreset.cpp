/*
 * Holds one program's parameters in a list that owns them, with two optional lookup tables of
 * plain pointers into that list. Lookups by index go through getParameter, which uses the index
 * table when there is one and otherwise searches the list. Because the tables do not own anything,
 * they must be rebuilt or cleared whenever the list changes; addParameter and copyFrom do this.
 * Copying clones the parameters first and restores their links afterwards, by list position.
 */
#include "shell/TSFVstPreset.h"

#include "params/LinkedParameter.h"
#include "params/TSFParameterFlags.h"

#include <algorithm>

namespace Tessera
{

TSFVstPreset::TSFVstPreset() = default;

TSFVstPreset::~TSFVstPreset()
{
    // Linked parameters leave their links when destroyed; drop them in reverse so
    // that a master is never left pointing at a slave that went first.
    while (!parameters.empty())
        parameters.pop_back();
}

std::unique_ptr<TSFVstPreset> TSFVstPreset::copy() const
{
    auto program = std::make_unique<TSFVstPreset>();
    program->copyFrom(*this);
    return program;
}

void TSFVstPreset::copyFrom(const TSFVstPreset& other)
{
    if (&other == this)
        return;
    while (!parameters.empty())
        parameters.pop_back();
    // The tables still point at the parameters just destroyed. Clearing them also keeps
    // addParameter from rebuilding them for each clone; they are built once at the end, if other
    // has them.
    indexTable.clear();
    midiTable.reset();
    hostCount = 0;
    preferenceCount = 0;
    for (const auto& parameter : other.parameters)
        addParameter(parameter->clone());
    // Needs the complete list, since a slave may stand before or after its master.
    relinkFrom(other);
    name = other.name;
    modifiedLevel = other.modifiedLevel;
    // addParameter has already counted the clones by their flags; other's own counts replace that
    // result.
    hostCount = other.hostCount;
    preferenceCount = other.preferenceCount;
    if (other.hasIndexTable())
        buildIndexTable();
    if (other.hasMidiTable())
        buildMidiTable();
}

// Clones start without links, so the links among other's parameters are made
// again between the clones at the same list positions.
void TSFVstPreset::relinkFrom(const TSFVstPreset& other)
{
    const std::size_t count = std::min(parameters.size(), other.parameters.size());
    for (std::size_t m = 0; m < count; ++m)
    {
        auto* otherMaster = dynamic_cast<const LinkedParameter*>(other.parameters[m].get());
        if (!otherMaster || otherMaster->slaveCount() == 0)
            continue;
        auto* master = dynamic_cast<LinkedParameter*>(parameters[m].get());
        if (!master)
            continue;
        master->setLinkMode(otherMaster->getLinkMode());
        // Looks for the slaves by position: if other's parameter 0 has parameter 1 as its slave,
        // clone 0 is linked to clone 1. Only masters with slaves reach this inner search.
        for (std::size_t s = 0; s < count; ++s)
        {
            auto* otherSlave = dynamic_cast<const LinkedParameter*>(other.parameters[s].get());
            auto* slave = dynamic_cast<LinkedParameter*>(parameters[s].get());
            if (otherSlave && slave && otherMaster->hasSlave(otherSlave))
                master->link(slave);
        }
    }
}

void TSFVstPreset::addParameter(std::unique_ptr<TSFParameterBase> parameter)
{
    if (!parameter)
        return;
    if (parameter->hasFlags(ParameterFlags::host))
        ++hostCount;
    // One parameter adds at most 1 here, even if both preference flags are set.
    if (parameter->getFlags() & (ParameterFlags::preferenceFloat | ParameterFlags::preferenceBytes))
        ++preferenceCount;
    parameter->setOwner(this);
    parameters.push_back(std::move(parameter));
    // An existing table is rebuilt in full on each addition, so it costs less to add the
    // parameters first and build the table after them.
    if (hasIndexTable())
        buildIndexTable();
    if (hasMidiTable())
        buildMidiTable();
}

TSFParameterBase* TSFVstPreset::getParameter(int index) const
{
    if (index < 0)
        return nullptr;
    // The table has gaps for unused indexes, so the answer can be null within its range too.
    if (hasIndexTable())
        return std::size_t(index) < indexTable.size() ? indexTable[std::size_t(index)] : nullptr;
    for (const auto& parameter : parameters)
        if (parameter->getIndex() == index)
            return parameter.get();
    return nullptr;
}

TSFParameterBase* TSFVstPreset::getParameterAt(int position) const
{
    if (position < 0 || std::size_t(position) >= parameters.size())
        return nullptr;
    return parameters[std::size_t(position)].get();
}

// Preference and not-stored parameters are left out whatever the choice; a global one is left out
// only with excludeGlobals. The count in getNumStoredParameters rests on this same test.
bool TSFVstPreset::isStored(const TSFParameterBase& parameter, bool excludeGlobals)
{
    const std::uint32_t flags = parameter.getFlags();
    if (flags & (ParameterFlags::preferenceFloat | ParameterFlags::notStored |
                 ParameterFlags::preferenceBytes))
        return false;
    return !(excludeGlobals && (flags & ParameterFlags::globalStorage));
}

int TSFVstPreset::getNumStoredParameters(bool excludeGlobals) const
{
    return int(std::count_if(parameters.begin(), parameters.end(),
                             [&](const auto& p) { return isStored(*p, excludeGlobals); }));
}

bool TSFVstPreset::setNormalized(int index, float value)
{
    auto* parameter = getParameter(index);
    if (!parameter)
        return false;
    parameter->setNormalized(value);
    return true;
}

// 0 is also a valid value, so a caller that must tell a missing parameter from one at 0 has to use
// getParameter. The same goes for the getters below.
float TSFVstPreset::getNormalized(int index) const
{
    auto* parameter = getParameter(index);
    return parameter ? parameter->getNormalized() : 0.0f;
}

double TSFVstPreset::getMin(int index) const
{
    auto* parameter = getParameter(index);
    return parameter ? parameter->getMin() : 0.0;
}

double TSFVstPreset::getMax(int index) const
{
    auto* parameter = getParameter(index);
    return parameter ? parameter->getMax() : 0.0;
}

double TSFVstPreset::getPlain(int index) const
{
    auto* parameter = getParameter(index);
    return parameter ? parameter->getPlain() : 0.0;
}

std::int32_t TSFVstPreset::getMinRounded(int index) const
{
    auto* parameter = getParameter(index);
    return parameter ? parameter->getMinRounded() : 0;
}

std::int32_t TSFVstPreset::getMaxRounded(int index) const
{
    auto* parameter = getParameter(index);
    return parameter ? parameter->getMaxRounded() : 0;
}

std::int32_t TSFVstPreset::getPlainRounded(int index) const
{
    auto* parameter = getParameter(index);
    return parameter ? parameter->getPlainRounded() : 0;
}

bool TSFVstPreset::setPlain(int index, double value)
{
    auto* parameter = getParameter(index);
    if (!parameter)
        return false;
    // The value the parameter settles on is dropped; true tells only that the parameter exists.
    parameter->setPlainAndGet(value);
    return true;
}

bool TSFVstPreset::setFromDisplay(int index, const char* text)
{
    auto* parameter = getParameter(index);
    // False means either that no parameter has this index or that the parameter did not accept the
    // text.
    return parameter && parameter->setFromDisplay(text);
}

void TSFVstPreset::setName(std::string_view newName)
{
    // Without a zero byte find answers npos, so the limit of 23 applies: 24 characters lose their
    // last one. A zero byte at position 5 keeps five characters, and a shorter name is kept whole.
    newName = newName.substr(0, std::min(newName.find('\0'), maxNameLength));
    name.assign(newName);
}

void TSFVstPreset::buildIndexTable()
{
    int largest = -1;
    for (const auto& parameter : parameters)
        largest = std::max(largest, parameter->getIndex());
    // Sized by the largest index, not by the number of parameters: indexes 0, 1 and 5 give six
    // entries, with 2 to 4 null. If no index is 0 or more the table stays empty, hasIndexTable
    // answers false and lookups keep searching the list.
    indexTable.assign(std::size_t(largest + 1), nullptr);
    for (const auto& parameter : parameters)
    {
        const int index = parameter->getIndex();
        // The first parameter with an index keeps the entry, so the table gives the same answer as
        // the list search.
        if (index >= 0 && !indexTable[std::size_t(index)])
            indexTable[std::size_t(index)] = parameter.get();
    }
}

void TSFVstPreset::buildMidiTable()
{
    midiTable = std::make_unique<std::array<TSFParameterBase*, midiTableSize>>();
    midiTable->fill(nullptr);
    for (const auto& parameter : parameters)
    {
        // The identifier itself is the table position: 7 goes to entry 7, while -1 or 134 is
        // skipped.
        const int entry = parameter->getIdentifier();
        if (entry >= 0 && entry < midiTableSize && !(*midiTable)[std::size_t(entry)])
            (*midiTable)[std::size_t(entry)] = parameter.get();
    }
}

TSFParameterBase* TSFVstPreset::getMidiHandler(int entry) const
{
    if (!midiTable || entry < 0 || entry >= midiTableSize)
        return nullptr;
    return (*midiTable)[std::size_t(entry)];
}

void TSFVstPreset::copyGlobalsTo(TSFVstPreset& other) const
{
    if (&other == this)
        return;
    // Parameters are paired by position, not by index, and only the source's flag is checked, so
    // both programs need the same parameter layout. Positions beyond the shorter list are left
    // alone.
    const std::size_t count = std::min(parameters.size(), other.parameters.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& source = *parameters[i];
        if (!(source.getFlags() & ParameterFlags::globalStorage))
            continue;
        std::int32_t size = 0;
        const void* bytes = source.getValueAddress(size);
        other.parameters[i]->setValueBytes(bytes, size);
    }
}

void TSFVstPreset::markModified(bool raise)
{
    // The level stays within 0 to 2: raising from 2 leaves 2, and lowering from 0 leaves 0.
    modifiedLevel = raise ? std::min(modifiedLevel + 1, 2) : std::max(modifiedLevel - 1, 0);
}

} // namespace Tessera
