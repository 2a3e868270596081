/*
 * Supplies the pictures, the editor and the fixture helpers that let interface tests run without a
 * window. Pictures are painted in memory by number, and the editor replaces dialogs and clock with
 * ones a test controls. A test sets the build callback, opens through openAndDraw, sends pointer
 * events and compares images with changedArea.
 */
#include "gui/testing/GuiTestEditor.h"

#include "params/TSFParameterBase.h"
#include "shell/TSFVstPreset.h"

#include <algorithm>

namespace Tessera::testing
{

Platform::PixelImage paintTestBitmap(int id)
{
    using Platform::Paint;
    switch (id)
    {
    case 1:
        return Platform::PixelImage(200, 100, 0xFF808080);
    case 2:
        return Platform::PixelImage(10, 10, 0xFFFF0000);
    case 3:
    {
        Platform::PixelImage strip(20, 30);
        auto c = Platform::Canvas::create(strip);
        c->fillRect({0, 0, 20, 10}, Paint::solid(0xFF0000FF));
        c->fillRect({0, 10, 20, 10}, Paint::solid(0xFF00FF00));
        c->fillRect({0, 20, 20, 10}, Paint::solid(0xFFFFFFFF));
        return strip;
    }
    case 4:
    {
        Platform::PixelImage font(10, 7);
        auto c = Platform::Canvas::create(font);
        c->fillRect({0, 0, 5, 7}, Paint::solid(0xFFFFFF00));
        c->fillRect({5, 0, 5, 7}, Paint::solid(0xFF00FFFF));
        return font;
    }
    case 5:
    {
        Platform::PixelImage button(40, 20);
        auto c = Platform::Canvas::create(button);
        c->fillRect({0, 0, 40, 10}, Paint::solid(0xFF000000));
        c->fillRect({0, 10, 40, 10}, Paint::solid(0xFFFFFFFF));
        return button;
    }
    case 6:
        return Platform::PixelImage(200, 10, 0xFFFF0000);
    case 7:
        return Platform::PixelImage(200, 10, 0xFF202020);
    default:
        // An unknown number yields a default-constructed image.
        return {};
    }
}

GuiTestEditor::GuiTestEditor(TSFAudioEffectX* effect) : TSFVstEditor(effect, 1, &paintTestBitmap)
{
    // The editor's public member refers to the same object, so a test can set answers and read
    // records there.
    setDialogs(dialogs);
    // The clock reads clockMs at the time of the call, so time stands still until a test changes
    // it.
    setClock([this] { return clockMs; });
}

void GuiTestEditor::buildViews()
{
    // Counted even when no callback is set.
    ++builds;
    if (build)
        build(*this);
}

bool GuiTestEditor::showSupportMenu(CPoint)
{
    if (!supportMenuAllowed)
        return false;
    ++supportMenus;
    return true;
}

void GuiFixture::SetUp()
{
    ShellTestFixture::SetUp();
    // The base set-up has to run before this, as the editor is constructed over its effect.
    editor = new GuiTestEditor(effect.get());
    effect->attachEditor(editor);
}

void GuiFixture::openAndDraw()
{
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_TRUE(editor->openOffscreen());
    editor->idle();
}

void GuiFixture::pointer(Platform::PointerEvent::Kind kind, int x, int y, unsigned state,
                         unsigned long time, int button)
{
    Platform::PointerEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.state = state;
    e.time = time;
    e.button = button;
    // Needs an open editor, because the frame pointer is null before opening and after closing.
    editor->getFrame()->dispatchPointer(e);
}

TSFParameterBase* GuiFixture::parameter(int index) const
{
    return effect->getCurrentPreset()->getParameter(index);
}

CRect changedArea(const Platform::PixelImage& a, const Platform::PixelImage& b)
{
    // These start values lie outside the image the other way round, so the first differing pixel
    // sets all four, and right stays -1 when none differs.
    int left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y))
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // Right and bottom are exclusive: a single difference at (3, 4) gives {3, 4, 4, 5}.
    return right < 0 ? CRect{} : CRect{left, top, right + 1, bottom + 1};
}

} // namespace Tessera::testing
