/*
 * Changes music blocks in place: vocal removal first, then ducking of whatever that leaves.
 * process() reads the switches and calls the two steps; vocal removal goes through a work buffer,
 * while ducking works directly on the block. Filter state and level history carry over from one
 * block to the next, so blocks must come in order and from one thread.
 */
#include "engine/MusicTreatments.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sonaro
{
namespace
{
// Per section: b0, b1, b2, a1, a2, input gain (a0 = 1, final gain 1). The high
// pass keeps the difference signal above about 300 Hz at 48 kHz, the low pass
// the centre below about 150 Hz.
constexpr double highPassCoefficients[3][6] = {
    {1, -1.999611616134644, 1, -1.9831992387771611, 0.984938204288483, 2.1027746200561519},
    {1, -1.9999381303787229, 1, -1.896726012229919, 0.90284562110900901, 21.909244537353516},
    {1, -1.999381422996521, 1, -1.9960169792175291, 0.99718904495239302, 0.018203672021626999}};
constexpr double lowPassCoefficients[3][6] = {
    {1, -1.9986252784728999, 1, -1.9933862686157231, 0.99369001388549805, 0.46831896901130698},
    {1, -1.99138867855072, 1, -1.988381505012512, 0.98846393823623702, 0.220794752240181},
    {1, -1.999136805534363, 1, -1.997794389724731, 0.99824893474578902, 0.0096004577353600001}};

// Just inside the 32-bit range, so that the conversion after the clamp cannot overflow.
constexpr double sampleLimit = 2147483646.0;
// Below 1, so that the mean of the history stays below 1 and the gain above 0.
constexpr double scaledLevelLimit = 0.9998999834060669;
constexpr double silencingLevel = 0.8999999761581421;
} // namespace

// Each section feeds its output to the next. s1 and s2 hold the section's last two inner values w,
// not its inputs or outputs, so one pair serves both the feedback and the forward part.
double MusicTreatments::Cascade::run(const double (&c)[3][6], double x)
{
    for (int k = 0; k < 3; ++k)
    {
        double& s1 = state[2 * k];
        double& s2 = state[2 * k + 1];
        const double w = c[k][5] * x - c[k][3] * s1 - c[k][4] * s2;
        x = c[k][0] * w + c[k][1] * s1 + c[k][2] * s2;
        s2 = s1;
        s1 = w;
    }
    return x;
}

bool MusicTreatments::process(std::int32_t* samples, std::size_t count)
{
    const bool cut = isVocalCutOn();
    if (cut)
    {
        // Checked before anything is touched; ducking is skipped as well, so a refused block adds
        // no entry to the history.
        if (count > workSamples)
            return false;
        std::memcpy(work.data(), samples, count * sizeof(std::int32_t));
        removeVocals(work.data(), count);
        std::memcpy(samples, work.data(), count * sizeof(std::int32_t));
    }
    if (isDodgeOn())
        duck(samples, count);
    return true;
}

void MusicTreatments::removeVocals(std::int32_t* samples, std::size_t count)
{
    // An odd last sample has no partner and is left as it is.
    for (std::size_t i = 0; i + 1 < count; i += 2)
    {
        const double left = samples[i];
        const double right = samples[i + 1];
        // What is equal on both sides cancels in the difference, so the high pass gets 0 for it;
        // the low pass then brings back the low part of the left channel.
        const double y = highPass.run(highPassCoefficients, left - right)
                         - lowPass.run(lowPassCoefficients, left);
        // The clamp would let a NaN through, and converting that to an integer is undefined.
        const auto value = std::isnan(y) ? 0 : std::int32_t(std::clamp(y, -sampleLimit, sampleLimit));
        samples[i] = value;
        samples[i + 1] = value;
    }
}

void MusicTreatments::duck(std::int32_t* samples, std::size_t count)
{
    const double level = getVoiceLevel();
    // A voice level of 0.01 is stored as 0.4; from 0.025 upwards the limit holds. It is stored
    // with vocal removal on too, so the mean is current when that goes off.
    levelHistory[std::size_t(historyIndex)] = std::min(40.0 * level, scaledLevelLimit);
    historyIndex = (historyIndex + 1) % int(levelHistory.size());

    double gain;
    if (isVocalCutOn())
    {
        // Follows the latest level alone: 0.5 halves the music.
        gain = level > silencingLevel ? 0.0 : 1.0 - level;
    }
    else
    {
        double sum = 0.0;
        for (const double scaled : levelHistory)
            sum += scaled;
        // Spread over 50 blocks, the gain moves gradually: one entry of 0.4 among zeros gives
        // 0.992, fifty of them 0.6.
        gain = 1.0 - sum / double(levelHistory.size());
    }
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::int32_t(double(samples[i]) * gain);
}

} // namespace sonaro
