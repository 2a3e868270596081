#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** The boxes and dialogs the effect library and the rack page put in front of
    the user, behind one interface so tests can answer them without a display.
    Boxes are titled "提示". Message thread; each call returns once answered. */
class RackPrompts
{
public:
    virtual ~RackPrompts() = default;

    virtual void showMessage(const juce::String& text) = 0;
    /** An OK/Cancel question; true for OK. */
    virtual bool askOkCancel(const juce::String& text) = 0;
    /** "添加分类" next to a point (screen): the trimmed name, or empty when closed. */
    virtual juce::String askCategoryName(juce::Point<int> topLeft) = 0;
    /** "保存音效" next to a point (screen), offering the categories: the text
        category + "/" + name, or empty when closed or refused. */
    virtual juce::String askSaveTarget(const juce::StringArray& categories, juce::Point<int> topLeft) = 0;
    /** The standard save dialog with an overwrite warning; empty when cancelled. */
    virtual juce::File askSaveFile(const juce::File& start, const juce::String& title) = 0;
    /** A multiple-file open dialog; empty when cancelled. */
    virtual juce::Array<juce::File> askOpenFiles(const juce::String& title) = 0;
};

/** The real dialogs (modal loops). */
class JuceRackPrompts : public RackPrompts
{
public:
    void showMessage(const juce::String& text) override;
    bool askOkCancel(const juce::String& text) override;
    juce::String askCategoryName(juce::Point<int> topLeft) override;
    juce::String askSaveTarget(const juce::StringArray& categories, juce::Point<int> topLeft) override;
    juce::File askSaveFile(const juce::File& start, const juce::String& title) override;
    juce::Array<juce::File> askOpenFiles(const juce::String& title) override;
};

} // namespace sonaro
