#pragma once

#include "shell/TSFVstPreset.h"

#include <memory>
#include <vector>

namespace Tessera
{

/** The program bank of an effect instance: the programs it owns, in bank order.
    Built once by the effect's program-creation hook; chunks and preset files only
    change values and names, never the number of programs. */
class TSFVstPresetArray
{
public:
    /** Adds a copy of program (own clones of its parameters, its name and counts)
        and answers the copy. */
    TSFVstPreset* add(const TSFVstPreset& program);
    int count() const { return int(programs.size()); }
    /** Null outside 0 to count() - 1. */
    TSFVstPreset* get(int number) const;

private:
    std::vector<std::unique_ptr<TSFVstPreset>> programs;
};

} // namespace Tessera
