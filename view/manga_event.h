#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "brush/manga_brush.h"
#include "brush/stroke_point.h"
#include "commands/edit_context.h"
#include "document/undo_records.h"
#include "foundation/vector2.h"
#include "view/key_sequence.h"
#include "view/object_gesture.h"
#include "view/pointer_button.h"
#include "view/stroke_capture.h"

namespace vorn {

class IControllerHost;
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

// The input controller of one document: it takes the pointer, pen and key
// events of the document window as plain values, turns them under the
// current tool into strokes, commands and view changes, and returns refresh
// masks. It holds the keys, the pointer and the dispatch to the gestures and
// chooses the cursor; the brush stroke (CStrokeCapture) and the gestures of
// objects and of the transform frame (CObjectGesture) keep their own state.
// It is the editing commands' context. Window coordinates are pixels of the
// window's client area; image coordinates are canvas pixels.
class CMangaEvent : public CEditContext {
public:
    static constexpr double kPickRadius = 7.0;

    CMangaView* view = nullptr;
    TMangaToolState* toolState = nullptr;
    CMangaUndo* undo = nullptr;
    CMangaControl* control = nullptr;
    CStrokeAnalyzer* strokeAnalyzer = nullptr;
    CTablet* tablet = nullptr;
    IControllerHost* host = nullptr;
    // The brush stroke under way, fed the context of each event, and the
    // object and frame gestures, which read the fields below and the view.
    CStrokeCapture stroke;
    CObjectGesture objectGesture{*this};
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
    std::vector<CVector2<double>> clickPoints;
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
    void Attach(CMangaView* v, TMangaToolState* tools, CMangaUndo* history, CMangaControl* settings, CTablet* pen,
                CStrokeAnalyzer* analyzer, IControllerHost* programHost = nullptr);

    // Ends whatever runs without committing it; with clearKeys also forgets
    // the held keys.
    void Reset(bool clearKeys);
    void ResetGestureFlags(bool clearKeys);
    // A move or turn under the button that a reset ends: the layer's live
    // offset goes, lifted pixels go back where they came from, and turned
    // objects are as they were at the press.
    void TakeBackMove();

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
    // Whether the last press lies on the canvas. The pointer of the last
    // move can lie elsewhere: a zoom or scroll under a still pointer moves
    // the canvas without a move.
    bool IsPressOnCanvas() const;
    // 255 without a selection; else the mask under the pointer (0 off the canvas).
    int SelectionValueAtPointer() const;
    bool IsPointerInSelection() const;
    bool IsPenInRange() const;
    // The view moved under the still pointer (a zoom, turn or flip by a key
    // or the wheel): the image point under it, with its snapped point, and
    // the object tool's hover are found again where it rests.
    void FollowViewUnderPointer();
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

    // The navigator's gestures (event_navi.cpp). Centres the view on an image
    // point and redraws, at full quality with the flag.
    void NaviCenterOn(CDeviceContext* window, int x, int y, bool full);
    // Multiplies the zoom by 1 - 0.01 n (held to the zoom steps' ends), then
    // centres on the image point and redraws.
    void NaviZoomBy(CDeviceContext* window, int x, int y, int n);
    // The end of a navigator drag: whole-pixel scroll below zoom 1, a rebuilt
    // viewport and a full redraw.
    void NaviScrollDone(CDeviceContext* window);

    // The document, its active layer and the tool tests the gestures share.
    CMangaEngine* Document() const;
    CMangaLayer* ActiveLayer() const;
    int ActiveLayerIndex() const;
    // What a fill tool's drawing changed (TEditChange bits): kChangeObjects
    // on a vector layer, where it adds an object, else `rasterChange`.
    uint32_t DrawnOnActiveLayer(uint32_t rasterChange) const;
    bool IsLayerEditable() const;
    bool IsTransformPending() const;
    bool IsViewRotated() const;

    // A tablet message: packets while the pen draws go to the stroke.
    uint32_t TabletMessage(CDeviceContext* window, uint32_t message, uintptr_t wParam, intptr_t lParam, double x,
                           double y, bool& handled);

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

    // Whether a window point lies within the pick radius of an image point;
    // their distance in window pixels.
    bool IsNearScreenPoint(double x, double y, const CVector2<double>& point, double& distance) const;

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
    void SetCopySource(const CMangaEngine* document) override;
    void GetPastePosition(const CMangaEngine* document, int32_t& x, int32_t& y) override;

private:
    friend class CObjectGesture;

    CDeviceContext* window_ = nullptr;  // the window of the event being handled
    intptr_t waitCursor_ = 0;
    double rotatedBy_ = 0;  // the rotate tool's turn since the press
    std::vector<TObjectCopy> rotatedFrom_;  // the objects it turns, as they were at the press
    int waitDepth_ = 0;

    // The cursors of the brush family, of the object tool on a vector layer
    // and of the pending transform frame (cursor_choice.cpp).
    int BrushCursor(const CMangaLayer& layer) const;
    int ObjectCursor(const CMangaLayer& layer) const;
    int TransformFrameCursor() const;
    void ToImage(double x, double y, double& ix, double& iy) const;
    void ToScreen(double ix, double iy, double& x, double& y) const;
    void SnapPoint(double x, double y, double& outX, double& outY) const;
    // The pointer at a window point: its image point, snapped point and the
    // snapped point back on the window.
    void PlacePointer(double x, double y);
    TProgressProc Progress() const;
    // What the stroke reads of this controller for an event of `window`,
    // which becomes the window of the event being handled.
    TStrokeContext StrokeContext(CDeviceContext* window);
    void ReleaseBox(int button, bool ellipse, uint32_t& mask);

    // One pointer event as the gesture tables see it: where, which button,
    // and the state of the frame, the layer and the keys when it came; a
    // move also brings its step and the pointer it started from.
    struct TPointerEvent {
        CDeviceContext* window = nullptr;
        int button = kButtonLeft;
        double x = 0, y = 0;
        double dx = 0, dy = 0;     // a move's step in window pixels
        int prevX = 0, prevY = 0;  // a move's start, whole window pixels
        bool transform = false;    // a lifted block waits for its transform
        bool editable = false;     // the active layer takes edits
        bool noKey = false;        // no key held
        bool idle = false;         // no key held but modifiers
        bool left = false;         // the left button
    };
    // A row of a gesture table: the gesture runs when `applies` holds.
    // The name says what the row does, for readers and debuggers.
    struct TPointerStep {
        const char* name;
        bool (*applies)(CMangaEvent& c, const TPointerEvent& e);
        void (*run)(CMangaEvent& c, const TPointerEvent& e, uint32_t& mask);
    };
    // The gesture tables of the press, the move and the release: every row
    // whose test holds runs, in the table's order (gesture_dispatch.cpp).
    static const TPointerStep kPressSteps[];
    static const TPointerStep kMoveSteps[];
    static const TPointerStep kReleaseSteps[];

    TPointerEvent PointerEvent(CDeviceContext* window, int button, double x, double y) const;
    // Runs the rows of a table that apply to the event; their refresh masks.
    template <size_t N>
    uint32_t RunSteps(const TPointerStep (&steps)[N], const TPointerEvent& e);

    // The press's bookkeeping: button, time and press point, plain and
    // snapped, in window and image pixels.
    void RecordPress(int button, double x, double y);
    // The press gestures of the table in MouseDown.
    void PickLayerAtPress(uint32_t& mask);
    void PressStampPoint(const TPointerEvent& e, uint32_t& mask);
    void ZoomAtPress(CDeviceContext* window, bool in, uint32_t& mask);
    void PickColourAtPress(uint32_t& mask);
    void FillBucketAtPress(CDeviceContext* window, uint32_t& mask);
    void PickColorRangeAtPress(uint32_t& mask);

    // Pieces of MouseMove: the snap window's pick of a direction or centre
    // (true when it took the move); the brush outline; the Ctrl+Alt drag of
    // the brush size; the previews of the dragging tools.
    bool MoveSnapPicker(CDeviceContext* window, double x, double y);
    void PaintBrushCursor(CDeviceContext* window);
    void DragBrushSize(double x, uint32_t& mask);
    void DrawDragPreviews(CDeviceContext* window, bool idle);
    // The hand's scroll and the turning hand's turn of the view.
    void ScrollByHand(const TPointerEvent& e);
    void TurnViewByHand(const TPointerEvent& e);

    // The release gestures of the table in MouseUp: the mouse stroke ended
    // at the release point; the selection moved by its drag; the gradient
    // drawn along the drag; the end of the Ctrl+Alt size drag.
    void EndStrokeAtRelease(const TPointerEvent& e, uint32_t& mask);
    void ReleaseSelectionDrag();
    void ReleaseGradient(uint32_t& mask);
    void EndBrushSizeDrag(CDeviceContext* window, uint32_t& mask);

    // The gesture families.
    void PressBrush(CDeviceContext* window, int button, double x, double y, uint32_t& mask);
    void PressClickPolygon(CDeviceContext* window, int button, double x, double y);
    void PressMoveTool(double x, double y);
    void MoveMoveTool(CDeviceContext* window, double dx, double dy);
    void ReleaseMoveTool(CDeviceContext* window, uint32_t& mask);
    uint32_t ReleaseViewTools(CDeviceContext* window);
};

}  // namespace vorn
