/*
 * Pushes a whole recording through a loaded effect in blocks and collects the result. Bad
 * arguments are refused before resume, so a false return does not leave the effect running.
 * Nothing is resampled, so the effect should be loaded with the input's rate, and with a block
 * size no smaller than the one given here.
 */
#include "tools/vsthost/VstOfflineRenderer.h"

#include <algorithm>
#include <vector>

namespace Tessera
{

bool VstOfflineRenderer::render(VstHostedPlugin& plugin, const WavAudio& input, int blockSize,
                                WavAudio& output, std::string& error)
{
    const int inputs = plugin.record().numInputs;
    const int outputs = plugin.record().numOutputs;
    if (outputs <= 0 || !plugin.canProcess())
    {
        error = "the effect has no outputs or no process function";
        return false;
    }
    if (blockSize <= 0)
    {
        error = "the block size must be positive";
        return false;
    }

    const auto block = static_cast<std::size_t>(blockSize);
    // One spare buffer so that effects with no inputs still get a valid array.
    std::vector<std::vector<float>> inBuffers(std::max(inputs, 1), std::vector<float>(block));
    std::vector<std::vector<float>> outBuffers(outputs, std::vector<float>(block));
    std::vector<float*> inPointers, outPointers;
    // The pointers stay valid for the whole run because the buffers are not resized after this.
    for (auto& b : inBuffers)
        inPointers.push_back(b.data());
    for (auto& b : outBuffers)
        outPointers.push_back(b.data());

    const std::size_t frames = input.frames();
    output.sampleRate = input.sampleRate;
    output.channels.assign(outputs, std::vector<float>(frames));

    plugin.resume();
    for (std::size_t start = 0; start < frames; start += block)
    {
        // 200 frames in blocks of 64 give counts of 64, 64, 64 and 8.
        const std::size_t count = std::min(block, frames - start);
        for (int c = 0; c < inputs; ++c)
        {
            // For a mono source, input 1 gives min(1, 0) = 0, so it repeats channel 0.
            const auto source = std::min<std::size_t>(c, input.channels.size() - 1);
            const float* from = input.channels.empty() ? nullptr : input.channels[source].data();
            if (from != nullptr)
                std::copy(from + start, from + start + count, inBuffers[c].begin());
            else
                std::fill(inBuffers[c].begin(), inBuffers[c].end(), 0.0f);
        }
        plugin.process(inPointers.data(), outPointers.data(), static_cast<int>(count));
        // Only count samples are taken; after a short last block the rest of the buffer may hold
        // older ones.
        for (int c = 0; c < outputs; ++c)
            std::copy(outBuffers[c].begin(), outBuffers[c].begin() + count,
                      output.channels[c].begin() + start);
    }
    plugin.suspend();
    return true;
}

} // namespace Tessera
