#pragma once
#include <cstdint>
#include <string>

#include "brush/manga_control.h"
#include "foundation/image_view.h"
#include "view/multi_track_bar.h"
#include "view/tool_state.h"

namespace vorn {

// The bars of the brush control, by number.
enum TBrushControlBar : int32_t { kBarSize = 0, kBarMinimum = 1, kBarOpacity = 2 };

// The brush the brush-control bars edit for a tool: the current brush for
// the brush, the eraser and stamp brushes for theirs, null (keep the one
// edited before) for any other tool.
CBrushInfo* BrushForTool(CMangaControl& control, const TMangaToolState& tool);

// The status text of a bar: "<caption>: 10.0 [pixel]", with " / 0.42 [mm]"
// when a document's resolution is known (dpi above 0); the minimum and
// opacity in whole percent. `caption` is the bar's UI text.
std::string BrushControlStatusText(int32_t bar, const CBrushInfo& brush, double dpi, const std::string& caption);

// The brush control's picture: a 64 x 64 preview of the brush at the
// document's zoom, three icons and three bars (size 0..100 without an upper
// clamp, minimum width and opacity 0..1). It edits the tool settings'
// stroke brush directly: a press writes the pressed bar's value at once, a
// move the dragged bar's, the size always within 0.25..500.
class CMangaBrushControlView {
public:
    static constexpr int32_t kPreviewSize = 64;

    CImageView view;
    CImageView preview;
    CMultiTrackBar bars[3];
    bool dragging = false;
    int32_t lastX = -1, lastY = -1;

    CMangaBrushControlView();

    // The icons (15 x 15, not owned, may be null) and the tool settings; the
    // bars take their places and the stroke brush's values.
    void Setup(const CImage32* sizeIcon, const CImage32* minimumIcon, const CImage32* opacityIcon,
               CMangaControl* control);
    void Resize(int32_t width, int32_t height) { static_cast<void>(view.Create(width, height)); }  // 0 x 0 without memory
    // The stroke brush, or null.
    CBrushInfo* Brush() const { return control_ ? control_->stroke.GetBrushInfo() : nullptr; }
    // The bars take the brush's size, minimum and opacity.
    void SyncBars();
    // The whole picture into `view` at the zoom.
    void Draw(double zoom);
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp();
    // The bar being dragged, or -1.
    int32_t DraggedBar() const;

private:
    // The dragged bars' values into the brush, the size within 0.25..500.
    void StoreDragged();

    const CImage32* icons_[3] = {};
    CMangaControl* control_ = nullptr;
};

}  // namespace vorn
