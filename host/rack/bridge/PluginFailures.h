#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <mutex>
#include <vector>

namespace sonaro
{

/** A plug-in of the rack that stopped working while the program ran. */
struct PluginFailure
{
    juce::String name;       // the plug-in's name
    juce::String file;       // its file, as the plug-in list names it
    bool hung = false;       // true: it stopped answering and was ended; false: it crashed
    juce::String howItEnded; // how its bridge ended ("signal 11 (Segmentation fault)")

    /** The text the user is shown in the "提示" box. */
    juce::String message() const;
};

/** Collects the rack's plug-in failures: each failed file goes into the crash
    list (plugin_err.log, which the next scan reads and so puts the file on
    the list's blacklist), and onFailure hears of each file once, on the
    message thread. report() may be called on any thread but the audio thread. */
class PluginFailures : private juce::AsyncUpdater
{
public:
    explicit PluginFailures(juce::File crashList);
    ~PluginFailures() override;

    void report(const PluginFailure& failure);

    /** Message thread; once per plug-in file. */
    std::function<void(const PluginFailure&)> onFailure;

    /** Every failure reported so far (also the ones told before). */
    std::vector<PluginFailure> all() const;

    const juce::File& crashList() const { return crashListFile; }

private:
    void handleAsyncUpdate() override;

    const juce::File crashListFile;
    mutable std::mutex lock;
    std::vector<PluginFailure> failures;
    std::vector<PluginFailure> untold;
    juce::StringArray toldFiles;
};

} // namespace sonaro
