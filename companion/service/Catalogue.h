#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** What the reference service offers, read from its content folder whenever
    it is asked (files added later are offered at once):

    - sound/<name>.mp3: the sound "<name>" (for example sound/pack/rain.mp3 is
      "pack/rain"); its archive holds "<last part of name>.mp3";
    - effect/<name>.efx: the effect rack "<name>"; its archive holds
      "<last part>.efx"; its information is the JSON array of plug-in names in
      effect/<name>.plugins.json beside it, or "[]" when there is none;
    - vst/<P>.so: the plug-in "P"; its archive holds "P.so";
    - <kind folder>/<name>.zip, where present, is that item's archive as it
      is, before any file of the item is packed (a prepared archive).

    Names are relative paths of "/"-separated parts; a name with an empty
    part, ".", "..", a backslash or a NUL is no item. Any thread. */
class Catalogue
{
public:
    enum class Kind
    {
        sound,
        effect,
        plugin
    };

    explicit Catalogue(juce::File contentFolder);

    /** The item's archive; nothing when there is no such item. */
    std::optional<juce::MemoryBlock> archive(Kind kind, const juce::String& name) const;
    bool contains(Kind kind, const juce::String& name) const;
    /** The effect's plug-in list (JSON text); nothing when there is no such effect. */
    std::optional<juce::String> effectInformation(const juce::String& name) const;
    /** Every item of a kind, sorted. */
    juce::StringArray names(Kind kind) const;

    static bool isItemName(const juce::String& name);

private:
    juce::File kindFolder(Kind kind) const;
    juce::File itemFile(Kind kind, const juce::String& name, const juce::String& extension) const;

    juce::File content;
};
