#pragma once

#include "rack/EffectLibrary.h"
#include "rack/RackPrompts.h"
#include "settings/SettingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace sonaro
{

/** The effect library list: categories ("D+D source") on the left, the
    chosen category's effects on the right, and the buttons "添加", "删除",
    "删除音效". Clicking an effect posts message 3 ("category/name") to the
    listener above and writes effect/lastdir and effect/lasteffect to
    set.ini. Message thread. */
class effect_list : public juce::Component, public juce::MessageListener
{
public:
    effect_list(EffectLibrary library, SettingsFile settings, RackPrompts& prompts, juce::MessageListener& up);
    ~effect_list() override;

    void reloadCategories();
    void reloadEffects();
    void addCategory();
    void deleteCategory();
    void deleteEffect();

    juce::String selectedCategory() const;
    juce::String selectedEffect() const;

    juce::TextButton addButton, deleteButton, deleteEffectButton;
    juce::ListBox categoryList, effectList;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void handleMessage(const juce::Message& message) override;

private:
    class SourceItemListboxContents;
    class SourceItemListboxContents2;

    const EffectLibrary library;
    const SettingsFile settings;
    RackPrompts& prompts;
    juce::MessageListener& up;
    juce::StringArray categories, effects;
    juce::String shownCategory;
    std::unique_ptr<SourceItemListboxContents> categoryModel;
    std::unique_ptr<SourceItemListboxContents2> effectModel;
};

} // namespace sonaro
