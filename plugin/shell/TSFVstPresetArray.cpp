/*
 * Keeps each copied program in its own allocation, so pointers from add and get stay valid as the
 * bank grows.
 */
#include "shell/TSFVstPresetArray.h"

namespace Tessera
{

TSFVstPreset* TSFVstPresetArray::add(const TSFVstPreset& program)
{
    programs.push_back(program.copy());
    return programs.back().get();
}

TSFVstPreset* TSFVstPresetArray::get(int number) const
{
    if (number < 0 || number >= count())
        return nullptr;
    return programs[std::size_t(number)].get();
}

} // namespace Tessera
