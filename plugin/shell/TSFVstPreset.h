#pragma once

#include "params/TSFParameterBase.h"
#include "params/TSFParameterOwner.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tessera
{

/** One program of an effect: a complete parameter set with a name.

    Parameters are kept in the order they were added and found by their index
    (the first one in list order with that index). Every operation that names a
    parameter by index does nothing, and answers 0 or false, when no parameter
    has that index.

    Threads: built and changed on the host's user-interface thread; the audio
    thread only reads parameter values and changed marks. */
class TSFVstPreset : public TSFParameterOwner
{
public:
    /** Name field of 24 bytes: at most this many characters and a zero. */
    static constexpr std::size_t maxNameLength = 23;
    /** Entries of the MIDI assignment table: 0-127 controller numbers, then the kinds below. */
    static constexpr int midiTableSize = 134;
    static constexpr int midiAllEvents = 128;
    static constexpr int midiNotes = 129;
    static constexpr int midiPitchBend = 130;
    static constexpr int midiChannelPressure = 131;
    static constexpr int midiPolyPressure = 132;
    static constexpr int midiProgramChange = 133;

    TSFVstPreset();
    virtual ~TSFVstPreset();
    TSFVstPreset(const TSFVstPreset&) = delete;
    TSFVstPreset& operator=(const TSFVstPreset&) = delete;

    /** A program with clones of other's parameters, its name, modified level and
        counts (and its tables when other has them); links between its parameters are
        made again between the clones. */
    std::unique_ptr<TSFVstPreset> copy() const;
    /** Replaces the own parameters with clones of other's (see copy). Copying a program
        onto itself changes nothing. */
    void copyFrom(const TSFVstPreset& other);

    /** Takes ownership, counts the parameter for the host and preference counts and
        makes this program its owner. A null parameter is ignored. */
    void addParameter(std::unique_ptr<TSFParameterBase> parameter);

    TSFParameterBase* getParameter(int index) const;
    TSFParameterBase* getParameterAt(int position) const;
    int getNumParameters() const { return int(parameters.size()); }
    /** Parameters that go into a program chunk; with excludeGlobals, global ones
        (flag 8) are left out too. */
    int getNumStoredParameters(bool excludeGlobals) const;
    /** Whether a parameter goes into a chunk written with that choice. */
    static bool isStored(const TSFParameterBase& parameter, bool excludeGlobals);

    bool setNormalized(int index, float value);
    float getNormalized(int index) const;
    double getMin(int index) const;
    double getMax(int index) const;
    double getPlain(int index) const;
    std::int32_t getMinRounded(int index) const;
    std::int32_t getMaxRounded(int index) const;
    std::int32_t getPlainRounded(int index) const;
    bool setPlain(int index, double value);
    bool setFromDisplay(int index, const char* text);

    /** Copies at most maxNameLength characters (up to a zero byte). */
    void setName(std::string_view newName);
    const std::string& getName() const { return name; }

    int getHostCount() const { return hostCount; }
    int getPreferenceCount() const { return preferenceCount; }
    int getModified() const { return modifiedLevel; }

    /** Index lookups through a table instead of a search of the list. */
    void buildIndexTable();
    bool hasIndexTable() const { return !indexTable.empty(); }
    /** Enters each parameter whose identifier is 0-133 (the first one wins). */
    void buildMidiTable();
    bool hasMidiTable() const { return midiTable != nullptr; }
    /** The handler of a MIDI table entry, or null. */
    TSFParameterBase* getMidiHandler(int entry) const;

    /** Copies the values of the global parameters (flag 8) into the parameters at
        the same list positions of other. */
    void copyGlobalsTo(TSFVstPreset& other) const;

    void markModified(bool raise) override;

private:
    void relinkFrom(const TSFVstPreset& other);

    std::vector<std::unique_ptr<TSFParameterBase>> parameters;
    std::string name = "untitled";
    int modifiedLevel = 0;
    int hostCount = 0;
    int preferenceCount = 0;
    std::vector<TSFParameterBase*> indexTable;
    std::unique_ptr<std::array<TSFParameterBase*, midiTableSize>> midiTable;
};

} // namespace Tessera
