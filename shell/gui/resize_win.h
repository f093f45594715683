#pragma once
#include <cstdint>
#include <memory>

#include "foundation/image32.h"
#include "shell/gui/canvas_size_form.h"

namespace vorn {

class CImageView;
class TPaintBox;

// Edit > image size: the new canvas size and the anchor cell the content
// keeps its place at, with a preview of where the new canvas will lie.
class TFormResize2 : public TFormCanvasSize {
public:
    static constexpr int kAnchorSide = 60;
    static constexpr int kPreviewWidth = 125, kPreviewHeight = 137;
    static constexpr int kCentreAnchor = 4;

    TFormResize2();
    ~TFormResize2() override;

    TLabel* LabelDatums;
    TPaintBox* PaintBox;   // the anchor box
    TPaintBox* PaintBox2;  // the preview

    std::unique_ptr<CImageView> AnchorImage;
    CImage32 Picture;  // the document at preview scale
    std::unique_ptr<CImageView> PreviewImage;
    double ScaleX = 1.0, ScaleY = 1.0;  // preview pixels per document pixel
    int32_t Anchor = kCentreAnchor;     // 0..8, row by row from the top-left

    // Shows the document's size and renders its picture for the preview.
    void Prepare(CMangaEngine& document);
    // Renders the picture of the current document.
    void PreparePreview();
    // Paints the anchor box and the preview.
    void DrawPreview();
    // A click in the anchor box picks the cell under it.
    void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

protected:
    void SizeChanged() override { DrawPreview(); }
};

extern TFormResize2* FormResize2;

// Edit > image size on the active document: the dialog, the enlargement
// question, then one undo step "Image (Resize)" unless nothing changes.
void ShowImageResize();

}  // namespace vorn
