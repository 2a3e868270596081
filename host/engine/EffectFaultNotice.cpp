/*
 * Turns a count of bad samples into a one-time message; told holds back repeats until
 * engineStarted clears it.
 */
#include "engine/EffectFaultNotice.h"

namespace sonaro
{

juce::String EffectFaultNotice::text()
{
    return juce::String::fromUTF8("当前音效输出了无效的音频数据（不是数字的采样），这些采样已被静音。"
                                  "请检查或更换当前音效中的插件。");
}

juce::String EffectFaultNotice::poll(long long badSamples)
{
    if (badSamples <= 0 || told)
        return {};
    told = true;
    return text();
}

} // namespace sonaro
