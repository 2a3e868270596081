/*
 * Gathers plug-in failures from the threads that notice them and passes them on to the message
 * thread. report() stores a failure and extends the crash list under one lock, then triggers an
 * async update; handleAsyncUpdate() later picks out the files not yet told and calls onFailure.
 */
#include "rack/bridge/PluginFailures.h"

#include "settings/Utf8.h"
#include "settings/WholeTextFile.h"

namespace sonaro
{

juce::String PluginFailure::message() const
{
    return hung ? utf8("插件“") + name + utf8("”没有响应，已被结束。当前音效中它被跳过，声音直接通过。")
                : utf8("插件“") + name + utf8("”出错崩溃了。当前音效中它被跳过，声音直接通过。");
}

PluginFailures::PluginFailures(juce::File crashList) : crashListFile(std::move(crashList)) {}

PluginFailures::~PluginFailures()
{
    // A pending update must not reach handleAsyncUpdate() once the members are gone.
    cancelPendingUpdate();
}

void PluginFailures::report(const PluginFailure& failure)
{
    {
        // Held over the file's read and rewrite too, so two simultaneous reports cannot drop each
        // other's line.
        const std::lock_guard<std::mutex> guard(lock);
        failures.push_back(failure);
        untold.push_back(failure);
        // The scan's crash guard: one file name a line.
        if (crashListFile != juce::File() && failure.file.isNotEmpty())
        {
            juce::StringArray lines;
            crashListFile.readLines(lines);
            lines.removeEmptyStrings();
            if (!lines.contains(failure.file))
            {
                lines.add(failure.file);
                // Whole or not at all: a failed or interrupted write keeps the old list.
                replaceTextFile(crashListFile, lines.joinIntoString("\n"));
            }
        }
    }
    // Several triggers may merge into one callback, which is why untold is a list.
    triggerAsyncUpdate();
}

std::vector<PluginFailure> PluginFailures::all() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return failures;
}

void PluginFailures::handleAsyncUpdate()
{
    std::vector<PluginFailure> toTell;
    {
        const std::lock_guard<std::mutex> guard(lock);
        for (auto& failure : untold)
            if (!toldFiles.contains(failure.file))
            {
                toldFiles.add(failure.file);
                toTell.push_back(failure);
            }
        untold.clear();
    }
    // Called without the lock, which is not recursive: a handler may call all() or report()
    // without deadlock.
    for (const auto& failure : toTell)
        if (onFailure)
            onFailure(failure);
}

} // namespace sonaro
