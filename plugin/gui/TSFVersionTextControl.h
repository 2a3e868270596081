#pragma once

#include "gui/TSFTextControl.h"

namespace Tessera
{

/** A fixed text (such as the version) drawn like a read-out; it can be hidden. */
class TSFVersionTextControl : public TSFTextControl
{
public:
    TSFVersionTextControl(const CRect& size, int tag, TSFBitmapPtr background, unsigned options,
                          std::string text);

    void setText(std::string text);
    const std::string& getText() const { return text; }
    void setHidden(bool state);
    void draw(TSFDrawContext& context) override;
    bool onMouseDown(const CMouseEvent&) override { return false; }

protected:
    std::string shownText() const override { return text; }

private:
    std::string text;
    bool hidden = false;
};

} // namespace Tessera
