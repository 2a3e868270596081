/*
 * Maps stored settings numbers to usable engine values, with a default for the rest.
 */
#include "engine/BufferPresets.h"

namespace sonaro::BufferPresets
{

int sanitise(int preset)
{
    return preset >= 1 && preset <= 4 ? preset : defaultPreset;
}

int driverBufferSize(int preset)
{
    // Each preset doubles the last: 3 gives 240 << 2 = 960.
    return 240 << (sanitise(preset) - 1);
}

const char* label(int preset)
{
    static const char* const labels[] = {"吉娃娃", "柯基", "金毛", "阿拉斯加"};
    return labels[sanitise(preset) - 1];
}

int sampleRate(int storedRate)
{
    return storedRate == 96000 ? 96000 : 48000;
}

} // namespace sonaro::BufferPresets
