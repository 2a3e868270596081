/*
 * Shows a popup menu as a drawn picture in an X11 modal window and returns the id of the chosen
 * entry. track flattens the entry tree into rows, sizes the window from them, draws the picture
 * and loops on the window's events, redrawing when the highlighted row changes. Submenus get no
 * window of their own: their entries follow the header as indented rows. The rows point into the
 * caller's entries, which must stay unchanged until track returns.
 */
#include "platform/gui/PopupMenu.h"

#include "platform/gui/Canvas.h"
#include "platform/gui/detail/X11ModalWindow.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace Tessera::Platform
{
namespace
{

constexpr int rowHeight = 20;
constexpr int separatorHeight = 7;
/** A menu left open this long without any event is closed as dismissed. */
constexpr int menuIdleLimitMs = 120000;

struct Row
{
    const PopupMenuEntry* entry;
    int depth;
    int top;
    int height;
    bool separator() const { return entry->label == "-"; }
    // Id 0 is the answer for a dismissed menu, so an entry carrying it cannot be chosen. Neither
    // can a header, whose children are already visible below it.
    bool choosable() const
    {
        return !separator() && !entry->disabled && entry->children.empty() && entry->id != 0;
    }
};

// top runs on through the recursion, so children take the places directly below their header.
// Starting at 4, a command, a separator and a command get the tops 4, 24 and 31, and top ends at
// 51.
void flatten(const std::vector<PopupMenuEntry>& entries, int depth, std::vector<Row>& rows,
             int& top)
{
    for (const PopupMenuEntry& e : entries)
    {
        const int h = e.label == "-" ? separatorHeight : rowHeight;
        rows.push_back({&e, depth, top, h});
        top += h;
        if (!e.children.empty())
            flatten(e.children, depth + 1, rows, top);
    }
}

void draw(PixelImage& image, const std::vector<Row>& rows, int highlighted)
{
    auto canvas = Canvas::create(image);
    const int w = image.width();
    canvas->fillRect({0, 0, w, image.height()}, Paint::solid(0xFF23262B));
    canvas->strokeRoundedRect({0, 0, w, image.height()}, 0, 0xFF5A6270, 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const Row& r = rows[i];
        if (r.separator())
        {
            // Half of the separator's 7 pixels puts the line in the middle of its row.
            canvas->line(6, r.top + 3.5, w - 6, r.top + 3.5, 0xFF4A505A, 1);
            continue;
        }
        if (int(i) == highlighted)
            canvas->fillRect({2, r.top, w - 4, r.height}, Paint::solid(0xFF2F7FC1));
        const std::uint32_t colour = r.entry->disabled ? 0xFF7C828C : 0xFFE8ECF1;
        if (r.entry->checked)
            canvas->text("\u2713", {6, r.top, 14, r.height}, colour, 12, Canvas::Align::left, true);
        // The left 22 pixels are kept for the check mark, and each level moves the label 14
        // further: depth 2 starts at 50.
        canvas->text(r.entry->label, {22 + 14 * r.depth, r.top, w - 30, r.height}, colour, 12,
                     Canvas::Align::left, !r.entry->children.empty());
    }
}

// A row includes its top and excludes its bottom, so neighbours never share a pixel. The result is
// -1 beside the rows and in the margins above and below them.
int rowAt(const std::vector<Row>& rows, int x, int y, int w)
{
    if (x < 0 || x >= w)
        return -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (y >= rows[i].top && y < rows[i].top + rows[i].height)
            return int(i);
    return -1;
}

} // namespace

int PopupMenu::track(const std::vector<PopupMenuEntry>& entries, int screenX, int screenY)
{
    std::vector<Row> rows;
    int height = 4;
    flatten(entries, 0, rows, height);
    height += 4;
    // A single command has top 4 and becomes 6, in a window 4 + 20 + 4 = 28 pixels high.
    for (Row& r : rows)
        r.top += 2;
    if (rows.empty())
        return 0;
    std::size_t longest = 0;
    int deepest = 0;
    for (const Row& r : rows)
    {
        longest = std::max(longest, r.entry->label.size());
        deepest = std::max(deepest, r.depth);
    }
    // Allows 8 pixels for each byte of the longest label: 20 bytes with one submenu level give 160
    // + 40 + 14 = 214. Very short or long labels end at 120 or 600.
    const int width = std::clamp(int(longest) * 8 + 40 + 14 * deepest, 120, 600);

    // One pixel off the point, so that the release of the opening click is not a choice.
    detail::X11ModalWindow window(screenX + 1, screenY + 1, width, height, "popup menu");
    if (!window.ok())
        return 0;
    PixelImage image(width, height);
    int highlighted = -1;
    draw(image, rows, highlighted);
    window.show(image);

    bool pressedInside = false;
    XEvent e;
    while (window.nextEvent(e, menuIdleLimitMs))
    {
        switch (e.type)
        {
        case Expose:
            window.show(image);
            break;
        case MotionNotify:
        {
            const int row = rowAt(rows, e.xmotion.x, e.xmotion.y, width);
            // Only choosable rows are ever highlighted, which is why Return can use the
            // highlighted row without testing it again.
            const int now = row >= 0 && rows[std::size_t(row)].choosable() ? row : -1;
            if (now != highlighted)
            {
                highlighted = now;
                draw(image, rows, highlighted);
                window.show(image);
            }
            break;
        }
        case ButtonPress:
            if (rowAt(rows, e.xbutton.x, e.xbutton.y, width) < 0)
                return 0; // a click outside dismisses the menu
            pressedInside = true;
            break;
        case ButtonRelease:
        {
            // A release counts after a press on a row, or on the row the pointer has moved to, so
            // press, drag and release works too. Without either, a release is ignored and the menu
            // stays open.
            const int row = rowAt(rows, e.xbutton.x, e.xbutton.y, width);
            if (row >= 0 && rows[std::size_t(row)].choosable() &&
                (pressedInside || highlighted == row))
                return rows[std::size_t(row)].entry->id;
            break;
        }
        case KeyPress:
        {
            const KeySym key = XLookupKeysym(&e.xkey, 0);
            if (key == XK_Escape)
                return 0;
            if ((key == XK_Return || key == XK_KP_Enter) && highlighted >= 0)
                return rows[std::size_t(highlighted)].entry->id;
            break;
        }
        default:
            break;
        }
    }
    return 0;
}

} // namespace Tessera::Platform
