#include "soundpad/SoundPlayer.h"

#include <cstdint>

namespace sonaro
{

SoundPlayer::SoundPlayer(juce::File folder) : programFolder(std::move(folder)) {}

SoundPlayer::~SoundPlayer()
{
    stop();
}

juce::StringArray SoundPlayer::arguments(const juce::File& mp3, int volume0to1000)
{
    // 64-bit product: no overflow whatever the caller passes.
    const auto value = static_cast<std::int64_t>(volume0to1000) * 32768 / 1000;
    return {"-f", juce::String(value), mp3.getFullPathName()};
}

void SoundPlayer::play(const juce::File& mp3, int volume0to1000)
{
    std::vector<std::string> args;
    for (const auto& a : arguments(mp3, volume0to1000))
        args.push_back(a.toStdString());

    const std::lock_guard<std::mutex> held(lock);
    player.terminate();
    // Looked up at every start, so a player installed later is found.
    const std::string program =
        PlayerProcess::findPlayer(programFolder.getFullPathName().toStdString());
    if (!program.empty())
        player.start(program, args); // a failed start is silent; the next play tries again
}

void SoundPlayer::stop()
{
    const std::lock_guard<std::mutex> held(lock);
    player.terminate();
}

bool SoundPlayer::isPlaying()
{
    const std::lock_guard<std::mutex> held(lock);
    return player.isRunning();
}

} // namespace sonaro
