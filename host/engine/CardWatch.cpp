/*
 * Polls the list of sound cards on its own thread and posts a message when a watched card or the
 * sound server changes state. watch() and stopWatching() set the cards and raise the generation;
 * run() uses a listing only if the generation is still the one it noted before. The thread starts
 * with the first watch() and idles when no card is watched.
 */
#include "engine/CardWatch.h"

#include "settings/MyMessage.h"

namespace sonaro
{
namespace
{
bool isListed(const std::vector<SoundCardFilter>& filters, const std::string& path)
{
    for (const auto& filter : filters)
        if (filter.path == path)
            return true;
    return false;
}

/** Whether the sound server answered the listing: it lists a device of its own. */
bool serverAnswered(const SoundCardFilters& cards)
{
    for (const auto* filters : {&cards.render, &cards.capture})
        for (const auto& filter : *filters)
            if (filter.path.starts_with("pulse:"))
                return true;
    return false;
}

std::string nameOf(const std::vector<SoundCardFilter>& filters, const std::string& path)
{
    for (const auto& filter : filters)
        if (filter.path == path)
            return filter.friendlyName;
    // A card the listing lacks goes by its path, so messages about it still carry a text.
    return path;
}
} // namespace

CardWatch::CardWatch(std::function<SoundCardFilters()> list, juce::MessageListener& panel, int interval)
    : juce::Thread("card-watch"), listCards(std::move(list)), hostPanel(panel), intervalMs(interval)
{
}

CardWatch::~CardWatch()
{
    signalThreadShouldExit();
    notify();
    // Waits without a time limit, because a listing in progress still uses the members.
    stopThread(-1);
}

void CardWatch::watch(const DriverConfiguration::Choice& cards, const SoundCardFilters& listed)
{
    {
        const juce::ScopedLock sl(lock);
        input = {cards.recordPath, nameOf(listed.capture, cards.recordPath), true};
        output = {cards.playPath, nameOf(listed.render, cards.playPath), true};
        serverSeen = true;
        ++generation;
    }
    if (!isThreadRunning())
        startThread();
}

void CardWatch::stopWatching()
{
    const juce::ScopedLock sl(lock);
    input = {};
    output = {};
    // Makes a listing now in progress stale, so it posts nothing.
    ++generation;
}

void CardWatch::run()
{
    while (!threadShouldExit())
    {
        wait(intervalMs);
        if (threadShouldExit())
            break;
        int seen = 0;
        {
            const juce::ScopedLock sl(lock);
            if (input.path.empty() && output.path.empty())
                continue;
            seen = generation;
        }
        // Called without the lock, so a slow listing does not hold up watch() or stopWatching().
        const SoundCardFilters cards = listCards();
        const juce::ScopedLock sl(lock);
        if (seen != generation)
            continue; // watched cards changed while listing
        const bool answered = serverAnswered(cards);
        // Posts only on the change from answering to not answering. Watched cards missing from the
        // same listing are still reported below, after this message.
        if (serverSeen && !answered)
            hostPanel.postMessage(new MyMessage(serverGoneMessage));
        serverSeen = answered;
        for (auto* card : {&input, &output})
        {
            if (card->path.empty())
                continue;
            const bool present = isListed(card == &input ? cards.capture : cards.render, card->path);
            // A card gone for five rounds gives one message with 0, then one with 1 on its return.
            if (present == card->present)
                continue;
            card->present = present;
            hostPanel.postMessage(new MyMessage(cardMessage, present ? 1 : 0, card == &input ? "input" : "output",
                                                juce::String::fromUTF8(card->name.c_str())));
        }
    }
}

} // namespace sonaro
