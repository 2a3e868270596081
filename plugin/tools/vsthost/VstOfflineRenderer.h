#pragma once

#include "tools/vsthost/VstHostedPlugin.h"
#include "tools/vsthost/WavAudio.h"

#include <string>

namespace Tessera
{

/**
 * Runs audio through a loaded effect block by block, as a host's audio
 * thread would: resume, blocks of at most the block size with the transport
 * advancing, suspend. The effect's input c gets the source's channel c, or
 * its last channel when the source has fewer; the result has one channel per
 * effect output. Buffers are made once before the first block.
 */
class VstOfflineRenderer
{
public:
    static bool render(VstHostedPlugin& plugin, const WavAudio& input, int blockSize,
                       WavAudio& output, std::string& error);
};

} // namespace Tessera
