#pragma once
#include <cstdint>
#include <vector>

#include "foundation/vector2.h"

namespace vorn {

class CDeviceContext;
class CMangaEvent;
class CMangaVector;

// Transform-frame hit areas.
enum : int32_t { kFrameHandle = 0, kFrameInside = 1, kFrameOutside = 2 };

// The pending transform frame's hit and drag state.
struct TTransformHit {
    int32_t handle = -1;  // 0..7 clockwise from the top-left, -1 none
    int32_t x = 0, y = 0;
    bool dragScale = false, dragMove = false, dragRotate = false;
    int32_t area = kFrameOutside;

    void Reset();
    bool IsDragging() const { return dragScale || dragMove || dragRotate; }
};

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

// The object gestures of one input controller. The object tool on the active
// vector layer: the hover hit test of vertices, box handles and edges, and
// the gestures that add, delete and drag vertices and handles, change a
// stroke's width and move text and image objects whole. The pending
// transform frame of lifted pixels: the hit test of its handles and the
// drags that scale, move and turn it. It reads the controller's tool, keys,
// pointer and view.
class CObjectGesture {
public:
    explicit CObjectGesture(CMangaEvent& controller) : c_(controller) {}
    CObjectGesture(const CObjectGesture&) = delete;
    CObjectGesture& operator=(const CObjectGesture&) = delete;

    CAnchorInfo anchorHit;
    TTransformHit transformHit;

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

    // The topmost object of any layer whose outline, as the view shows it,
    // contains the window point: layers from the top of the stack, objects
    // from the last; its layer and object index, or -1, -1 and false.
    bool PickObjectAt(double x, double y, int& layer, int& object);

    // The transform frame (transform_frame.cpp). The hit test of a window
    // point against the frame's eight handles, its inside and its outside
    // fills the hit record and returns the area.
    int HitTestFrame(double x, double y, TTransformHit& hit) const;
    // The press starts a scale on a handle, a move inside, a turn outside.
    void PressFrame(double x, double y);
    // The pointer move: the hover hit test while no drag runs, then the drag
    // of the pressed button applied to the view's transform.
    void MoveFrame(CDeviceContext* window, double x, double y, int prevX, int prevY);
    // The release hit-tests the frame again at the release point.
    void ReleaseFrame(double x, double y) { HitTestFrame(x, y, transformHit); }

    // Ends the drags of the object tool and of the frame.
    void EndDrags();

private:
    CMangaEvent& c_;

    // Pieces of the press: a vertex added where the hit edge was pressed; the
    // pressed vertex removed while the object keeps its fewest points.
    void AddVertexOnEdge(CDeviceContext* window, int li, int oi, uint32_t& mask);
    void RemoveVertex(CDeviceContext* window, CMangaVector& obj, int li, int oi, uint32_t& mask);
    // Tells the layer of object oi of layer li that the object changed at the
    // press, as a drag's release does.
    void NotifyPressEdit(int li, int oi, uint32_t& mask);
    // Pieces of the move, true when they changed the object: the dragged
    // gradient end, box handle or vertex taken to the pointer; a line or
    // stroke deformed by its dragged point.
    bool DragAnchor(CMangaVector& obj, double px, double py, const CVector2<double>& q);
    bool DragBoxHandle(CMangaVector& obj, double px, double py);
    bool DeformLine(CMangaVector& obj, const CVector2<double>& q);
};

}  // namespace vorn
