#pragma once

#include "cloud/Portrait.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <array>

/** The navigation strip on the left of the main window: the portrait, then five image
    buttons that choose the right panel's page, and a bubble for download-box notices.
    Message thread only. */
class LeftPanel : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int buttonCount = 5;
    static constexpr int rowHeight = 50;

    /** Reads the ten button pictures from imagesFolder. mainListener is the main
        component's listener. */
    LeftPanel(const juce::File& imagesFolder, juce::MessageListener& mainListener);
    ~LeftPanel() override;

    /** The target of the page messages (the right panel's listener); set once it exists. */
    void setPageListener(juce::MessageListener* pageListener);

    /** Stores the login state in the portrait, which repaints. */
    void setLoggedIn(bool loggedIn);

    /** Shows a notice in white in the bubble beside the download-box button for 2000 ms;
        a mouse click removes it earlier. */
    void showNotice(const juce::String& text);

    void paint(juce::Graphics& g) override;
    void resized() override;

    Portrait& getPortrait() { return portrait; }
    juce::ImageButton& getButton(int index) { return *buttons[(size_t)index].button; }
    juce::BubbleMessageComponent& getBubble() { return bubble; }

    /** The button whose coloured picture shows, i.e. the last one clicked. */
    int getSelectedButton() const { return selected; }

private:
    struct Entry
    {
        std::unique_ptr<juce::ImageButton> button;
        juce::Image colouredImage;
        juce::Image greyImage;
        int pageMessage = 0;
    };

    void buttonClicked(juce::Button* button) override;
    void select(int index);
    void setGrey(Entry& entry);
    void setColoured(Entry& entry);

    Portrait portrait;
    std::array<Entry, buttonCount> buttons;
    juce::BubbleMessageComponent bubble{150};
    juce::MessageListener* pageListener = nullptr;
    [[maybe_unused]] juce::MessageListener& mainListener;
    int selected = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LeftPanel)
};
