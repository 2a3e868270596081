/*
 * Runs a one-line text editor drawn into an X11 modal window. run works on a copy of the text,
 * turns key presses into edits and redraws the whole picture after each one. The caller's string
 * is written only on Enter, so every other way out, including the idle limit, leaves it as it was.
 */
#include "platform/gui/TextEntryWindow.h"

#include "platform/gui/Canvas.h"
#include "platform/gui/detail/X11ModalWindow.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace Tessera::Platform
{
namespace
{

constexpr int charWidth = 8;
constexpr int fieldHeight = 20;
constexpr int entryIdleLimitMs = 120000;

// Text is added and removed only at its end, so the caret has no position of its own. While
// everything is selected, the highlight is shown in place of the caret.
void draw(PixelImage& image, const std::string& text, bool allSelected)
{
    auto canvas = Canvas::create(image);
    const int w = image.width(), h = image.height();
    canvas->fillRect({0, 0, w, h}, Paint::solid(0xFFF4F6F8));
    canvas->strokeRoundedRect({0, 0, w, h}, 0, 0xFF2F7FC1, 1);
    if (allSelected && !text.empty())
        canvas->fillRect({3, 3, std::min(w - 6, int(text.size()) * 7 + 4), h - 6},
                         Paint::solid(0xFF9CC6EC));
    canvas->text(text, {4, 0, w - 8, h}, 0xFF101214, 12, Canvas::Align::left, false);
    if (!allSelected)
    {
        // Counts 7 pixels for each character: three characters put the caret at 5 + 21 = 26. The
        // limit keeps it inside the field when the text is longer.
        const int caret = std::min(w - 4, 5 + int(text.size()) * 7);
        canvas->line(caret + 0.5, 4, caret + 0.5, h - 4, 0xFF101214, 1);
    }
}

} // namespace

bool TextEntryWindow::run(std::string& text, int columns, int maxLength, int screenX, int screenY)
{
    const int w = columns * charWidth + 10, h = fieldHeight;
    detail::X11ModalWindow window(screenX - w / 2, screenY - h / 2, w, h, "value entry");
    if (!window.ok())
        return false;
    // A negative maxLength would turn into a huge count as size_t, so it becomes 0. With a limit
    // of 5, "12.3456" starts as "12.34".
    std::string edited = text.substr(0, std::size_t(std::max(0, maxLength)));
    bool allSelected = true; // like a dialog's edit field on opening: typing replaces
    PixelImage image(w, h);
    draw(image, edited, allSelected);
    window.show(image);

    XEvent e;
    while (window.nextEvent(e, entryIdleLimitMs))
    {
        switch (e.type)
        {
        case Expose:
            window.show(image);
            break;
        case FocusOut:
            // Focus leaving for another window cancels; the notices about the window under
            // the pointer and about grabs do not.
            if (e.xfocus.mode == NotifyNormal && e.xfocus.detail != NotifyPointer &&
                e.xfocus.detail != NotifyInferior)
                return false;
            break;
        case ButtonPress:
            // Positions are relative to the window, so a press to the left of it or above it has
            // negative coordinates.
            if (e.xbutton.x < 0 || e.xbutton.y < 0 || e.xbutton.x >= w || e.xbutton.y >= h)
                return false;
            allSelected = false;
            break;
        case KeyPress:
        {
            char buffer[8] = {};
            KeySym key = 0;
            // XLookupString does not terminate the buffer; n tells how many bytes are valid.
            const int n = XLookupString(&e.xkey, buffer, sizeof buffer, &key, nullptr);
            if (key == XK_Escape)
                return false;
            if (key == XK_Return || key == XK_KP_Enter)
            {
                text = edited;
                return true;
            }
            if (key == XK_BackSpace)
            {
                // With everything selected, Backspace empties the field.
                if (allSelected)
                    edited.clear();
                else if (!edited.empty())
                    edited.pop_back();
                allSelected = false;
            }
            else if (n == 1 && buffer[0] >= 0x20 && buffer[0] < 0x7F)
            {
                // Only printable ASCII gets here; other keys leave the switch without a redraw.
                // Clearing comes before the length test so that a full field can be replaced: with
                // a limit of 3 and "123" selected, typing 7 gives "7".
                if (allSelected)
                    edited.clear();
                allSelected = false;
                if (int(edited.size()) < maxLength)
                    edited += buffer[0];
            }
            else
                break;
            draw(image, edited, allSelected);
            window.show(image);
            break;
        }
        default:
            break;
        }
    }
    return false;
}

} // namespace Tessera::Platform
