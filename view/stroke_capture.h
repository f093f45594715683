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
class CMangaEvent;
class CMangaLayer;

struct TVectorStrokePoint {
    double x = 0, y = 0, pressure = 0;
};

// The brush stroke of one input controller: mouse and pen samples become one
// stroke, each newly completed piece is painted at once into the active
// layer and shown, and the finished stroke is committed as one undo step
// through the commands' stroke road (a vector layer's stroke becomes an
// object). It reads the controller's tool, keys, view and press point.
class CStrokeCapture {
public:
    static constexpr double kDefaultVectorSpacing = 3.5;

    explicit CStrokeCapture(CMangaEvent& controller) : c_(controller) {}
    CStrokeCapture(const CStrokeCapture&) = delete;
    CStrokeCapture& operator=(const CStrokeCapture&) = delete;

    CMangaBrush brush;
    bool stroking = false;
    int8_t brushMode = kRenderNone;
    double penX = 0, penY = 0;
    double penPrevX = 0, penPrevY = 0;
    double lastStrokeX = 0, lastStrokeY = 0;
    std::vector<TVectorStrokePoint> vectorStroke;
    double vectorStrokeSpacing = kDefaultVectorSpacing;

    // A mouse sample at a window point: the right button erases.
    void AddMousePoint(CDeviceContext* window, int button, double x, double y);
    // A mouse move while the brush is pressed: slow samples at low zoom are
    // averaged with the last ones first. True while a stroke runs.
    bool FollowMouse(CDeviceContext* window, int button, double x, double y);
    // A pen packet at a window point; the pen lifted ends the stroke.
    uint32_t TabletPoint(CDeviceContext* window, double x, double y);
    void AddStrokePoint(CDeviceContext* window, TStrokePoint point, bool force);
    // Sets the stroke's sample thinning, smoothing and interpolation from
    // the tool, the brush snap and the tool settings.
    void ConfigureStroke();
    bool SetBrushMode(const TStrokePoint& point);
    // Points the tool settings' stroke at the brush record of the tool.
    void BindStrokeBrush();
    // The Shift+click line from the last stroke point to the press point.
    void DrawStraightLine(CDeviceContext* window);
    bool AddVectorStrokePoint(double x, double y, double pressure, bool force);
    uint32_t EndStroke(CDeviceContext* window, const TStrokePoint& point);
    // The stroke is over: the view's redraws stop keeping its base.
    void FinishStroking();
    void EndMouseStroke(CDeviceContext* window, CMangaLayer& layer, const TStrokePoint& release);

private:
    CMangaEvent& c_;

    // The draw parameters of the stroke's tool.
    TBrushDrawParam DrawParam() const;
    // Brings the layer's mip levels (below zoom 1) and halftone image up to
    // date over a rectangle of its pixels that the stroke painted, and
    // redraws it in the view.
    void RedrawRect(const NRECT& layerRect, CMangaLayer& layer);
    void DrawVectorPreviewDot(CDeviceContext* window, const TStrokePoint& point, double wx, double wy);
    bool RedrawSmoothed(CMangaLayer& layer, NRECT& drawn);
    // Pieces of EndStroke: whether the finished stroke is redrawn smoothed;
    // the pen's fading tail; the vector stroke made an object; the smoothed
    // redraw committed as the stroke's undo step.
    bool IsSmoothedStroke(const CBrushInfo* info) const;
    void AddPenTail(CDeviceContext* window, const CMangaLayer& layer, const TStrokePoint& point);
    uint32_t CommitVectorStroke(CDeviceContext* window, const CBrushInfo* info);
    void CommitSmoothedStroke(CDeviceContext* window, CMangaLayer& layer, const NRECT& r, const std::string& label,
                              bool dithered);
};

}  // namespace vorn
