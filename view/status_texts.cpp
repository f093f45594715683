// The controller's one-line status texts: position and tool hints, the
// layer pick, box, ruler, colour and move readings.
#include <cmath>

#include "brush/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "foundation/numeric.h"
#include "foundation/text_convert.h"
#include "foundation/ui_text_id.h"
#include "foundation/units.h"
#include "vector/vector_kind.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/tool_state.h"

namespace vorn {

namespace {

constexpr double kHundredthsCmPerInch = 254;

// The cast cuts toward zero: 12.9 reads 12 and -0.5 reads 0.
std::string I(double v) { return IntToString(static_cast<int32_t>(v)); }

// Leaves out the top byte: 0xFF102030 reads 16, 32, 48.
std::string Rgb(TBpp32 c)
{
    return IntToString((c >> 16) & 0xFF) + ", " + IntToString((c >> 8) & 0xFF) + ", " + IntToString(c & 0xFF);
}

}  // namespace

// Starts with the snapped pointer position and appends hints for the tool, the view's angle and
// the active layer. The two checks at the end replace the whole line instead. Without a tool state
// the previous text stays.
void CMangaEvent::ShowToolHint()
{
    if (!toolState) return;
    const TMangaToolState& t = *toolState;
    std::string text = GetUIText(kTextPosition) + " ( " + I(snapPointerImageX) + ", " + I(snapPointerImageY) + " )";
    if (t.category == kToolSelect) text += " : " + GetUIText(kTextSelectKeys);
    if (view && view->info.angle != 0) text += " : " + GetUIText(kTextRotationReset);
    const CMangaLayer* layer = ActiveLayer();
    // On a vector layer the hints depend on its current object; the branches further down are
    // skipped even when no object is current.
    if (layer && layer->kind == kLayerVector) {
        const CMangaVector* obj = layer->objects.Get(layer->objects.GetCurrentIndex());
        if (obj) {
            const bool vertices = obj->prop.HasVertices();
            const int8_t kind = obj->prop.kind;
            if (t.IsObjectVertex() && vertices) text += " : " + GetUIText(kTextVertexHint);
            if (t.IsObjectAddVertex() && vertices) text += " : " + GetUIText(kTextAddVertex);
            if (t.IsObjectDeleteVertex() && vertices) text += " : " + GetUIText(kTextDeleteVertex);
            if (t.IsObjectPick() && (kind == kVectorStroke || kind == kVectorLine))
                text += " : " + GetUIText(kTextDeform);
            if (t.IsObjectWidth() && kind == kVectorStroke) text += " : " + GetUIText(kTextWidthHint);
        }
    } else if (sizeDragActive) {
        text += " : " + GetUIText(kTextSizeReset);
    } else if (t.IsMove()) {
        text += " : " + GetUIText(kTextMoveHint);
    } else if (t.Is(kToolBrush, 0)) {
        text += " : " + GetUIText(kTextBrushHint);
    } else if (t.Is(kToolBrush, 2)) {
        text += " : " + GetUIText(kTextStampHint);
    }
    if (t.category == kToolObject && IsViewRotated()) text = GetUIText(kTextObjectRotated);
    // Tested last, so the locked-layer message wins over the rotated-view one when both apply.
    if (layer && layer->prop.locked && t.EditsLayer()) text = GetUIText(kTextLayerLocked);
    statusText = text;
}

// Lists the names of the layers under the pointer while the layer pick is held; in other modes the
// status text is left alone.
void CMangaEvent::ShowLayerPickHint()
{
    if (heldMode != kHeldLayerPick) return;
    std::vector<int> indices;
    CMangaEngine* doc = Document();
    // Rounded down: beside the canvas, if only by a fraction of a pixel, no layer is under it.
    const int x = static_cast<int>(std::floor(pointerImageX)), y = static_cast<int>(std::floor(pointerImageY));
    if (doc) doc->GetLayersAt(x, y, indices);
    if (indices.empty()) {
        statusText = GetUIText(kTextLayerPick) + " [ ]";
        return;
    }
    std::string text = GetUIText(kTextLayerPick) + " ";
    // doc cannot be null here: without a document the list stays empty and the method has already
    // returned.
    for (int i : indices) text += "[" + doc->GetLayer(i)->prop.name + "] ";
    statusText = text;
}

// Describes the drag from the snapped press to the snapped pointer. With the fill or select tool's
// aspect or centre option on, it shows just the size those options give; otherwise it shows both
// corners and the size.
void CMangaEvent::ShowRangeStatus()
{
    bool square = false, centre = false;
    if (toolState && control && toolState->category == kToolFill) {
        square = control->fillAspect != 0;
        centre = control->fillCenter != 0;
    } else if (toolState && control && toolState->category == kToolSelect) {
        square = control->selectAspect != 0;
        centre = control->selectCenter != 0;
    }
    if (square || centre) {
        double dx = snapPointerImageX - snapPressImageX, dy = snapPointerImageY - snapPressImageY;
        if (square) {
            // The larger magnitude wins; a tie gives dx the magnitude of dy.
            const double mx = std::fabs(dx), my = std::fabs(dy);
            // A drag of 30 by -50 takes the else branch and becomes 50 by -50; the signs drop out
            // in the text below.
            if (mx > my) dy = dy > 0 ? mx : -mx;
            else dx = dx > 0 ? my : -my;
        }
        if (centre) {
            // The press point is the centre, so the drag spans half the size: 30 by 20 reads 60 by
            // 40.
            dx *= 2;
            dy *= 2;
        }
        statusText = GetUIText(kTextSize) + " ( " + IntToString(std::abs(static_cast<int32_t>(dx))) + ", " +
                     IntToString(std::abs(static_cast<int32_t>(dy))) + " )";
        return;
    }
    // Subtracts first and cuts afterwards: 0.6 to 3.4 is 2.8, shown as 2.
    const int32_t w = std::abs(static_cast<int32_t>(snapPointerImageX - snapPressImageX));
    const int32_t h = std::abs(static_cast<int32_t>(snapPointerImageY - snapPressImageY));
    statusText = GetUIText(kTextRange) + " ( " + I(snapPressImageX) + ", " + I(snapPressImageY) + " ) - ( " +
                 I(snapPointerImageX) + ", " + I(snapPointerImageY) + " )  " + GetUIText(kTextSize) + " ( " +
                 IntToString(w) + ", " + IntToString(h) + " )";
}

// Cuts both ends to whole pixels before measuring, so that the length and angle belong to the
// coordinates shown.
void CMangaEvent::ShowRulerStatus()
{
    const int32_t a = static_cast<int32_t>(snapPressImageX), b = static_cast<int32_t>(snapPressImageY);
    const int32_t c = static_cast<int32_t>(snapPointerImageX), d = static_cast<int32_t>(snapPointerImageY);
    std::string text = GetUIText(kTextRulerRange) + " ( " + IntToString(a) + ", " + IntToString(b) + " ) - ( " +
                       IntToString(c) + ", " + IntToString(d) + " )";
    const double length = Hypot(a - c, b - d);
    const CMangaEngine* doc = Document();
    // Zero also stands for no document, and makes the distance read 0 cm instead of dividing by
    // zero.
    const int dpi = doc ? doc->dpi : 0;
    // Counted in whole hundredths of a centimetre per inch: 2.54 has no exact
    // binary form, and a length of whole hundredths (7.5 inches at 72 dpi,
    // 19.05 cm) cut after a multiplication by it read a hundredth short.
    const double cm = dpi ? std::trunc(length * kHundredthsCmPerInch / dpi) / 100 : 0;
    text += "  " + GetUIText(kTextDistance) + " ( " + I(length) + " pixel / " + DoubleToString(cm) + " cm )";
    double turn = 0;
    if (c != a) turn = std::atan2(d - b, c - a);
    else if (d > b) turn = kPi / 2;
    else if (d < b) turn = -kPi / 2;
    // Image y grows downwards, so the sign is flipped to count angles counter-clockwise, and a
    // negative result gains a full turn: from (0, 0) to (10, 10) the turn is 45 degrees and the
    // angle about 315.
    double angle = -turn;
    if (angle < 0) angle += 2 * kPi;
    text += "  " + GetUIText(kTextAngle) + " ( " + I(angle * 360 / (2 * kPi)) + " " + GetUIText(kTextDegrees) + " )";
    statusText = text;
}

// Shows the combined colour under the pointer, then the active layer's own value there, read in
// layer coordinates: with an offset of 20, canvas column 50 is layer column 30.
void CMangaEvent::ShowColorStatus()
{
    CMangaEngine* doc = Document();
    if (!doc) return;
    // Rounded down as the eyedropper's press: beside the canvas there is no pixel.
    const int32_t x = static_cast<int32_t>(std::floor(pointerImageX));
    const int32_t y = static_cast<int32_t>(std::floor(pointerImageY));
    std::string text = GetUIText(kTextCombined) + " ( " + Rgb(doc->GetColorAt(x, y)) + " )   ";
    const CMangaLayer* layer = ActiveLayer();
    if (layer) {
        const int32_t lx = x - layer->prop.ofsx, ly = y - layer->prop.ofsy;
        switch (layer->kind) {
        case kLayer32: {
            const TBpp32 p = layer->image32.GetPixel(lx, ly);
            text += GetUIText(kTextLayer32) + " ( " + Rgb(p) + " / " + IntToString(p >> 24) + " )";
            break;
        }
        case kLayer8: {
            const int v = layer->image8.GetPixel(lx, ly);
            text += GetUIText(kTextLayer8) + " ( " + IntToString(v) + " )";
            break;
        }
        case kLayer1: {
            const int v = layer->image1.GetPixel(lx, ly);
            text += GetUIText(kTextLayer1) + (v ? " ( 1 )" : " ( 0 )");
            break;
        }
        // Other kinds, such as vector layers, add no reading, and the combined colour stands
        // alone.
        default: break;
        }
    }
    statusText = text;
}

// Tries four sources in turn, each overwriting the one before: the selection drag, the view's
// transform, the pending layer move, then the pending move of the selected part. When none applies
// the previous text stays.
void CMangaEvent::ShowMoveStatus()
{
    bool any = false;
    double dx = 0, dy = 0;
    if (selectionDrag) {
        dx = pointerImageX - pressImageX;
        dy = pointerImageY - pressImageY;
        any = true;
    }
    if (view && view->transforming) {
        dx = view->transformX;
        dy = view->transformY;
        any = true;
    }
    const CMangaLayer* layer = ActiveLayer();
    if (moveLayerPending && layer) {
        dx = layer->prop.moveX;
        dy = layer->prop.moveY;
        any = true;
    }
    if (layer && layer->kind != kLayerVector && moveSelectedPending && view) {
        dx = view->moveX;
        dy = view->moveY;
        any = true;
    }
    if (!any) return;
    // Rounds to the nearest whole pixel with halves going up: 2.5 reads 3 and -2.5 reads -2.
    statusText = GetUIText(kTextMoveOffset) + " ( " + IntToString(static_cast<int32_t>(std::floor(dx + 0.5))) + ", " +
                 IntToString(static_cast<int32_t>(std::floor(dy + 0.5))) + " )";
}

}  // namespace vorn
