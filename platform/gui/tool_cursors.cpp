/*
 * Draws the tool cursors from tables of simple shapes and maps tool names and input codes to
 * screen cursor indices. Each row of the cursor table joins a pointing piece, which also sets the
 * hot spot, with an optional emblem and badge. Rendering first collects all the ink in a one-bit
 * mask, then turns the mask into black pixels with a white outline. The same rows serve the name
 * lookups, the drawing of a single cursor and the loading of the whole set, so a new row reaches
 * all of them. Codes go through a separate table, indexed by position.
 */
#include "platform/gui/tool_cursors.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/gui/cursors.h"
#include "platform/math_constants.h"

namespace vorn {

namespace {

constexpr int kSize = kToolCursorSize;
// Black ink with a white rim stays visible on dark and light canvases alike; pixels that are
// neither stay 0.
constexpr uint32_t kInk = 0xFF000000u;
constexpr uint32_t kOutline = 0xFFFFFFFFu;

struct TPt {
    int x, y;
};

// The ink of one picture; everything drawn outside it is dropped.
class CInkMask {
public:
    // Shapes may run over the border without checks of their own, since each pixel they draw comes
    // through here. The array is indexed row first.
    void Set(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < kSize && y < kSize) ink_[y][x] = true;
    }
    // Outside the grid there is no ink, so Render can ask for the neighbours of border pixels.
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < kSize && y < kSize && ink_[y][x]; }

    void Line(int x0, int y0, int x1, int y1)
    {
        // One step per pixel of the longer axis leaves no gaps. From (20,25) to (30,21) there are
        // 10 steps, and step 5 sets (25,23). When both ends are the same point, steps is 0 and t
        // stays 0, which avoids dividing by zero and sets that one pixel.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const double t = steps ? static_cast<double>(i) / steps : 0.0;
            Set(static_cast<int>(std::lround(x0 + t * (x1 - x0))), static_cast<int>(std::lround(y0 + t * (y1 - y0))));
        }
    }
    // A line two pixels wide.
    void ThickLine(int x0, int y0, int x1, int y1)
    {
        Line(x0, y0, x1, y1);
        // The second copy lies one pixel to the right, so this thickens steep and diagonal lines;
        // a horizontal one would only grow longer by a pixel.
        Line(x0 + 1, y0, x1 + 1, y1);
    }
    // An elliptic arc between two angles in degrees, clockwise from the right.
    void Arc(double cx, double cy, double rx, double ry, int from = 0, int to = 360)
    {
        // Steps of a quarter degree: at the radii used here, up to 10, neighbouring steps are far
        // less than a pixel apart, so the curve has no holes. Angles run clockwise because y grows
        // downwards.
        for (int step = from * 4; step <= to * 4; ++step) {
            const double a = step * kPi / 720.0;
            Set(static_cast<int>(std::lround(cx + rx * std::cos(a))), static_cast<int>(std::lround(cy + ry * std::sin(a))));
        }
    }
    void Disc(int cx, int cy, int r)
    {
        for (int y = -r; y <= r; ++y) {
            for (int x = -r; x <= r; ++x) {
                // The extra r rounds the disc out to whole pixels. With r = 1 the limit is 2,
                // which gives a full 3 by 3 square; with r = 2 it is 6, which gives a 5 by 5
                // square without its corners.
                if (x * x + y * y <= r * r + r) Set(cx + x, cy + y);
            }
        }
    }
    void Rect(int x0, int y0, int x1, int y1)
    {
        Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    // Both corners are included: 19,19 to 24,24 fills 6 by 6 pixels.
    void FillRect(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y <= y1; ++y) Line(x0, y, x1, y);
    }
    // A rectangle outline of two-pixel dashes.
    void DashedRect(int x0, int y0, int x1, int y1)
    {
        for (int x = x0; x <= x1; ++x) {
            if ((x - x0) % 4 < 2) Set(x, y0), Set(x, y1);
        }
        for (int y = y0; y <= y1; ++y) {
            if ((y - y0) % 4 < 2) Set(x0, y), Set(x1, y);
        }
    }
    void Polygon(std::initializer_list<TPt> points)
    {
        // Starting from the last point draws the closing edge first. The list must hold at least
        // one point.
        const TPt* prev = points.end() - 1;
        for (const TPt& p : points) {
            Line(prev->x, prev->y, p.x, p.y);
            prev = &p;
        }
    }
    // Fills by the even-odd rule at pixel centres, then draws the edges.
    void FillPolygon(std::initializer_list<TPt> points)
    {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                bool inside = false;
                const TPt* prev = points.end() - 1;
                for (const TPt& p : points) {
                    // An edge counts only if its ends lie on different sides of the row, so
                    // horizontal edges drop out and the division below never has a zero divisor.
                    // For the kPointer shape at row 10, the edges cross at x = 1 and about x =
                    // 10.7: pixel 0 lies left of both and flips twice, so it is outside, while
                    // pixels 1 to 10 flip once and are inside.
                    if ((p.y > y) != (prev->y > y) &&
                        x < prev->x + static_cast<double>(y - prev->y) * (p.x - prev->x) / (p.y - prev->y)) {
                        inside = !inside;
                    }
                    prev = &p;
                }
                if (inside) Set(x, y);
            }
        }
        Polygon(points);
    }
    // Four arms from `inner` to `outer` pixels off the centre, and the centre.
    void Crosshair(int cx, int cy, int inner, int outer)
    {
        // The pixels nearer than `inner` stay free, so the centre dot stands apart from the arms.
        Line(cx, cy - outer, cx, cy - inner), Line(cx, cy + inner, cx, cy + outer);
        Line(cx - outer, cy, cx - inner, cy), Line(cx + inner, cy, cx + outer, cy);
        Set(cx, cy);
    }
    // A brush tip: a circle round a centre dot.
    void Ring(int cx, int cy, int r)
    {
        Arc(cx, cy, r, r);
        Set(cx, cy);
    }
    void FourArrows(int cx, int cy, int arm)
    {
        Arrow(cx, cy, cx, cy - arm), Arrow(cx, cy, cx, cy + arm);
        Arrow(cx, cy, cx - arm, cy), Arrow(cx, cy, cx + arm, cy);
    }
    // A line with an arrow head at its second end.
    void Arrow(int x0, int y0, int x1, int y1)
    {
        Line(x0, y0, x1, y1);
        // The signs give the direction of the line. The head is three bars across it, widening
        // away from the tip: an arrow ending at (27,15) from the left gets bars 3, 5 and 7 pixels
        // high at x = 26, 25 and 24. This shape holds for horizontal and vertical arrows, the ones
        // drawn here.
        const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
        for (int i = 1; i <= 3; ++i) {
            Line(x1 - dx * i - dy * i, y1 - dy * i - dx * i, x1 - dx * i + dy * i, y1 - dy * i + dx * i);
        }
    }

private:
    // Ink is only ever added, so pieces can overlap and the order in which they are drawn does not
    // change the picture.
    bool ink_[kSize][kSize] = {};
};

// The pieces a picture is built from. The first piece of a picture places
// the hot spot; the others are emblems in the lower right.
enum TPiece {
    // Pointing pieces.
    kFullCross,   // the whole picture is a crosshair
    kSmallCross,  // a crosshair in the upper left, room for an emblem
    kBrushRing,   // the brush tip around the hot spot
    kSmallRing,   // a small brush tip in the upper left
    kPointer,     // an arrow pointing to the upper left
    kPen,         // a pen nib pointing to the lower left
    kMagnifier,
    kDropper,
    kMoveArrows,
    kRotateArrow,
    kLeftRight,
    kUpDown,
    // Emblems.
    kEraser,
    kMarquee,
    kColourRange,
    kBucket,
    kWand,
    // Unlike the emblems placed in the lower right, both lens signs are drawn around (11,11), the
    // centre of the kMagnifier ring, and belong with that piece.
    kLensPlus,
    kLensMinus,
    kRuler,
    kStamp,
    kTarget,
    // Runs across the kBrushRing circle, through its centre at (15,15).
    kSlash,
    kSmallMove,
    kGradient,
    kNode,
    kStraightLine,
    kLayers,
    kLasso,
    kPolygonShape,
    kEllipseShape,
    kNodeSquare,
    kWidth,
};

using TDrawPiece = void (*)(CInkMask&);

// The pieces that point: crosshairs, brush rings, the arrow, the tools
// whose tip is the hot spot and the move and turn arrows; each places the
// hot spot of its picture.
struct TPointingPiece {
    TPiece piece;
    // The hot spot is kept by hand in step with the drawing: kPen has 1, 30 because its nib starts
    // at that point. Move both together, or clicks land beside the visible tip.
    int hotX, hotY;
    TDrawPiece draw;
};

// The lambdas capture nothing, which lets them convert to the plain function pointer TDrawPiece.
// Tips sit at least one pixel inside the left and top edges, so that the white outline fits around
// them.
const TPointingPiece kPointingPieces[] = {
    {kFullCross, 15, 15, [](CInkMask& m) { m.Crosshair(15, 15, 3, 12); }},
    {kSmallCross, 7, 7, [](CInkMask& m) { m.Crosshair(7, 7, 2, 6); }},
    {kBrushRing, 15, 15, [](CInkMask& m) { m.Ring(15, 15, 8); }},
    {kSmallRing, 7, 7, [](CInkMask& m) { m.Ring(7, 7, 5); }},
    {kPointer, 1, 1,
     [](CInkMask& m) { m.FillPolygon({{1, 1}, {1, 20}, {6, 15}, {10, 23}, {13, 22}, {9, 14}, {15, 14}}); }},
    {kPen, 1, 30,
     [](CInkMask& m) {
         m.Polygon({{1, 30}, {4, 20}, {12, 12}, {20, 20}, {11, 27}});
         m.Line(1, 30, 8, 23);
         m.Disc(9, 22, 1);
         m.ThickLine(12, 12, 17, 7), m.Line(20, 20, 25, 15), m.Line(17, 7, 25, 15);
     }},
    {kMagnifier, 11, 11,
     [](CInkMask& m) {
         m.Arc(11, 11, 8, 8);
         m.ThickLine(17, 17, 27, 27), m.Line(17, 18, 27, 28);
     }},
    {kDropper, 1, 30,
     [](CInkMask& m) {
         m.Line(1, 30, 11, 20);
         m.ThickLine(11, 20, 20, 11), m.Line(11, 19, 20, 10);
         m.Line(16, 9, 22, 15);
         m.Disc(24, 7, 4);
     }},
    {kMoveArrows, 15, 15, [](CInkMask& m) { m.FourArrows(15, 15, 12); }},
    {kRotateArrow, 15, 15,
     [](CInkMask& m) {
         // Runs from (22,22) at the lower right through the bottom, the left and the top to
         // (25,12), leaving a gap of 60 degrees on the right.
         m.Arc(15, 15, 10, 10, 45, 345);
         m.Line(24, 10, 24, 4), m.Line(24, 10, 18, 10);  // the head at the arc's end
         m.Set(15, 15);
     }},
    {kLeftRight, 15, 15,
     [](CInkMask& m) {
         m.Arrow(15, 15, 3, 15), m.Arrow(15, 15, 27, 15);
         m.Line(15, 12, 15, 18);
     }},
    {kUpDown, 15, 15,
     [](CInkMask& m) {
         m.Arrow(15, 15, 15, 3), m.Arrow(15, 15, 15, 27);
         m.Line(12, 15, 18, 15);
     }},
};

// The emblems beside the hot spot that tell which tool a pointer stands for.
struct TEmblem {
    TPiece piece;
    TDrawPiece draw;
};

const TEmblem kEmblems[] = {
    {kEraser,
     [](CInkMask& m) {
         m.Polygon({{15, 25}, {23, 17}, {30, 24}, {22, 30}});
         m.FillPolygon({{19, 21}, {23, 17}, {30, 24}, {26, 28}});
     }},
    {kMarquee, [](CInkMask& m) { m.DashedRect(16, 18, 29, 28); }},
    {kColourRange,
     [](CInkMask& m) {
         m.FillRect(16, 16, 23, 23);
         m.Rect(20, 20, 29, 29);
     }},
    {kBucket,
     [](CInkMask& m) {
         m.Polygon({{15, 22}, {21, 16}, {28, 23}, {22, 29}});
         // 180 to 360 degrees is the upper half of the circle, as y grows downwards; it forms the
         // handle.
         m.Arc(21, 19, 4, 4, 180, 360);
         m.Line(29, 23, 29, 29);
     }},
    {kWand,
     [](CInkMask& m) {
         m.ThickLine(15, 29, 24, 20);
         m.Line(27, 13, 27, 21), m.Line(23, 17, 31, 17);
         m.Set(25, 15), m.Set(29, 15), m.Set(25, 19), m.Set(29, 19);
     }},
    {kLensPlus, [](CInkMask& m) { m.Line(7, 11, 15, 11), m.Line(11, 7, 11, 15); }},
    {kLensMinus, [](CInkMask& m) { m.Line(7, 11, 15, 11); }},
    {kRuler,
     [](CInkMask& m) {
         m.Rect(14, 22, 30, 28);
         // The step of 3 switches between odd and even x, so the ticks at 17, 20, 23 and 26
         // alternate between long and short.
         for (int x = 17; x <= 28; x += 3) m.Line(x, 22, x, x % 2 ? 25 : 24);
     }},
    {kStamp,
     [](CInkMask& m) {
         m.Disc(23, 17, 2);
         m.FillRect(22, 19, 24, 22);
         m.FillRect(17, 23, 29, 26);
         m.Line(16, 29, 30, 29);
     }},
    {kTarget,
     [](CInkMask& m) {
         m.Ring(23, 23, 6);
         m.Crosshair(23, 23, 4, 8);
     }},
    {kSlash, [](CInkMask& m) { m.ThickLine(9, 21, 21, 9); }},
    {kSmallMove, [](CInkMask& m) { m.FourArrows(23, 23, 7); }},
    {kGradient,
     [](CInkMask& m) {
         m.Rect(14, 21, 30, 29);
         // Denser towards the right.
         for (int y = 22; y <= 28; ++y) {
             for (int x = 15; x <= 29; ++x) {
                 // The left side is a density level from 0 to 3 and the right side a diagonal
                 // pattern of period 4. Columns 15 to 18 have level 0 and ink one pixel in four;
                 // columns 27 to 29 have level 3 and are solid.
                 if ((x - 15) * 4 / 15 >= (x + y) % 4) m.Set(x, y);
             }
         }
     }},
    {kNode,
     [](CInkMask& m) {
         m.Rect(20, 20, 25, 25);
         m.Line(14, 28, 20, 25), m.Line(25, 20, 31, 17);
     }},
    {kStraightLine,
     [](CInkMask& m) {
         m.Line(16, 29, 29, 16);
         m.Disc(16, 29, 1), m.Disc(29, 16, 1);
     }},
    {kLayers,
     [](CInkMask& m) {
         m.Polygon({{15, 27}, {22, 23}, {30, 27}, {22, 31}});
         m.FillPolygon({{15, 21}, {22, 17}, {30, 21}, {22, 25}});
     }},
    {kLasso,
     [](CInkMask& m) {
         m.Arc(22, 20, 8, 5);
         m.Line(17, 24, 15, 28), m.Line(15, 28, 18, 30);
     }},
    {kPolygonShape, [](CInkMask& m) { m.Polygon({{15, 28}, {18, 17}, {27, 15}, {30, 25}, {22, 30}}); }},
    {kEllipseShape, [](CInkMask& m) { m.Arc(22, 23, 8, 6); }},
    {kNodeSquare, [](CInkMask& m) { m.FillRect(19, 19, 24, 24); }},
    {kWidth, [](CInkMask& m) { m.Line(20, 25, 30, 21), m.Line(20, 27, 30, 31); }},
};

// Null means that the piece is an emblem. Otherwise the result points into the static table and
// stays valid.
const TPointingPiece* FindPointingPiece(TPiece piece)
{
    for (const TPointingPiece& p : kPointingPieces) {
        if (p.piece == piece) return &p;
    }
    return nullptr;
}

void DrawPiece(CInkMask& m, TPiece piece)
{
    if (const TPointingPiece* p = FindPointingPiece(piece)) {
        p->draw(m);
        return;
    }
    // A new piece needs an entry in one of the two tables; without one it draws nothing, and no
    // error is reported.
    for (const TEmblem& e : kEmblems) {
        if (e.piece == piece) e.draw(m);
    }
}

// Small marks in the upper right: "+" adds, "-" removes, "2" is the second
// form of a cursor.
void DrawBadge(CInkMask& m, const char* badge)
{
    static const char* const kGlyphs[][5] = {
        {"..#..", "..#..", "#####", "..#..", "..#.."},
        {".....", ".....", "#####", ".....", "....."},
        {"####.", "....#", ".###.", "#....", "#####"},
    };
    const int count = static_cast<int>(std::strlen(badge));
    for (int i = 0; i < count; ++i) {
        // Any character other than "+" and "-" gets the glyph "2". An empty badge never enters the
        // loop.
        const char* const* glyph = kGlyphs[badge[i] == '+' ? 0 : badge[i] == '-' ? 1 : 2];
        // Marks are aligned to the right, 5 pixels wide with one blank column between them. A
        // single mark starts at kSize - 7; for "+2" the "+" starts at kSize - 13 and the "2" at
        // kSize - 7. Drawing from row 1 leaves row 0 for the outline.
        const int left = kSize - 1 - 6 * (count - i);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                if (glyph[y][x] == '#') m.Set(left + x, 1 + y);
            }
        }
    }
}

// The recipe for one cursor. SELECTPLUS, for example, is a small crosshair with its hot spot at 7,
// 7, a dashed rectangle as emblem and a "+" in the upper right.
struct TToolCursor {
    // The screen cursor index under which the image is registered; kCursorOfKind refers to these
    // numbers, so changing one means changing both tables.
    int index;
    const char* name;
    TPiece pointing;
    TPiece emblem;  // the pointing piece again when there is none
    const char* badge;
};

const TToolCursor kToolCursors[] = {
    {5, "BRUSH", kBrushRing, kBrushRing, ""},
    {6, "ERASER", kSmallCross, kEraser, ""},
    {8, "SELECT", kSmallCross, kMarquee, ""},
    {9, "SELECTPLUS", kSmallCross, kMarquee, "+"},
    {10, "SELECTMINUS", kSmallCross, kMarquee, "-"},
    {11, "BUCKET", kSmallCross, kBucket, ""},
    {12, "SELECTWAND", kSmallCross, kWand, ""},
    {13, "SELECTWANDPLUS", kSmallCross, kWand, "+"},
    {14, "SELECTWANDMINUS", kSmallCross, kWand, "-"},
    {15, "ZOOMIN", kMagnifier, kLensPlus, ""},
    {16, "ZOOMOUT", kMagnifier, kLensMinus, ""},
    {17, "SPOIT", kDropper, kDropper, ""},
    {18, "RULER", kSmallCross, kRuler, ""},
    {19, "STAMP", kSmallCross, kStamp, ""},
    {20, "STAMPGET", kSmallCross, kTarget, ""},
    {21, "SELECTRANGE", kSmallCross, kColourRange, ""},
    {22, "SELECTRANGEPLUS", kSmallCross, kColourRange, "+"},
    {23, "SELECTRANGEMINUS", kSmallCross, kColourRange, "-"},
    {24, "BRUSHDIS", kBrushRing, kSlash, ""},
    {25, "SELECTMOVE", kPointer, kSmallMove, ""},
    {26, "BRUSHRULER", kSmallRing, kRuler, ""},
    {27, "GRADATION", kSmallCross, kGradient, ""},
    {28, "BRUSHV", kSmallRing, kNode, ""},
    {29, "MYCROSS", kFullCross, kFullCross, ""},
    {30, "BRUSHSTR", kSmallRing, kStraightLine, ""},
    {31, "MOVESELECT", kPointer, kMarquee, ""},
    {32, "MOVESELECTCOPY", kPointer, kMarquee, "+"},
    {33, "LAYERACTIVE", kPointer, kLayers, ""},
    {34, "SELECTROPE", kSmallCross, kLasso, ""},
    {35, "SELECTROPEPLUS", kSmallCross, kLasso, "+"},
    {36, "SELECTROPEMINUS", kSmallCross, kLasso, "-"},
    {37, "SELECTPOLYGON", kSmallCross, kPolygonShape, ""},
    {38, "SELECTPOLYGONPLUS", kSmallCross, kPolygonShape, "+"},
    {39, "SELECTPOLYGONMINUS", kSmallCross, kPolygonShape, "-"},
    {40, "SELECTELLIPSE", kSmallCross, kEllipseShape, ""},
    {41, "SELECTELLIPSEPLUS", kSmallCross, kEllipseShape, "+"},
    {42, "SELECTELLIPSEMINUS", kSmallCross, kEllipseShape, "-"},
    {43, "PATH", kPen, kPen, ""},
    {44, "PATHMOVE", kPointer, kNodeSquare, ""},
    {45, "PATHPLUS", kPen, kPen, "+"},
    {46, "PATHMINUS", kPen, kPen, "-"},
    {47, "PATHWIDTH", kPen, kWidth, ""},
    {48, "PATH2", kPen, kPen, "2"},
    {49, "PATHMOVE2", kPointer, kNodeSquare, "2"},
    {50, "PATHPLUS2", kPen, kPen, "+2"},
    {51, "PATHMINUS2", kPen, kPen, "-2"},
    {52, "MOVE", kMoveArrows, kMoveArrows, ""},
    {53, "ROT", kRotateArrow, kRotateArrow, ""},
    {54, "PATHLR", kLeftRight, kLeftRight, ""},
    {55, "PATHUD", kUpDown, kUpDown, ""},
};

// Screen cursor of each cursor code 0..56 of the input controller.
const int kCursorOfKind[] = {
    crDefault, 5,  crSizeAll, crHandPoint, 53, crDefault, 15, 16, 29, crDefault, 6,  crDefault,
    8,         9,  10,        12,          13, 14,        11, 17, 18, crNo,      19, 20,
    21,        22, 23,        24,          25, 26,        27, 28, 30, 31,        32, 33,
    crHourGlass, 34, 35, 36,  37,          38, 39,        40, 41, 42, 43,        44, 45,
    46,        47, 48,        49,          50, 51,        54, 55,
};
// The position in the table is the code, so an entry left out or added would shift all codes after
// it; this check catches a changed length, though not swapped entries.
static_assert(sizeof(kCursorOfKind) / sizeof(kCursorOfKind[0]) == 57, "one cursor per code 0..56");

void Render(const TToolCursor& cursor, TToolCursorPicture& picture)
{
    CInkMask ink;
    DrawPiece(ink, cursor.pointing);
    if (cursor.emblem != cursor.pointing) DrawPiece(ink, cursor.emblem);
    DrawBadge(ink, cursor.badge);

    // Clears whatever an earlier cursor left in the picture, since LoadToolCursors passes the same
    // one each time.
    picture.pixels.assign(static_cast<size_t>(kSize) * kSize, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // A pixel without ink turns white if any of its eight neighbours has ink. This needs
            // the finished mask: outlining piece by piece could lay white over the ink of another
            // piece.
            bool nearInk = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) nearInk = nearInk || ink.At(x + dx, y + dy);
            }
            picture.pixels[static_cast<size_t>(y) * kSize + x] = ink.At(x, y) ? kInk : nearInk ? kOutline : 0;
        }
    }
    // Each row of kToolCursors names a piece from kPointingPieces here, so the hot spot is always
    // set anew; a row with an emblem in that place would keep the previous hot spot.
    if (const TPointingPiece* p = FindPointingPiece(cursor.pointing)) {
        picture.hotX = p->hotX;
        picture.hotY = p->hotY;
    }
}

}  // namespace

const std::vector<TNamedCursor>& NamedToolCursors()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The order is that of kToolCursors.
    static const std::vector<TNamedCursor> list = [] {
        std::vector<TNamedCursor> names;
        for (const TToolCursor& c : kToolCursors) names.push_back({c.index, c.name});
        return names;
    }();
    return list;
}

int ToolCursorIndex(const std::string& name)
{
    // The match is exact, including case; an unknown name gives the default cursor.
    for (const TToolCursor& c : kToolCursors) {
        if (name == c.name) return c.index;
    }
    return crDefault;
}

bool DrawToolCursor(const std::string& name, TToolCursorPicture& picture)
{
    for (const TToolCursor& c : kToolCursors) {
        if (name == c.name) {
            Render(c, picture);
            return true;
        }
    }
    // For an unknown name the picture is left as the caller passed it.
    return false;
}

void LoadToolCursors()
{
    TToolCursorPicture picture;
    for (const TToolCursor& c : kToolCursors) {
        Render(c, picture);
        // The pixel pointer is good only during this call: the next pass overwrites the buffer,
        // and it is freed when the function returns.
        SetScreenCursorImage(c.index, picture.pixels.data(), kSize, kSize, picture.hotX, picture.hotY);
    }
}

int CursorIndexOfKind(int code)
{
    const int count = static_cast<int>(sizeof(kCursorOfKind) / sizeof(kCursorOfKind[0]));
    // Codes outside the table, such as -1 or 57, give the default cursor rather than a read past
    // its ends.
    return code >= 0 && code < count ? kCursorOfKind[code] : crDefault;
}

}  // namespace vorn
