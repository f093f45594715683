/*
 * Carries out the commands that change the whole canvas: turning, resizing, resampling and
 * changing the resolution. Each command checks its arguments first, then records an undo step, and
 * only then changes the document, because the undo step needs the state from before the change.
 * Sizes typed by the user pass through CanvasSide, which keeps them within the canvas limits, and
 * IsEnlargement and EnlargementQuestion serve the question about a larger canvas.
 */
#include "shell/canvas_commands.h"

#include <cmath>

#include "document/manga_core.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "document/undo_records.h"
#include "foundation/image_transform.h"
#include "foundation/numeric.h"
#include "foundation/text_convert.h"
#include "shell/number_text.h"
#include "shell/ui_text.h"

namespace vorn {

namespace {

constexpr uint8_t kEnlargeQuestionText = 85;
constexpr int kAnchorCells = 9;

// What each Edit > rotate item records and does.
struct TTurnEntry {
    const char* label;
    int8_t undoCode;
    TTurnOp engineOp;
};
// Indexed directly by the turn code, so the order of the entries is the meaning of the codes.
constexpr TTurnEntry kTurns[kTurnCommandCount] = {
    {"Rotate (Right)", kTransformRotateRight, kTurnRight},
    {"Rotate (Left)", kTransformRotateLeft, kTurnLeft},
    {"Rotate (Mirror)", kTransformMirror, kTurnMirror},
    {"Rotate (Upside Down)", kTransformUpsideDown, kTurnUpsideDown},
    {"Rotate (180deg)", kTransformRotate180, kTurnHalf},
};

// A canvas side from a size field's pixels: clamped in double first, so a
// typed 1e12 or a NaN never reaches the integer conversion, then whole.
int CanvasSide(double pixels, double (*toWhole)(double))
{
    // NaN needs its own test because every comparison with it is false; it would pass both limits
    // and reach the cast.
    if (std::isnan(pixels) || pixels < kMinCanvasSide) return kMinCanvasSide;
    if (pixels > kMaxCanvasSide) return kMaxCanvasSide;
    return static_cast<int>(toWhole(pixels));
}

double Truncate(double v) { return std::trunc(v); }

}  // namespace

bool IsValidResolution(int dpi) { return dpi >= kMinResolution && dpi <= kMaxResolution; }

bool TurnDocument(CMangaEngine& document, CMangaUndo& undo, int turnCode, const TProgressProc& progress)
{
    // Checked before anything else, since the code is used as an index into kTurns and a bad one
    // must leave no undo step.
    if (turnCode < 0 || turnCode >= kTurnCommandCount) return false;
    const TTurnEntry& t = kTurns[turnCode];
    undo.PushCanvasTransform(t.undoCode, t.label);
    if (!document.RotateCanvas(t.engineOp, progress)) return false;
    document.modified = true;
    return true;
}

void RequestedCanvasSize(double valueX, double valueY, int& width, int& height)
{
    width = CanvasSide(valueX, RoundHalfAway);
    height = CanvasSide(valueY, RoundHalfAway);
}

// Applies the same limits as RequestedCanvasSize but drops the fraction, so 1000.9 within the
// limits becomes 1000.
void TruncatedCanvasSize(double valueX, double valueY, int& width, int& height)
{
    width = CanvasSide(valueX, Truncate);
    height = CanvasSide(valueY, Truncate);
}

bool IsEnlargement(const CMangaEngine& document, int width, int height)
{
    // Widened before multiplying, as 50000 x 50000 is 2,500,000,000 and overflows a 32-bit int.
    // Only the area counts: going from 200 x 100 to 100 x 200 is no enlargement.
    return int64_t{document.width} * document.height < int64_t{width} * height;
}

std::string EnlargementQuestion(int width, int height)
{
    return std::string(GetUIText(kEnlargeQuestionText)) + "\n\n" + IntToString(width) + " px * " +
           IntToString(height) + " px";
}

bool ResizeDocument(CMangaEngine& document, CMangaUndo& undo, int width, int height, int anchor,
                    const TProgressProc& progress)
{
    if (anchor < 0 || anchor >= kAnchorCells) return false;
    // An unchanged size returns before the undo push, so the history gets no step that does
    // nothing.
    if (width == document.width && height == document.height) return false;
    undo.PushDocument(document, progress, "Image (Resize)");
    const bool done = document.ResizeCanvasAnchored(width, height, anchor, progress);
    document.modified = true;
    return done;
}

bool ResampleDocument(CMangaEngine& document, CMangaUndo& undo, int width, int height, int dpi,
                      const TProgressProc& progress)
{
    if (!IsValidResolution(dpi)) return false;
    // The same size is refused even when dpi differs; a change of resolution alone goes through
    // ChangeResolution.
    if (width == document.width && height == document.height) return false;
    undo.PushDocument(document, progress, "Image (Resolution)");
    const bool done = document.ScaleImage(width, height, progress);
    if (done) document.dpi = dpi;  // a refused scaling leaves the document whole
    document.modified = true;
    return done;
}

bool ChangeResolution(CMangaEngine& document, CMangaUndo& undo, int dpi)
{
    if (!IsValidResolution(dpi) || dpi == document.dpi) return false;
    // Must come before the assignment below, which overwrites the old resolution that the undo
    // step records. No pixels are saved, just the two numbers.
    undo.PushResolution(document.dpi, dpi, "Image (dpi)");
    document.dpi = dpi;
    document.RefreshHalftones();
    document.modified = true;
    return true;
}

bool ParseResolution(const std::string& text, int& dpi)
{
    // Parsed into a local so that the caller's dpi is written only once the value has passed both
    // tests.
    int32_t value = 0;
    if (!ParseWholeNumber(text, value) || !IsValidResolution(value)) return false;
    dpi = value;
    return true;
}

}  // namespace vorn
