/*
 * Shows the download questions as modal windows and returns the user's answers to the caller,
 * which is blocked until the window closes.
 */
#include "cloud/JuceDownloadPrompts.h"

#include "cloud/DownSelectCategoryDialog.h"
#include "cloud/EffectSelectCategoryDialog.h"

JuceDownloadPrompts::JuceDownloadPrompts(juce::Component& centreOn_) : centreOn(centreOn_) {}

std::optional<juce::String> JuceDownloadPrompts::chooseCategory(int kind, const juce::File& root)
{
    std::unique_ptr<DownSelectCategoryDialog> dialog;
    // Kind 1 is a sound; any other value gets the effect dialog.
    if (kind == 1)
        dialog = std::make_unique<DownSelectCategoryDialog>(root);
    else
        dialog = std::make_unique<EffectSelectCategoryDialog>(root);
    // Placed before it is shown, using the size the dialog already has.
    dialog->centreAroundComponent(centreOn.getTopLevelComponent(), dialog->getWidth(),
                                  dialog->getHeight());
    dialog->setVisible(true);
    const int code = dialog->runModalLoop();
    // Every way of closing other than a confirmed choice counts as cancelling. The choice is read
    // from the panel while the dialog still exists.
    if (code != DownSelectCategoryPanel::chosen)
        return std::nullopt;
    return dialog->getPanel().getChoice();
}

juce::String JuceDownloadPrompts::overwriteQuestion(int kind)
{
    return juce::String::fromUTF8(
        kind == 1 ? "所选分类中已经存在同名音效,还要继续下载吗? \n如果继续旧的音效会被覆盖!\n您可以取消之后重新选另一个分类,防止被覆盖."
                  : "所选分类中已经存在同名效果,还要继续下载吗? \n如果继续旧的音效会被覆盖!\n您可以取消之后重新选另一个分类,防止被覆盖.");
}

bool JuceDownloadPrompts::confirmOverwrite(int kind)
{
    // With a null callback the box runs modally and returns true for OK; with a callback it would
    // return at once, before any answer.
    return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::InfoIcon,
                                              juce::String::fromUTF8("提示"),
                                              overwriteQuestion(kind), {}, {}, &centreOn, nullptr);
}

void JuceDownloadPrompts::showMessage(const juce::String& text)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::WarningIcon, juce::String::fromUTF8("提示"),
                                      text, {}, &centreOn);
}
