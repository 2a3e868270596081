#pragma once

namespace sonaro
{

/** The engine's buffer presets (settings key `BufferSize`), dog breeds from
    small to large: 1 "吉娃娃" 240 samples, 2 "柯基" 480, 3 "金毛" 960,
    4 "阿拉斯加" 1920. */
namespace BufferPresets
{
constexpr int defaultPreset = 3;

/** The preset itself when 1..4, else the default 3. */
int sanitise(int preset);
/** The driver's buffer size in samples; 960 for any value outside 1..4. */
int driverBufferSize(int preset);
/** The label shown on the settings page (UTF-8); the default's for other
    values. */
const char* label(int preset);
/** The engine rate the settings give: 96000 for 96000, else 48000. */
int sampleRate(int storedRate);
} // namespace BufferPresets

} // namespace sonaro
