/*
 * Builds the user's messages for effects that fail to load wholly or in part. The literals pass
 * through utf8() because juce::String expects a plain char literal to be ASCII.
 */
#include "rack/EffectProblems.h"

#include "settings/Utf8.h"

namespace sonaro
{

juce::String unreadableEffectText(const juce::File& file, const juce::String& error)
{
    juce::String text = utf8("无法读取效果文件: ") + file.getFullPathName() + "\n";
    text << utf8("原因: ") << error << "\n";
    text << utf8("文件可能已损坏, 或不是本程序保存的效果。可以重新下载这个效果, 或在效果库中删除它。");
    return text;
}

juce::String unavailablePluginsText(const juce::String& effectName, const juce::StringArray& plugins,
                                    const juce::File& pluginFolder)
{
    // The empty text stands for "nothing to report", so callers can test the result instead of the
    // list.
    if (plugins.isEmpty())
        return {};
    juce::String text = utf8("效果 \"") + effectName + utf8("\" 需要的插件无法加载, 已被跳过:\n");
    for (const auto& plugin : plugins)
        text << "    " << plugin << "\n";
    text << utf8("与这些插件相连的部分没有声音。请把插件放进插件文件夹 ") << pluginFolder.getFullPathName()
         << utf8(" , 或重新下载这个效果 (下载时会一并下载它需要的插件)。");
    return text;
}

} // namespace sonaro
