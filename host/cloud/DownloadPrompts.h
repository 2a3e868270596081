#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The questions a download request asks the user (message thread). */
class DownloadPrompts
{
public:
    virtual ~DownloadPrompts() = default;

    /** The category folder under root the item goes into; nothing when the
        user cancelled (or there was none to choose). kind 1 sound, 2 effect. */
    virtual std::optional<juce::String> chooseCategory(int kind, const juce::File& root) = 0;
    /** Whether to go on although the item's file exists in that category. */
    virtual bool confirmOverwrite(int kind) = 0;
};
