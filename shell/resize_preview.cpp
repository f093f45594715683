/*
 * Does the hit testing and drawing for choosing a canvas size and its anchor. Anchors are numbered
 * column plus three times row, and AnchorCellAt and DrawAnchorBox share that numbering.
 * RenderResizePicture makes the reduced picture and its two scales, which DrawResizePreview then
 * needs to place the new canvas's frame over it.
 */
#include "shell/resize_preview.h"

#include <algorithm>

#include "document/manga_engine.h"
#include "foundation/image_view.h"
#include "foundation/rect.h"
#include "view/manga_view.h"

namespace vorn {

namespace {

constexpr int kAnchorColumns = 3;
constexpr TBpp32 kAnchorGround = 0xFFFFFFFFu;
constexpr TBpp32 kPreviewGround = 0xFF808080u;
constexpr TBpp32 kFrameColour = 0xFFFF0000u;
constexpr int kAnchorOpacity = 128;
constexpr int kFrameOpacity = 255;

}  // namespace

int AnchorCellAt(int x, int y, int boxSide)
{
    // At least 1, so a box narrower than three pixels does not cause a division by zero.
    const int cell = std::max(boxSide / kAnchorColumns, 1);
    auto index = [cell](int v) { return std::clamp(v / cell, 0, kAnchorColumns - 1); };
    // In a box of side 90 the cells are 30 wide: (95, 40) gives column 3 held to 2 and row 1, so
    // cell 5.
    return index(x) + index(y) * kAnchorColumns;
}

void DrawAnchorBox(CImage32& box, int anchor)
{
    box.Fill(kAnchorGround);
    const int cell = box.width / kAnchorColumns;
    // Undoes the numbering: anchor 5 is column 2, row 1. The width sets the cell size both ways,
    // so the box is taken as square.
    DrawRectOutline32(box, anchor % kAnchorColumns * cell, anchor / kAnchorColumns * cell, cell, cell, kFrameColour,
                      kAnchorOpacity);
}

bool RenderResizePicture(CMangaEngine& document, int boxWidth, int boxHeight, CImage32& picture, double& scaleX,
                         double& scaleY)
{
    NRECT fit;
    FitAspect(boxWidth, boxHeight, document.width, document.height, fit);
    // A very long or flat document can shrink to 0 pixels on one side.
    const int w = std::max(fit.width, 1), h = std::max(fit.height, 1);
    if (!picture.Create(w, h)) return false;
    // Taken from the final whole-pixel size, so the two scales can differ slightly and each
    // matches its own axis.
    scaleX = static_cast<double>(w) / document.width;
    scaleY = static_cast<double>(h) / document.height;
    RenderDocumentImage(document, picture);
    return true;
}

void DrawResizePreview(CImage32& preview, const CImage32& picture, const CMangaEngine& document, double scaleX,
                       double scaleY, int width, int height, int anchor)
{
    preview.Fill(kPreviewGround);
    const int x0 = preview.width / 2 - picture.width / 2, y0 = preview.height / 2 - picture.height / 2;
    CopyImage32At(preview, x0, y0, picture);
    int ox = 0, oy = 0;
    document.GetAnchorOrigin(width, height, anchor, ox, oy);
    // The origin is in document pixels, so it is scaled before the picture's corner is added: -100
    // at scale 0.1 with the corner at 30 gives 20. Drawn last, the frame lies over the picture.
    DrawRectOutline32(preview, static_cast<int>(ox * scaleX + x0), static_cast<int>(oy * scaleY + y0),
                      static_cast<int>(width * scaleX), static_cast<int>(height * scaleY), kFrameColour,
                      kFrameOpacity);
}

}  // namespace vorn
