/*
 * Keeps a window of another process lined up with a JUCE component. Resizes, visibility and parent
 * changes, the watcher and the timer all lead to update(), which works from the current state, so
 * the callbacks may come repeatedly and in different orders.
 */
#include "settings/EmbeddedWindowPanel.h"

#include "platform/EmbeddedWindows.h"

EmbeddedWindowPanel::EmbeddedWindowPanel(
    juce::String name, std::function<juce::Rectangle<int>(juce::Rectangle<int>)> area)
    : windowName(std::move(name)), areaFor(std::move(area))
{
}

EmbeddedWindowPanel::ParentWatcher::ParentWatcher(EmbeddedWindowPanel& panel)
    : ComponentMovementWatcher(&panel), owner(panel)
{
}

EmbeddedWindowPanel::~EmbeddedWindowPanel()
{
    stopTimer();
    // The window is only hidden here, since another process made it.
    if (window != 0)
        sonaro::EmbeddedWindows::setVisible(window, false);
}

void EmbeddedWindowPanel::resized()
{
    update();
}

void EmbeddedWindowPanel::visibilityChanged()
{
    update();
}

void EmbeddedWindowPanel::parentHierarchyChanged()
{
    update();
}

void EmbeddedWindowPanel::timerCallback()
{
    update();
}

void EmbeddedWindowPanel::update()
{
    auto* peer = getPeer();
    const bool showing = isShowing() && peer != nullptr;
    if (peer != nullptr)
    {
        const auto parent = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
        // A found handle is kept until the native parent changes; while it is 0, each update
        // searches again.
        if (parent != parentWindow || window == 0)
        {
            parentWindow = parent;
            window = sonaro::EmbeddedWindows::findChild(parent, windowName.toStdString());
        }
    }
    if (window == 0)
    {
        // Not made yet (the helper starts after the window): look again while showing.
        if (showing && !isTimerRunning())
            startTimer(200);
        else if (!showing)
            stopTimer();
        return;
    }
    stopTimer();
    if (showing)
    {
        const auto area = areaFor(getLocalBounds());
        // place() gets coordinates relative to the peer's component: an area at (10, 20) in a
        // panel at (100, 50) there goes to (110, 70).
        const auto topLeft = peer->getComponent().getLocalPoint(this, area.getPosition());
        sonaro::EmbeddedWindows::place(window, topLeft.x, topLeft.y, area.getWidth(),
                                       area.getHeight());
    }
    // Shown after placing, so it does not appear at its old position first.
    sonaro::EmbeddedWindows::setVisible(window, showing);
}
