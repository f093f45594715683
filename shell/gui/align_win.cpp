/*
 * Lets the user pick one brush snap mode and one shape snap mode by clicking icon cells, and keeps
 * the choice in `snap`. The mouse handlers write a mode there, drop any pending pick and call
 * UpdateStatus, which redraws the active document, the pick button, the status text and the icons.
 * FormCreate has to run before the icons can show, because it fills the source images and makes
 * the strips PaintIcons draws into. Keys pressed here are handed to the main window.
 */
#include "shell/gui/align_win.h"

#include <algorithm>
#include <string>

#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/resource_win.h"
#include "shell/snap_status.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/navi_win.h"
#include "view/gui/tool_window_place.h"

namespace vorn {

TFormAlign* FormAlign = nullptr;

namespace {

constexpr const char* kSection = "AlignWindow";
constexpr TBpp32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
// Off is not counted: it has its own box, so the brush row takes icons 0 to 5 (off, then five
// modes).
constexpr int kBrushModes = 5, kShapeModes = 3;
constexpr int kClientWidth = 224;
constexpr int kShapeIconBase = 6;  // icons 6..9 are the shape row

// The width must be a whole number of icon cells, because the mouse handlers find the mode by
// dividing X by kIconSize.
TPaintBox* MakeBox(TForm* form, int x, int y, int w)
{
    TPaintBox* box = new TPaintBox(form);
    box->SetBounds(x, y, w, TFormAlign::kIconSize);
    return box;
}

}  // namespace

TFormAlign::TFormAlign() : TForm(fsStayOnTop)
{
    Name = "FormAlign";
    Caption = "スナップ設定";
    BorderStyle = bsToolWindow;
    BorderIcons = false;
    ClientWidth = kClientWidth;
    ClientHeight = 75;
    LabelBrush = new TLabel(this);
    LabelBrush->SetBounds(32, 10, 36, 14);
    LabelBrush->Caption = GetUIText(kTextBrush);
    LabelShape = new TLabel(this);
    LabelShape->SetBounds(32, 36, 36, 14);
    LabelShape->Caption = GetUIText(kTextShape);
    PaintBoxBrushOff = MakeBox(this, 72, 8, kIconSize);
    PaintBoxBrush = MakeBox(this, 96, 8, kIconSize * kBrushModes);
    PaintBoxShapeOff = MakeBox(this, 72, 32, kIconSize);
    PaintBoxShape = MakeBox(this, 96, 32, kIconSize * kShapeModes);
    SpeedButtonBrush = new TSpeedButton(this);
    SpeedButtonBrush->SetBounds(192, 6, 23, 22);
    SpeedButtonBrush->Hint = "スナップの中心・角度を設定します";
    SpeedButtonBrush->Caption = "+";
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;

    PaintBoxBrushOff->OnMouseDown = Handler(this, &TFormAlign::PaintBoxBrushOffMouseDown);
    PaintBoxBrush->OnMouseDown = Handler(this, &TFormAlign::PaintBoxBrushMouseDown);
    PaintBoxShapeOff->OnMouseDown = Handler(this, &TFormAlign::PaintBoxShapeOffMouseDown);
    PaintBoxShape->OnMouseDown = Handler(this, &TFormAlign::PaintBoxShapeMouseDown);
    // A paint request from one box repaints all four, since PaintIcons composes both rows
    // together.
    for (TPaintBox* box : {PaintBoxBrushOff, PaintBoxBrush, PaintBoxShapeOff, PaintBoxShape}) {
        box->OnPaint = [this](TObject*) { PaintIcons(); };
    }
    SpeedButtonBrush->OnClick = Handler(this, &TFormAlign::SpeedButtonBrushClick);
    OnCreate = Handler(this, &TFormAlign::FormCreate);
    OnKeyDown = Handler(this, &TFormAlign::FormKeyDown);
    OnKeyUp = Handler(this, &TFormAlign::FormKeyUp);
}

void TFormAlign::FormCreate(TObject*)
{
    // Fitted before placing: ResetPlacement passes the current Width() on to SetBounds.
    FitStatusTexts();
    CConfigFile* config = MainForm ? &MainForm->Config : nullptr;
    // The default place serves both a start without a main window and settings that hold no usable
    // place.
    if (!config || !LoadToolWindowState(*this, *config, kSection, TPlaceSize::kNone, wantVisible)) ResetPlacement();
    // The resource form must exist by now for the icons to be copied; they are not fetched again
    // later.
    if (FormResource) {
        for (int i = 0; i < TFormResource::kSnapIconCount; ++i) {
            static_cast<void>(icons[i].Create(kIconSize, kIconSize));  // 0 x 0, drawn as nothing, without memory
            CopyImage32At(icons[i], 0, 0, FormResource->snapIcons[i]);
        }
    }
    static_cast<void>(brushOff.Create(kIconSize, kIconSize));
    static_cast<void>(shapeOff.Create(kIconSize, kIconSize));
    static_cast<void>(brushStrip.Create(kIconSize * kBrushModes, kIconSize));
    static_cast<void>(shapeStrip.Create(kIconSize * kShapeModes, kIconSize));
    UpdateStatus();
}

void TFormAlign::UpdateStatus()
{
    // A pick makes sense only for the modes that have a direction or a centre. Leaving them ends
    // it here, before the button and the status text are worked out from `snap`.
    if (snap.brushSnap != kBrushSnapParallel && snap.brushSnap != kBrushSnapRadial &&
        snap.brushSnap != kBrushSnapCircle) {
        snap.picking = false;
    }
    TMDIChild* child = ActiveDocumentWindow();
    if (child) child->Redraw();
    SpeedButtonBrush->Enabled = SnapPickEnabled(snap, child != nullptr);
    StatusBar->SimpleText = SnapStatusText(snap);
    PaintIcons();
}

void TFormAlign::FitStatusTexts()
{
    int width = kClientWidth;
    // Starts from the design width, so a widest text of 200 pixels leaves 224, while one of 260
    // widens the window to 260. The status bar does the measuring because it shows the text.
    for (const std::string& text : EverySnapStatusText()) width = std::max(width, StatusBar->TextExtent(text));
    ClientWidth = width;
}

// Blends white and then black over the cell, each at about a quarter, which pulls the colours
// towards grey: black rises to about 64 and ends near 48, white ends near 191. It changes the
// image in place, so dimming a cell twice would fade it further.
void TFormAlign::DimCell(CImage32& image, int x, int y)
{
    image.BlendFillRect(x, y, kIconSize, kIconSize, kWhite, kDimAlpha);
    image.BlendFillRect(x, y, kIconSize, kIconSize, kBlack, kDimAlpha);
}

void TFormAlign::PaintIcons()
{
    struct TRow {
        CImageView& off;
        CImageView& strip;
        int firstIcon, modes, chosen;
        TPaintBox* offBox;
        TPaintBox* stripBox;
    };
    // Both rows follow one scheme: firstIcon is the off icon and firstIcon + m is mode m, so shape
    // mode 2 uses icon 8.
    const TRow rows[] = {
        {brushOff, brushStrip, 0, kBrushModes, snap.brushSnap, PaintBoxBrushOff, PaintBoxBrush},
        {shapeOff, shapeStrip, kShapeIconBase, kShapeModes, snap.shapeSnap, PaintBoxShapeOff, PaintBoxShape},
    };
    for (const TRow& r : rows) {
        // Bright icons are copied in afresh on every call; otherwise the dimming of earlier calls
        // would add up.
        CopyImage32At(r.off, 0, 0, icons[r.firstIcon]);
        for (int m = 1; m <= r.modes; ++m) CopyImage32At(r.strip, (m - 1) * kIconSize, 0, icons[r.firstIcon + m]);
        // With brush mode 3 chosen, the off cell and strip cells 1, 2, 4 and 5 are dimmed, and the
        // cell at x = 36 stays bright. With 0 chosen, the off cell is the bright one.
        if (r.chosen != 0) DimCell(r.off, 0, 0);
        for (int m = 1; m <= r.modes; ++m) {
            if (m != r.chosen) DimCell(r.strip, (m - 1) * kIconSize, 0);
        }
        r.off.PaintToWindow(r.offBox->Surface(), 0, 0);
        r.strip.PaintToWindow(r.stripBox->Surface(), 0, 0);
    }
}

// Also overrides a stored wish to stay hidden. Without a navigator window the form is shown but
// not moved.
void TFormAlign::ResetPlacement()
{
    // Shown first, so that its frame is known when it is laid out.
    wantVisible = true;
    if (!Visible()) Show();
    // Directly below the navigator, left edges aligned.
    if (FormNavi) {
        const QRect navi = FormNavi->Bounds();
        SetBounds(navi.x(), navi.y() + navi.height(), Width(), Height());
    }
}

// Section and size mode must match those FormCreate loads with, or the stored place would not be
// found again.
void TFormAlign::SavePlacement()
{
    if (!MainForm) return;
    StoreToolWindowState(*this, MainForm->Config, kSection, TPlaceSize::kNone, wantVisible);
}

void TFormAlign::PaintBoxBrushOffMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    snap.brushSnap = kBrushSnapOff;
    snap.picking = false;
    UpdateStatus();
}

void TFormAlign::PaintBoxBrushMouseDown(TObject*, TMouseButton, TShiftState, int X, int)
{
    // X = 40 gives cell 2 and so mode 3, as mode 0 is off. A click past the last cell keeps the
    // mode but still ends a pick.
    const int cell = X / kIconSize;
    if (cell >= 0 && cell < kBrushModes) snap.brushSnap = static_cast<uint8_t>(cell + 1);
    snap.picking = false;
    UpdateStatus();
}

// Shape clicks end a pick too, though picking belongs to the brush row.
void TFormAlign::PaintBoxShapeOffMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    snap.shapeSnap = kShapeSnapOff;
    snap.picking = false;
    UpdateStatus();
}

void TFormAlign::PaintBoxShapeMouseDown(TObject*, TMouseButton, TShiftState, int X, int)
{
    // The strip is 54 pixels wide, so X = 53 gives cell 2, shape mode 3.
    const int cell = X / kIconSize;
    if (cell >= 0 && cell < kShapeModes) snap.shapeSnap = static_cast<uint8_t>(cell + 1);
    snap.picking = false;
    UpdateStatus();
}

void TFormAlign::SpeedButtonBrushClick(TObject*)
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child) return;
    // The parallel direction needs a starting point, so the image point at the middle of the view
    // is taken, with its fraction cut off. The radial and circle modes start picking without
    // setting one.
    if (snap.brushSnap == kBrushSnapParallel) {
        double x = 0, y = 0;
        child->View.GetCenterImagePoint(x, y);
        snap.directionOriginX = static_cast<int32_t>(x);
        snap.directionOriginY = static_cast<int32_t>(y);
        snap.picking = true;
        UpdateStatus();
    } else if (snap.brushSnap == kBrushSnapRadial || snap.brushSnap == kBrushSnapCircle) {
        snap.picking = true;
        UpdateStatus();
    }
    // The focus goes back to the main window even when the mode has nothing to pick.
    if (MainForm) MainForm->SetFocus();
}

void TFormAlign::FormKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    if (MainForm) MainForm->ForwardKeyDown(Key);
}

void TFormAlign::FormKeyUp(TObject*, uint16_t& Key, TShiftState)
{
    if (MainForm) MainForm->ForwardKeyUp(Key);
}

}  // namespace vorn
