#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The account portrait at the top of the left strip: the coloured picture while logged
    in, the grey one while logged out. Message thread only. */
class Portrait : public juce::Component
{
public:
    /** Reads "portrait.png" and "portrait_grey.png" from imagesFolder; a missing picture
        draws nothing. */
    explicit Portrait(const juce::File& imagesFolder);

    /** Stores the login state and repaints. */
    void setLoggedIn(bool loggedIn);
    bool isLoggedIn() const { return loggedIn; }

    void paint(juce::Graphics& g) override;

private:
    bool loggedIn = false;
    juce::Image portraitImage;
    juce::Image greyPortraitImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Portrait)
};
