#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "brush/manga_brush.h"
#include "brush/stroke_point.h"
#include "commands/edit_context.h"
#include "foundation/vector2.h"
#include "view/key_sequence.h"

namespace vorn {

class CControllerHost;
class CDeviceContext;
class CMangaControl;
class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaView;
class CStrokeAnalyzer;
class CTablet;
struct TMangaToolState;

// Held-key modes: temporary tools while keys are held.
enum : int8_t {
    kHeldNone = 0,
    kHeldHand = 1,
    kHeldRotateHand = 2,
    kHeldBrushSize = 3,
    kHeldZoomIn = 6,
    kHeldZoomOut = 7,
    kHeldSpoit = 8,
    kHeldStampSource = 9,
    kHeldStraightLine = 10,
    kHeldLayerPick = 11,
};

// Mouse buttons as the controller numbers them.
enum : int8_t { kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2 };

// Screen cursors the controller asks for (the window maps them to pictures).
enum : int {
    kCursorArrow = 0,
    kCursorBrush = 1,
    kCursorMove = 2,
    kCursorHand = 3,
    kCursorRotate = 4,
    kCursorZoomIn = 6,
    kCursorZoomOut = 7,
    kCursorCross = 8,
    kCursorEraser = 10,
    kCursorSelect = 12,
    kCursorSelectWand = 15,
    kCursorBucket = 18,
    kCursorSpoit = 19,
    kCursorRuler = 20,
    kCursorNo = 21,
    kCursorStamp = 22,
    kCursorStampGet = 23,
    kCursorSelectRange = 24,
    kCursorBrushOff = 27,
    kCursorSelectMove = 28,
    kCursorBrushSnap = 29,
    kCursorGradient = 30,
    kCursorBrushVector = 31,
    kCursorBrushStraight = 32,
    kCursorMoveSelect = 33,
    kCursorMoveSelectCopy = 34,
    kCursorLayerPick = 35,
    kCursorBusy = 36,
    kCursorSelectLasso = 37,
    kCursorSelectPolygon = 40,
    kCursorSelectEllipse = 43,
    kCursorPath = 46,
    kCursorPathMove = 47,
    kCursorPathPlus = 48,
    kCursorPathMinus = 49,
    kCursorPathWidth = 50,
    kCursorPathMove2 = 52,
    kCursorPathPlus2 = 53,
    kCursorPathMinus2 = 54,
    kCursorPathLR = 55,
    kCursorPathUD = 56,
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

struct TVectorStrokePoint {
    double x = 0, y = 0, pressure = 0;
};

// The input controller of one document: it takes the pointer, pen and key
// events of the document window as plain values, turns them under the
// current tool into strokes, commands and view changes, and returns refresh
// masks. It is the editing commands' context. Window coordinates are pixels
// of the window's client area; image coordinates are canvas pixels.
class CMangaEvent : public CEditContext {
public:
    static constexpr double kPickRadius = 7.0;
    static constexpr double kDefaultVectorSpacing = 3.5;

    CMangaView* view = nullptr;
    TMangaToolState* toolState = nullptr;
    CMangaUndo* undo = nullptr;
    CMangaControl* control = nullptr;
    CStrokeAnalyzer* strokeAnalyzer = nullptr;
    CTablet* tablet = nullptr;
    CControllerHost* host = nullptr;
    CMangaBrush brush;
    std::string statusText;
    CKeySequence keyHistory;
    CMangaKeyState keyState;
    int8_t heldMode = kHeldNone;
    bool sizeDragActive = false;
    bool sizeDragChanged = false;
    int32_t sizeDragStartX = 0;
    bool selectionDrag = false;
    bool buttonDown = false;
    int8_t button = kButtonLeft;
    uint32_t pressTime = 0;
    bool stroking = false;
    int8_t brushMode = kRenderNone;
    bool handHold = false;
    bool rotateHandHold = false;
    int32_t handAnchorX = 0, handAnchorY = 0;
    double rotateCenterX = 0, rotateCenterY = 0;
    bool moveLayerPending = false;
    bool rotateLayerPending = false;
    bool moveSelectedPending = false;
    double pointerX = 0, pointerY = 0;
    double pointerImageX = 0, pointerImageY = 0;
    double pressX = 0, pressY = 0;
    double pressImageX = 0, pressImageY = 0;
    double snapPointerX = 0, snapPointerY = 0;
    double snapPointerImageX = 0, snapPointerImageY = 0;
    double snapPressX = 0, snapPressY = 0;
    double snapPressImageX = 0, snapPressImageY = 0;
    double penX = 0, penY = 0;
    double penPrevX = 0, penPrevY = 0;
    double lastStrokeX = 0, lastStrokeY = 0;
    CAnchorInfo anchorHit;
    TTransformHit transformHit;
    std::vector<CVector2<double>> clickPoints;
    std::vector<TVectorStrokePoint> vectorStroke;
    double vectorStrokeSpacing = kDefaultVectorSpacing;
    bool stampSourceSet = false;
    int32_t stampSourceX = 0, stampSourceY = 0;
    int32_t stampDestX = 0, stampDestY = 0;
    bool stampOffsetPending = false;
    bool doubleClicked = false;

    // Resets and refills the shared noise image.
    CMangaEvent();
    ~CMangaEvent() override;
    CMangaEvent(const CMangaEvent&) = delete;
    CMangaEvent& operator=(const CMangaEvent&) = delete;

    // Binds the document window's view, undo history and stroke analyser and
    // the program's tool record, tool settings, tablet and host (not owned).
    void Attach(CMangaView* v, TMangaToolState* tools, CMangaUndo* history, CMangaControl* settings,
                CTablet* pen, CStrokeAnalyzer* analyzer, CControllerHost* programHost = nullptr);

    // Ends whatever runs without committing it; with clearKeys also forgets
    // the held keys.
    void Reset(bool clearKeys);
    void ResetGestureFlags(bool clearKeys);

    // Held keys (manga_event.cpp).
    int UpdateTemporaryTool(CDeviceContext* window);
    void ResetKeys(CDeviceContext* window);
    bool NoKeyHeld() const { return keyHistory.IsNoKeyHeld(); }
    bool KeysIdleOrModifier() const { return keyState.IsIdleOrModifier(); }
    uint8_t SelectionCombineMode() const;

    // Queries of the pointer and the gesture.
    bool IsGestureIdle() const;
    bool IsHandActive() const;
    bool IsRotateHandActive() const;
    double DragDeltaX() const { return selectionDrag ? pointerImageX - pressImageX : 0; }
    double DragDeltaY() const { return selectionDrag ? pointerImageY - pressImageY : 0; }
    bool IsPointerOnCanvas() const;
    // 255 without a selection; else the mask under the pointer (0 off the canvas).
    int SelectionValueAtPointer() const;
    bool IsPointerInSelection() const;
    bool IsPenInRange() const;
    bool CanUseFillTool() const;
    bool HasUsableBrush() const;
    // The component of smaller magnitude takes the other's magnitude with its
    // own sign (0 counts as negative); returns the changed component.
    static double SquareUp(double& a, double& b);

    // View hooks.
    uint32_t Tick(CDeviceContext* window);
    uint32_t ZoomInStep(CDeviceContext* window);
    uint32_t ZoomOutStep(CDeviceContext* window);
    uint32_t SetZoom(CDeviceContext* window, double zoom);

    // The document, its active layer and the tool tests the gestures share.
    CMangaEngine* Document() const;
    CMangaLayer* ActiveLayer() const;
    int ActiveLayerIndex() const;
    bool IsLayerEditable() const;
    bool IsTransformPending() const;
    bool IsViewRotated() const;

    // Brush strokes (stroke_capture.cpp).
    void AddMousePoint(CDeviceContext* window, int button, double x, double y);
    uint32_t TabletMessage(CDeviceContext* window, uint32_t message, uintptr_t wParam, intptr_t lParam, double x,
                           double y, bool& handled);
    uint32_t TabletPoint(CDeviceContext* window, double x, double y);
    void AddStrokePoint(CDeviceContext* window, TStrokePoint point, bool force);
    void ConfigureStroke(double zoom);
    bool SetBrushMode(const TStrokePoint& point);
    // Points the tool settings' stroke at the brush record of the tool.
    void BindStrokeBrush();
    // The Shift+click line from the last stroke point to the press point.
    void DrawStraightLine(CDeviceContext* window);
    bool AddVectorStrokePoint(double x, double y, double pressure, bool force);
    uint32_t EndStroke(CDeviceContext* window, const TStrokePoint& point);
    void EndMouseStroke(CDeviceContext* window, CMangaLayer& layer, const TStrokePoint& release);

    // Keys and double clicks (event_keys.cpp).
    uint32_t KeyDown(CDeviceContext* window, int key);
    uint32_t KeyUp(CDeviceContext* window, int key);
    uint32_t DoubleClick(CDeviceContext* window);
    uint32_t FinishClickPolygon(CDeviceContext* window);
    uint32_t RotateViewStep(CDeviceContext* window, int direction, int stepDegrees);

    // Cursor choice (cursor_choice.cpp).
    int GetCursorKind() const;

    // Previews straight on the window (gesture_previews.cpp).
    void DrawLinePreview(CDeviceContext* window);
    void DrawBoxPreview(CDeviceContext* window);
    void DrawEllipsePreview(CDeviceContext* window);
    void DrawPolygonPreview(CDeviceContext* window);
    void DrawDragLinePreview(CDeviceContext* window);

    // Hit tests (hit_tests.cpp).
    bool IsNearScreenPoint(double x, double y, const CVector2<double>& point, double& distance) const;
    int HitTestTransformHandles(double x, double y, TTransformHit& hit) const;
    // Fills the hit record for a window point: vertices, box handles and
    // edges of the active vector layer's selected objects within the pick
    // radius; true on a vertex, handle or movable object.
    bool HitTestAnchors(double x, double y, CAnchorInfo& info);
    // The topmost object of any layer whose outline, as the view shows it,
    // contains the window point: layers from the top of the stack, objects
    // from the last; its layer and object index, or -1, -1 and false.
    bool PickObjectAt(double x, double y, int& layer, int& object);
    // The edge of a polyline (window points) nearest to the point among the
    // edges it projects onto; its index (-1 none) and foot point; the
    // distance (0 without such an edge).
    static double PolygonHitEdge(const std::vector<CVector2<double>>& points, bool closed, double x, double y,
                                 int& edge, CVector2<double>& nearest);

    // Gestures (gesture_dispatch.cpp and the family files).
    uint32_t MouseDown(CDeviceContext* window, int button, double x, double y);
    uint32_t MouseMove(CDeviceContext* window, int button, double x, double y);
    uint32_t MouseUp(CDeviceContext* window, int button, double x, double y);

    // Status texts (status_texts.cpp).
    void ShowToolHint();
    void ShowLayerPickHint();
    void ShowRangeStatus();
    void ShowRulerStatus();
    void ShowColorStatus();
    void ShowMoveStatus();

    // The editing commands' context.
    CMangaEngine* GetDocument() override;
    CMangaUndo* GetUndo() override { return undo; }
    TSelectOptions GetSelectOptions() override;
    TFillOptions GetFillOptions() override;
    double GetViewAngle() override;
    bool NoInputKeyDown() override;
    bool IsControlDown() override;
    std::string GetUIText(uint8_t id) override;
    void BeginProgress(bool cancellable) override;
    void LockProgressCancel() override;
    void EndProgress() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void RenderView() override;
    int ShowMessageBox(const std::string& text, int icon, int buttons) override;
    void SetCopyDpi(int32_t dpi) override;
    void SetCopyPosition(int32_t x, int32_t y) override;
    void SetCopySource(const void* document) override;
    void GetPastePosition(const void* document, int32_t& x, int32_t& y) override;

private:
    CDeviceContext* window_ = nullptr;  // the window of the event being handled
    intptr_t waitCursor_ = 0;
    double rotatedBy_ = 0;  // the rotate tool's turn since the press
    int waitDepth_ = 0;

    // The cursors of the brush family, of the object tool on a vector layer
    // and of the pending transform frame (cursor_choice.cpp).
    int BrushCursor(const CMangaLayer& layer) const;
    int ObjectCursor(const CMangaLayer& layer) const;
    int TransformFrameCursor() const;
    void ToImage(double x, double y, double& ix, double& iy) const;
    void ToScreen(double ix, double iy, double& x, double& y) const;
    void SnapPoint(double x, double y, double& outX, double& outY) const;
    TProgressProc Progress() const;
    // The draw parameters of the stroke's tool.
    TBrushDrawParam DrawParam() const;
    void ReleaseBox(int button, bool ellipse, uint32_t& mask);
    void RedrawRect(const NRECT& layerRect, const CMangaLayer& layer);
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

    // The gesture families.
    void PressBrush(CDeviceContext* window, int button, double x, double y, uint32_t& mask);
    bool MoveBrush(CDeviceContext* window, int button, double x, double y, uint32_t& mask);
    void PressClickPolygon(CDeviceContext* window, int button, double x, double y);
    void PressMoveTool(double x, double y);
    void MoveMoveTool(CDeviceContext* window, double dx, double dy);
    void ReleaseMoveTool(CDeviceContext* window, uint32_t& mask);
    void PressTransform(double x, double y);
    void PressObject(CDeviceContext* window, uint32_t& mask);
    void MoveObject(CDeviceContext* window, double x, double y, double dx, double dy);
    void ReleaseObject(CDeviceContext* window, double x, double y, uint32_t& mask);
    // The object tool's rubber band: picks the active layer's objects with
    // an outline point inside the dragged box, by the held keys.
    void ReleaseObjectBand(uint32_t& mask);
    void MoveTransform(CDeviceContext* window, double x, double y, int prevX, int prevY);
    void MoveViewTools(CDeviceContext* window, double x, double y, double dx, double dy, int prevX, int prevY);
    uint32_t ReleaseViewTools(CDeviceContext* window);
};

}  // namespace vorn
