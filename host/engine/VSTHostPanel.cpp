#include "engine/VSTHostPanel.h"

#include "platform/ProgramFolder.h"
#include "settings/MyMessage.h"
#include "settings/UserProperties.h"

namespace
{
juce::String currentEffectText(const juce::String& name)
{
    return juce::String::fromUTF8("当前效果:") + name;
}
} // namespace

VSTHostPanel::VSTHostPanel()
{
    setName("VSTHostPanel");
    // The rack owns its keys of the user properties; the shell stores nothing there.
    sonaro::UserProperties::setUp(properties);
    const sonaro::RackFolders folders{juce::File(juce::String::fromUTF8(sonaro::ProgramFolder::path().c_str()))};
    effectListPanel = std::make_unique<sonaro::EFFECT_LIST_PANEL>(sonaro::EffectLibrary(folders.effects()),
                                                                   sonaro::SettingsFile(), prompts, *this);
    diyEffectPanel = std::make_unique<sonaro::DiyEffectPanel>(folders, &properties, prompts, *this);
    // The start-up effect; without it the graph keeps its new, silent content.
    diyEffectPanel->window().document().rack().loadEffect(folders.defaultEffect());

    currentEffect.setName("currentEffect");
    currentEffect.setText(currentEffectText({}), juce::dontSendNotification);
    addAndMakeVisible(currentEffect);
    addAndMakeVisible(*effectListPanel);
    addAndMakeVisible(*diyEffectPanel);
}

VSTHostPanel::~VSTHostPanel()
{
    diyEffectPanel.reset();
    effectListPanel.reset();
    properties.closeFiles();
}

void VSTHostPanel::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
}

void VSTHostPanel::resized()
{
    auto area = getLocalBounds();
    currentEffect.setBounds(area.removeFromTop(24));
    effectListPanel->setBounds(area.removeFromLeft(260));
    diyEffectPanel->setBounds(area);
}

void VSTHostPanel::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr)
        return;
    if (m->code == 3)
    {
        currentEffect.setText(currentEffectText(m->text1), juce::dontSendNotification);
        diyEffectPanel->handleMessage(message);
    }
    else if (m->code == 37)
        currentEffect.setText(currentEffectText(m->text1), juce::dontSendNotification);
}
