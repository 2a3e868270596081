#pragma once

#include "app/LeftPanel.h"
#include "app/RightPanel.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The main window's content: the left strip (100 pixels wide) beside the right page area.
    Its listener takes the download-box notices (code 35). Message thread only. */
class MainComponent : public juce::Component, public juce::MessageListener
{
public:
    static constexpr int leftWidth = 100;

    /** Builds the left strip, then the right panel with its pages; pictures come from
        imagesFolder. */
    explicit MainComponent(const juce::File& imagesFolder);
    ~MainComponent() override;

    void resized() override;
    void handleMessage(const juce::Message& message) override;

    LeftPanel& getLeftPanel() { return *leftPanel; }
    RightPanel& getRightPanel() { return *rightPanel; }

private:
    std::unique_ptr<LeftPanel> leftPanel;
    std::unique_ptr<RightPanel> rightPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComponent)
};
