/*
 * Sets the const fields, which cannot change after construction; the texts are moved in.
 */
#include "settings/MyMessage.h"

#include <utility>

MyMessage::MyMessage(int code_, int intValue_, juce::String text1_, juce::String text2_,
                     juce::Point<int> point_)
    : code(code_), intValue(intValue_), text1(std::move(text1_)), text2(std::move(text2_)),
      point(point_)
{
}
