/*
 * Draws the small pictures for tool buttons and snap modes in code, so that no image files are
 * loaded here. The constructor makes each icon, fills it with the paper colour and draws on top.
 * Tool icons come from shrunken cursor pictures or, where the table holds null, from a shape drawn
 * by button index; snap icons are line drawings chosen by index. The order of the table and of the
 * switch cases is therefore the order of the icon arrays.
 */
#include "shell/gui/resource_win.h"

#include <cmath>

#include "foundation/numeric.h"
#include "platform/device_context.h"
#include "platform/gui/tool_cursors.h"
#include "shell/tool_buttons.h"

namespace vorn {

TFormResource* FormResource = nullptr;

namespace {

constexpr TBpp32 kPaper = 0xFFF4F4F4u, kInk = 0xFF202020u, kAccent = 0xFF3060C0u;
constexpr int kSnapIconSize = 18;

// The tool cursor that pictures each button; null where the button draws
// its shape itself (the shape fills).
const char* const kButtonCursors[TFormResource::kToolIconCount] = {
    "BRUSH",  "ERASER",        "BRUSHDIS",      "STAMP",      nullptr,     nullptr,          nullptr,
    nullptr,  nullptr,         "PATH",          "BUCKET",     "GRADATION", "MOVE",           "ROT",
    "SELECT", "SELECTELLIPSE", "SELECTPOLYGON", "SELECTROPE", "SELECTWAND", "SELECTRANGE",   "SPOIT",
    "RULER",  "MOVESELECT",    "LAYERACTIVE",   "ZOOMIN",     "ZOOMOUT"};

// A cursor picture shrunk into the icon: each icon pixel takes the darkest
// opaque pixel of its block, so the cursors' one-pixel lines stay whole.
void DrawCursorIcon(const char* name, CImageView& icon)
{
    TToolCursorPicture picture;
    // Without a picture the icon stays plain paper.
    if (!DrawToolCursor(name, picture)) return;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            // Each block ends where the next one begins, so no cursor pixel is skipped or used
            // twice, even when the sizes do not divide evenly.
            const int x0 = x * kToolCursorSize / icon.width, x1 = (x + 1) * kToolCursorSize / icon.width;
            const int y0 = y * kToolCursorSize / icon.height, y1 = (y + 1) * kToolCursorSize / icon.height;
            bool ink = false;
            for (int sy = y0; sy < y1 && !ink; ++sy) {
                for (int sx = x0; sx < x1 && !ink; ++sx) {
                    const TBpp32 p = picture.pixels[static_cast<size_t>(sy) * kToolCursorSize + sx];
                    // A pixel counts as ink when it is at least half opaque and its lowest colour
                    // byte is in the dark half; the other colour bytes are not looked at.
                    ink = (p >> 24) >= 0x80 && (p & 0xFF) < 0x80;
                }
            }
            if (ink) icon.SetPixel(x, y, kInk);
        }
    }
}

// The shape-fill buttons: a filled shape in ink.
void DrawFillIcon(int button, CImageView& icon, CMemoryDC& dc)
{
    switch (button) {
    case 4: icon.FillRect(5, 5, 14, 12, kInk); break;
    case 5:
        for (int y = 4; y < 18; ++y) {
            for (int x = 4; x < 20; ++x) {
                // An ellipse around (12, 11), the middle of the 24 x 22 icon, with radii 8 and 7.
                // The 0.5 tests pixel centres: (4, 11) gives about 0.88 and is filled, (4, 4)
                // gives about 1.74 and is not.
                const double dx = (x + 0.5 - 12) / 8, dy = (y + 0.5 - 11) / 7;
                if (dx * dx + dy * dy <= 1) icon.SetPixel(x, y, kInk);
            }
        }
        break;
    case 6:
        for (int y = 4; y < 18; ++y) {
            // A triangle with its tip at the top: row 4 has half 0 and is 1 pixel wide, row 17 has
            // half 13 * 8 / 14 = 7 and is 15 wide.
            const int half = (y - 4) * 8 / 14;
            icon.FillRect(12 - half, y, 2 * half + 1, 1, kInk);
        }
        break;
    case 7:
        dc.PenLine(4, 17, 20, 4, kInk);
        // The second line, one pixel lower, thickens the stroke.
        dc.PenLine(4, 18, 20, 5, kInk);
        break;
    case 8:
        icon.FillRect(4, 4, 16, 14, kInk);
        // Paper over the middle leaves a frame 3 pixels thick on every side.
        icon.FillRect(7, 7, 10, 8, kPaper);
        break;
    default: break;
    }
}

// The snap mode icons, each a small line drawing on paper.
void DrawSnapIcon(int index, CMemoryDC& dc)
{
    const int s = kSnapIconSize;
    switch (index) {
    case 0:
    case 6:  // off
        dc.PenEllipse(3, 3, s - 3, s - 3, kInk);
        dc.PenLine(4, s - 4, s - 4, 4, kInk);
        break;
    case 1:  // parallel
        // With s = 18 the three lines start at x 2, 6 and 10 on row 16 and end at x 8, 12 and 16
        // on row 2, so they share one slant.
        for (int d = -4; d <= 4; d += 4) dc.PenLine(2 + d + 4, s - 2, s - 2 + d - 4, 2, kAccent);
        break;
    case 2:  // rows
        for (int y = 4; y < s; y += 5) dc.PenLine(2, y, s - 2, y, kAccent);
        break;
    case 3:  // columns
        for (int x = 4; x < s; x += 5) dc.PenLine(x, 2, x, s - 2, kAccent);
        break;
    case 4:  // radial
        for (int a = 0; a < 8; ++a) {
            const double t = a * kPi / 4;
            // The cast cuts towards zero, which keeps opposite rays equally long: 7 * cos 45° is
            // about 4.95 and gives 4, its opposite gives -4.
            dc.PenLine(s / 2, s / 2, s / 2 + static_cast<int>(7 * std::cos(t)), s / 2 + static_cast<int>(7 * std::sin(t)),
                       kAccent);
        }
        break;
    case 5:  // concentric
        dc.PenEllipse(2, 2, s - 2, s - 2, kAccent);
        dc.PenEllipse(6, 6, s - 6, s - 6, kAccent);
        break;
    case 7:  // grid
        for (int v = 3; v < s; v += 5) {
            dc.PenLine(v, 1, v, s - 1, kAccent);
            dc.PenLine(1, v, s - 1, v, kAccent);
        }
        break;
    case 8:
    case 9:  // rulers: cm and the denser mm
        dc.PenLine(1, s - 4, s - 1, s - 4, kInk);
        // Ticks rise from the base line at y 14: for index 8 every 5 pixels up to y 5, for index 9
        // every 2 pixels up to y 9 only.
        for (int x = 2; x < s - 1; x += index == 8 ? 5 : 2) dc.PenLine(x, s - 4, x, index == 8 ? 5 : 9, kAccent);
        break;
    default: break;
    }
}

}  // namespace

TFormResource::TFormResource()
{
    Name = "FormResource";
    for (int i = 0; i < kToolIconCount; ++i) {
        CImageView& icon = toolIcons[i];
        static_cast<void>(icon.Create(kToolButtonWidth, kToolButtonHeight));
        icon.Fill(kPaper);
        // The device context draws straight into the icon's own pixels, so the icon must be
        // created before it.
        CMemoryDC dc(icon.GetPixelAddress(0, 0), icon.width, icon.height, icon.stride);
        // The null entries are 4 to 8, the same indexes DrawFillIcon has cases for; moving a
        // button means changing both.
        if (kButtonCursors[i]) DrawCursorIcon(kButtonCursors[i], icon);
        else DrawFillIcon(i, icon, dc);
    }
    for (int i = 0; i < kSnapIconCount; ++i) {
        CImageView& icon = snapIcons[i];
        static_cast<void>(icon.Create(kSnapIconSize, kSnapIconSize));
        icon.Fill(kPaper);
        CMemoryDC dc(icon.GetPixelAddress(0, 0), icon.width, icon.height, icon.stride);
        DrawSnapIcon(i, dc);
    }
}

}  // namespace vorn
