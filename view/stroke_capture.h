#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "brush/manga_brush.h"
#include "brush/stroke_point.h"
#include "foundation/rect.h"

namespace vorn {

class CBrushInfo;
class CDeviceContext;
class CEditContext;
class CMangaControl;
class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaView;
class CStrokeAnalyzer;
class CTablet;
struct TMangaToolState;

// What a stroke reads of the controller that feeds it, as the controller
// hands it over with each event: the objects bound to the controller (not
// owned; null until bound), the document and active layer with the
// controller's verdicts on them, and the press under way.
struct TStrokeContext {
    CDeviceContext* window = nullptr;  // the window of the event
    CEditContext* edits = nullptr;     // the editing commands' context
    CMangaView* view = nullptr;
    const TMangaToolState* tools = nullptr;
    CMangaControl* control = nullptr;  // the tool settings with the stroke
    const CTablet* tablet = nullptr;
    CMangaUndo* undo = nullptr;
    CStrokeAnalyzer* analyzer = nullptr;
    CMangaEngine* document = nullptr;
    CMangaLayer* layer = nullptr;  // the active layer
    int layerIndex = -1;
    bool layerEditable = false;  // the active layer is visible and unlocked
    bool brushUsable = false;    // the tool's brush can paint on it
    bool penInRange = false;
    bool buttonDown = false;
    double pressImageX = 0, pressImageY = 0;  // the press point, image pixels
    uint32_t pressTime = 0;                   // tick of the press
    bool eraseKeyHeld = false;                // the key that makes any brush erase
};

struct TVectorStrokePoint {
    double x = 0, y = 0, pressure = 0;
};

// The brush stroke of one input controller: mouse and pen samples become one
// stroke, each newly completed piece is painted at once into the active
// layer and shown, and the finished stroke is committed as one undo step
// through the commands' stroke road (a vector layer's stroke becomes an
// object). It reads only the context each call brings.
class CStrokeCapture {
public:
    static constexpr double kDefaultVectorSpacing = 3.5;

    CStrokeCapture() = default;
    CStrokeCapture(const CStrokeCapture&) = delete;
    CStrokeCapture& operator=(const CStrokeCapture&) = delete;

    CMangaBrush brush;
    bool stroking = false;
    bool refused = false;  // memory for the stroke's pre-edit copy ran out: nothing until the release
    int8_t brushMode = kRenderNone;
    double penX = 0, penY = 0;
    double penPrevX = 0, penPrevY = 0;
    double lastStrokeX = 0, lastStrokeY = 0;
    std::vector<TVectorStrokePoint> vectorStroke;
    double vectorStrokeSpacing = kDefaultVectorSpacing;

    // A mouse sample at a window point: the right button erases.
    void AddMousePoint(const TStrokeContext& context, int button, double x, double y);
    // A mouse move while the brush is pressed: slow samples at low zoom are
    // averaged with the last ones first. True while a stroke runs.
    bool FollowMouse(const TStrokeContext& context, int button, double x, double y);
    // A pen packet at a window point; the pen lifted ends the stroke.
    uint32_t TabletPoint(const TStrokeContext& context, double x, double y);
    // The button went down at a window point: when the pen made it, the
    // pen's press sample, read before the button was down, begins the
    // stroke there.
    void TakePenPress(const TStrokeContext& context, double x, double y);
    // The Shift+click line from the last stroke point to the press point.
    void DrawStraightLine(const TStrokeContext& context);
    // The stroke's last sample at a window point: the stroke is painted to
    // its end and committed as one undo step; the refresh mask.
    uint32_t EndStroke(const TStrokeContext& context, const TStrokePoint& point);
    // The stroke is over: the view's redraws stop keeping its base.
    void FinishStroking(CMangaView* view);
    // Drops a running stroke unfinished: what it painted into the active
    // layer is taken back from the pre-edit copy, which the layer must match
    // between strokes, and its points, the shared ones of the tool settings
    // among them, are emptied. Nothing when no stroke runs.
    void Abandon(CMangaControl* control, CMangaEngine* document, CMangaView* view);

private:
    TStrokeContext c_;  // the context of the call under way
    uint64_t shortagesAtStart = 0;  // TileShortageCount when the stroke began
    int32_t leadIn = 0;             // copies of the first sample in front of a curve stroke

    void AddStrokePoint(TStrokePoint point, bool force);
    // The samples the stroke took: its points without the curve's copy of
    // the first.
    int SampleCount(const CBrushStroke& s) const { return s.GetCount() > 0 ? s.GetCount() - leadIn : 0; }
    // Sets the stroke's sample thinning, smoothing and interpolation from
    // the tool, the brush snap and the tool settings.
    void ConfigureStroke();
    bool SetBrushMode(const TStrokePoint& point);
    // Points the tool settings' stroke at the brush record of the tool.
    void BindStrokeBrush();
    bool AddVectorStrokePoint(double x, double y, double pressure, bool force);
    void EndMouseStroke(CMangaLayer& layer, const TStrokePoint& release);
    // Window and image pixels through the view (the same without one).
    void ToImage(double x, double y, double& ix, double& iy) const;
    void ToScreen(double ix, double iy, double& x, double& y) const;

    // The draw parameters of the stroke's tool.
    TBrushDrawParam DrawParam() const;
    // Brings the layer's mip levels (below zoom 1) and halftone image up to
    // date over a rectangle of its pixels that the stroke painted, and
    // redraws it in the view.
    void RedrawRect(const NRECT& layerRect, CMangaLayer& layer);
    void DrawVectorPreviewDot(const TStrokePoint& point, double wx, double wy);
    bool RedrawSmoothed(CMangaLayer& layer, NRECT& drawn);
    // Pieces of EndStroke: whether the finished stroke is redrawn smoothed;
    // the pen's fading tail; the vector stroke made an object; the smoothed
    // redraw committed as the stroke's undo step.
    bool IsSmoothedStroke(const CBrushInfo* info) const;
    // False when the stroke takes no tail: too short, or lifted where it began.
    bool AddPenTail(const CMangaLayer& layer, const TStrokePoint& point);
    // Paints the pieces of a raster stroke not painted yet, up to its last
    // point.
    void PaintToLastPoint(CMangaLayer& layer);
    uint32_t CommitVectorStroke(const CBrushInfo* info);
    void CommitSmoothedStroke(CMangaLayer& layer, const NRECT& r, const std::string& label, bool dithered);
    // Commits the painted pixels under `r` as the stroke's undo step; a
    // stroke some of whose tiles found no memory is instead taken back whole
    // (the person told) rather than kept in pieces.
    void CommitPainted(CMangaLayer& layer, const NRECT& r, const std::string& label);
};

}  // namespace vorn
