#pragma once

#include "gui/TSFVstEditor.h"
#include "gui/testing/FakeEditorDialogs.h"
#include "platform/gui/Canvas.h"
#include "shell/testing/ShellTestFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tessera::testing
{

/** Pictures of the test editor: 1 a 200 x 100 grey panel, 2 an opaque red 10 x 10
    handle, 3 a strip of three 20 x 10 frames in blue, green and white, 4 a font of the
    glyphs "01" (5 x 7 each, side by side: 0 yellow, 1 cyan), 5 a 40 x 20 button (off
    black, on white), 6 and 7 200 x 10 meter images (red on, dark off). */
Platform::PixelImage paintTestBitmap(int id);

/** An editor over the shell's test effect whose views a test adds through `build`. */
class GuiTestEditor : public TSFVstEditor
{
public:
    explicit GuiTestEditor(TSFAudioEffectX* effect);

    std::function<void(GuiTestEditor&)> build;
    int builds = 0;
    bool supportMenuAllowed = false;
    int supportMenus = 0;
    unsigned long clockMs = 1000;
    std::shared_ptr<FakeEditorDialogs> dialogs = std::make_shared<FakeEditorDialogs>();

    void buildViews() override;
    bool showSupportMenu(CPoint where) override;
};

/** The test effect with a GuiTestEditor attached. */
class GuiFixture : public ShellTestFixture
{
protected:
    void SetUp() override;

    /** Opens offscreen and draws once. */
    void openAndDraw();
    /** One pointer event in editor coordinates (time in ms). */
    void pointer(Platform::PointerEvent::Kind kind, int x, int y, unsigned state,
                 unsigned long time = 5000, int button = 1);
    const Platform::PixelImage& image() const { return editor->getFrame()->getImage(); }
    TSFParameterBase* parameter(int index) const;

    GuiTestEditor* editor = nullptr; // owned by the effect
};

/** The bounding box of the pixels that differ (empty when none). */
CRect changedArea(const Platform::PixelImage& a, const Platform::PixelImage& b);

} // namespace Tessera::testing
