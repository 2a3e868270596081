#pragma once

#include "platform/gui/PixelImage.h"

namespace Tessera
{

/** The editor's bitmaps, drawn by code at the sizes the layout uses; identifiers as the
    editor names them. Pure functions of the identifier: drawing twice gives the same
    picture. */
namespace ResonautBitmaps
{
enum Id
{
    background = 1000,
    envelopeHandleAttack = 1010,
    envelopeHandleHold = 1011,
    envelopeHandleDecay = 1012,
    padArea = 1020,
    padHandle = 1025,
    font = 1100,
    lfoShapeSwitch = 1300,
    horizontalHandle = 2000,
    verticalHandle = 2001,
    programMenuButton = 2050,
    buttonA = 2051,
    buttonB = 2052,
    buttonStore = 2053,
    softSatSwitch = 2101,
    lpHpSwitch = 2200,
    slopeSwitch = 2201,
    lfoSyncButton = 2202,
    phaseSwitch = 3000,
    figureLeft = 3001,
    figureRight = 3002,
    inputMeterOff = 4000,
    inputMeterOn = 4001,
    outputMeterOff = 4002,
    outputMeterOn = 4003,
    inUp = 5000,
    inUpLit = 5001,
    inDown = 5010,
    inDownLit = 5011,
    outUp = 5100,
    outUpLit = 5101,
    outDown = 5110,
    outDownLit = 5111,
};

/** The glyphs of the font bitmap, in order. */
constexpr const char* fontGlyphs = " 0123456789:.-+/";
/** Frames of each animated figure. */
constexpr int figureFrames = 45;

/** The picture of a bitmap; empty for an unknown identifier. */
Platform::PixelImage paint(int id);
} // namespace ResonautBitmaps

} // namespace Tessera
