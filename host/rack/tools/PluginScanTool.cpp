// sonaro-plugin-scan <format name> <plug-in file> <result file>
//
// The child process of the rack's plug-in scan: loads one plug-in file and
// writes the types it holds to the result file. If the plug-in crashes or
// hangs here, only this process goes; the rack sees no result and
// blacklists the file.

#include "rack/ChildProcessScanner.h"

int main(int argc, char* argv[])
{
    if (argc != 4)
        return 64;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    for (int i = 0; i < formats.getNumFormats(); ++i)
        if (auto* format = formats.getFormat(i); format->getName() == juce::String::fromUTF8(argv[1]))
            return sonaro::ChildProcessScanner::scanInThisProcess(*format, juce::String::fromUTF8(argv[2]),
                                                                  juce::File(juce::String::fromUTF8(argv[3])));
    return 65;
}
