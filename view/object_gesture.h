#pragma once
#include <cstdint>
#include <vector>

#include "foundation/vector2.h"

namespace vorn {

class CDeviceContext;
class CMangaEvent;

// What the object tool's hit record points at.
enum : int32_t { kAnchorVertex = 0, kAnchorGradient = 1 };

// The object tool's hit and drag state.
struct CAnchorInfo {
    int32_t kind = kAnchorVertex;  // a vertex or object point, or a gradient point
    int32_t layer = -1;
    int32_t object = -1;
    int32_t index = 0;
    int32_t subIndex = 0;
    std::vector<CVector2<double>> savedPoints;
    bool onAnchor = false;
    bool onSegment = false;
    bool onObject = false;
    bool dragAnchor = false;
    bool dragSegment = false;
    bool dragObject = false;
    bool dragWidth = false;
    bool changed = false;
    int32_t segment = -1;
    double segmentPointX = 0, segmentPointY = 0;
    double dragRect[4] = {0, 0, 0, 0};

    // Clears the hit and drag flags and the edge.
    void Reset();
    bool IsDragging() const { return dragAnchor || dragSegment || dragObject || dragWidth; }
    void Set(int32_t k, int32_t l, int32_t o, int32_t i);
};

// The object tool on the active vector layer, for one input controller: the
// hover hit test of vertices, box handles and edges, and the gestures that
// add, delete and drag vertices and handles, change a stroke's width and
// move text and image objects whole. It reads the controller's tool, keys,
// pointer and view.
class CObjectGesture {
public:
    explicit CObjectGesture(CMangaEvent& controller) : c_(controller) {}
    CObjectGesture(const CObjectGesture&) = delete;
    CObjectGesture& operator=(const CObjectGesture&) = delete;

    CAnchorInfo anchorHit;

    // Fills the hit record for a window point: vertices, box handles and
    // edges of the active vector layer's selected objects within the pick
    // radius; true on a vertex, handle or movable object.
    bool HitTestAnchors(double x, double y, CAnchorInfo& info);

    // The edge of a polyline (window points) nearest to the point among the
    // edges it projects onto; its index (-1 none) and foot point; the
    // distance (0 without such an edge).
    static double PolygonHitEdge(const std::vector<CVector2<double>>& points, bool closed, double x, double y,
                                 int& edge, CVector2<double>& nearest);

    // The press, move and release of the object tool (and of the move tool
    // on a vector layer's objects).
    void Press(CDeviceContext* window, uint32_t& mask);
    void Move(CDeviceContext* window, double x, double y, double dx, double dy);
    void Release(CDeviceContext* window, double x, double y, uint32_t& mask);

    // The object tool's rubber band: picks the active layer's objects with
    // an outline point inside the dragged box, by the held keys.
    void ReleaseObjectBand(uint32_t& mask);

private:
    CMangaEvent& c_;
};

}  // namespace vorn
