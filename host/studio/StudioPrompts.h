#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace sonaro
{

/** The boxes and the save dialog of the recording studio, so that tests can answer
    them. Message thread. */
class StudioPrompts
{
public:
    virtual ~StudioPrompts() = default;

    /** A box titled "提示" with `text`. */
    virtual void showMessage(juce::MessageBoxIconType icon, const juce::String& text) = 0;

    /** Asks where to save a copy of a take ("*.flac"); calls `chosen` with the file, or
        not at all when the user cancels. */
    virtual void chooseSaveTarget(std::function<void(const juce::File&)> chosen) = 0;
};

/** The studio's boxes as JUCE alert windows and the native save dialog. */
class JuceStudioPrompts : public StudioPrompts
{
public:
    void showMessage(juce::MessageBoxIconType icon, const juce::String& text) override;
    void chooseSaveTarget(std::function<void(const juce::File&)> chosen) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;
};

} // namespace sonaro
