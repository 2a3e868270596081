/*
 * Shows the studio's message box and save dialog without blocking: both calls return at once, and
 * a chosen file arrives later through the callback.
 */
#include "studio/StudioPrompts.h"

namespace sonaro
{

void JuceStudioPrompts::showMessage(juce::MessageBoxIconType icon, const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync(icon, juce::String::fromUTF8("提示"), text);
}

void JuceStudioPrompts::chooseSaveTarget(std::function<void(const juce::File&)> chosen)
{
    // Kept in a member because the dialog outlives this call and needs its chooser until the user
    // answers.
    chooser = std::make_unique<juce::FileChooser>(
        juce::String::fromUTF8("选择保存到哪里"),
        juce::File::getSpecialLocation(juce::File::userDesktopDirectory), "*.flac", true);
    const int flags = juce::FileBrowserComponent::saveMode
                      | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;
    chooser->launchAsync(flags, [done = std::move(chosen)](const juce::FileChooser& c) {
        const auto file = c.getResult();
        // A cancelled dialog yields a default File.
        if (file != juce::File())
            done(file);
    });
}

} // namespace sonaro
