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
    /** A box "提示" telling the user something (a damaged download record). Tools
        without a user leave it out. */
    virtual void showMessage(const juce::String& text) { juce::ignoreUnused(text); }
};
