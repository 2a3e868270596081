// sonaro-efx-text <effect file>
//
// Prints the document an effect file (".efx") holds: the graph's nodes with
// their plug-ins, positions, window properties and states, and its
// connections. For looking into an effect, and for tests that compare two.

#include "rack/EffectFileCipher.h"

#include <iostream>

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: sonaro-efx-text <effect file>\n";
        return 64;
    }
    const juce::File file(juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1])));
    juce::MemoryBlock bytes;
    if (file.getSize() > sonaro::EffectFileCipher::maxFileBytes || !file.loadFileAsData(bytes))
    {
        std::cerr << "sonaro-efx-text: cannot read " << argv[1] << "\n";
        return 1;
    }
    const auto text = sonaro::EffectFileCipher::decrypt(bytes);
    if (!text)
    {
        std::cerr << "sonaro-efx-text: " << argv[1] << " is not an effect file\n";
        return 1;
    }
    std::cout << text->toRawUTF8() << "\n";
    return 0;
}
