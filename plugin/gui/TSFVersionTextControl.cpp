/*
 * Reuses the read-out's drawing for a text set by the caller, which the base draw fetches through
 * shownText. Both setters mark the control dirty so that the change is drawn.
 */
#include "gui/TSFVersionTextControl.h"

#include "gui/TSFDrawContext.h"

namespace Tessera
{

TSFVersionTextControl::TSFVersionTextControl(const CRect& size, int tag, TSFBitmapPtr background,
                                             unsigned options, std::string text)
    : TSFTextControl(size, tag, std::move(background), options), text(std::move(text))
{
}

void TSFVersionTextControl::setText(std::string newText)
{
    text = std::move(newText);
    setDirty();
}

void TSFVersionTextControl::setHidden(bool state)
{
    hidden = state;
    setDirty();
}

void TSFVersionTextControl::draw(TSFDrawContext& context)
{
    drawBackground(context);
    // While hidden, the background drawn above still covers the old text.
    if (!hidden)
        TSFTextControl::draw(context);
}

} // namespace Tessera
