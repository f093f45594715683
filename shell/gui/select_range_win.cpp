#include "shell/gui/select_range_win.h"

#include "commands/color_range.h"
#include "document/manga_engine.h"
#include "foundation/area_resample.h"
#include "foundation/blit_mode.h"
#include "foundation/progress_window.h"
#include "platform/gui/cursors.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/gui/timer.h"
#include "platform/gui/tool_cursors.h"
#include "platform/key_state.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"

namespace vorn {

TFormSelectRange* FormSelectRange = nullptr;

namespace {

constexpr int kPreviewSide = 240;
constexpr int kMinTolerance = 1, kMaxTolerance = 255, kDefaultTolerance = 8;
constexpr int kTimerMs = 500;
// The checkerboard behind the thumbnail: 4-pixel squares.
constexpr TBpp32 kCheckerLight = 0xFFFFFFFF, kCheckerDark = 0xFFE0E0E0;
// Unmarked pixels show black, marked ones white, both tinted a little red.
constexpr TBpp32 kUnmarked = 0xFF000000, kMarked = 0xFFFFFFFF, kTint = 0xFFFF0000;
constexpr uint8_t kTintOpacity = 32;

// The active document window when it holds a document.
TMDIChild* ActiveEngineWindow()
{
    TMDIChild* child = ActiveDocumentWindow();
    return child && child->Engine ? child : nullptr;
}

// The document window a pick or OK works on: none while an edit runs (the
// progress window lets clicks through meanwhile).
TMDIChild* IdleDocumentWindow() { return IsEngineBusy() ? nullptr : ActiveEngineWindow(); }

// True when the client point (x, y) of the window lies on `control`.
bool LiesOn(const TControl& control, int x, int y)
{
    return x >= control.Left() && x < control.Left() + control.Width() && y >= control.Top() &&
           y < control.Top() + control.Height();
}

}  // namespace

TFormSelectRange::TFormSelectRange() : TForm(fsStayOnTop)
{
    Name = "FormSelectRange";
    Caption = "色域取得";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 256;
    ClientHeight = 310;
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(8, 8, kPreviewSide, kPreviewSide);
    PaintBox->Visible = false;
    Label1 = new TLabel(this);
    Label1->SetBounds(8, 259, 30, 14);
    Label1->Caption = "色域";
    EditRange = new TEdit(this);
    EditRange->SetBounds(40, 256, 40, 21);
    EditRange->Text = "8";
    UpDownRange = new TUpDown(this);
    UpDownRange->SetBounds(80, 256, 16, 21);
    UpDownRange->Associate = EditRange;
    UpDownRange->Min = kMinTolerance;
    UpDownRange->Max = kMaxTolerance;
    UpDownRange->Position = kDefaultTolerance;
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(110, 254, 66, 25);
    BitBtn1->TabStop = false;
    BitBtn1->ModalResult = mrNone;  // the window is never modal: the click handler decides
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(182, 254, 66, 25);
    BitBtn2->TabStop = false;
    BitBtn2->ModalResult = mrNone;
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    Timer = new TTimer(this);
    Timer->Interval = kTimerMs;
    Timer->OnTimer = Handler(this, &TFormSelectRange::TimerTimer);
    Timer->Enabled = true;
    OnCreate = Handler(this, &TFormSelectRange::FormCreate);
    OnPaint = [this](TObject*) { DrawThumbnail(); };
    OnMouseDown = Handler(this, &TFormSelectRange::FormMouseDown);
    OnMouseMove = Handler(this, &TFormSelectRange::FormMouseMove);
    OnKeyDown = [this](TObject*, uint16_t&, TShiftState) { UpdateCursor(); };
    OnKeyUp = [this](TObject*, uint16_t&, TShiftState) { UpdateCursor(); };
    BitBtn1->OnClick = Handler(this, &TFormSelectRange::BitBtn1Click);
    BitBtn2->OnClick = [this](TObject*) { Close(); };
}

void TFormSelectRange::FormCreate(TObject*)
{
    static_cast<void>(Preview.Create(PaintBox->Width(), PaintBox->Height()));
    HookOk.Attach(this, BitBtn1);
    HookCancel.Attach(this, BitBtn2);
}

void TFormSelectRange::UpdateThumbnail()
{
    TMDIChild* child = ActiveEngineWindow();
    if (!child) {
        Layout = TRangeThumbnailLayout{};  // no canvas to pick from
        return;
    }
    const CMangaEngine& document = *child->Engine;
    Layout = FitRangeThumbnail(Preview.width, Preview.height, document.width, document.height);
    if (!Thumbnail.Create(Layout.width, Layout.height)) {
        Layout = TRangeThumbnailLayout{};
        return;
    }
    // The mask takes the canvas size at the first pick; until then it is empty.
    const CImageTile8& mask = document.rangeMask;
    if (mask.width == document.width && mask.height == document.height)
        Thumbnail.ResampleFromTile(mask, kResampleArea, nullptr);
    else
        Thumbnail.Fill(0);
}

void TFormSelectRange::DrawThumbnail()
{
    Preview.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
    CImage32 tint;
    if (Layout.width > 0 && tint.Create(Layout.width, Layout.height)) {
        Preview.FillRect(Layout.x, Layout.y, Layout.width, Layout.height, kUnmarked);
        TBltDesc marks;
        marks.mode = kBlitMixByAlpha;
        marks.paintColor = kMarked;
        BlendImage8Into32(Preview, marks, Layout.x, Layout.y, Thumbnail);
        tint.Fill(kTint);
        TBltDesc multiply;
        multiply.mode = kBlitMultiply;
        multiply.opacity = kTintOpacity;
        BlendImage32(Preview, multiply, Layout.x, Layout.y, tint);
    }
    Preview.PaintToWindow(Surface(), PaintBox->Left(), PaintBox->Top());
}

void TFormSelectRange::ClientToCanvas(int32_t x, int32_t y, int32_t& canvasX, int32_t& canvasY) const
{
    RangeClientToCanvas(Layout, PaintBox->Left(), PaintBox->Top(), x, y, canvasX, canvasY);
}

void TFormSelectRange::PickAt(int32_t canvasX, int32_t canvasY)
{
    TMDIChild* child = IdleDocumentWindow();
    if (!child) return;
    {
        CWait wait;
        BeginProgress(true);
        PickColorRange(child->Event, canvasX, canvasY, GetProgressCallback());
        EndProgress();
    }
    UpdateThumbnail();
    DrawThumbnail();
}

void TFormSelectRange::UpdateCursor()
{
    if (!LiesOn(*PaintBox, LastMouseX, LastMouseY)) {
        Cursor = crDefault;
        return;
    }
    const char* name = "SELECTRANGE";
    if (IsKeyDown(kVkControl)) name = "SELECTRANGEMINUS";
    else if (IsKeyDown(kVkShift)) name = "SELECTRANGEPLUS";
    Cursor = ToolCursorIndex(name);
}

void TFormSelectRange::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    // The label and the status bar hand their presses on to the window, but
    // a press on them is no pick: without Shift or Ctrl it would throw away
    // the colours gathered so far.
    if (LiesOn(*Label1, X, Y) || LiesOn(*StatusBar, X, Y)) return;
    int32_t x = 0, y = 0;
    ClientToCanvas(X, Y, x, y);
    PickAt(x, y);
}

void TFormSelectRange::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    LastMouseX = X;
    LastMouseY = Y;
    UpdateCursor();
    int32_t x = 0, y = 0;
    ClientToCanvas(X, Y, x, y);
    TMDIChild* child = ActiveEngineWindow();
    if (!child) return;
    const std::string text = RangeColourText(child->Engine->GetColorAt(x, y));
    if (StatusBar->SimpleText() != text) StatusBar->SimpleText = text;
}

void TFormSelectRange::BitBtn1Click(TObject*)
{
    TMDIChild* child = IdleDocumentWindow();
    // The window may have stayed open while selected pixels were lifted for
    // a transform; their apply erases through the selection, so it is
    // settled before the selection changes under it.
    if (!child || !MainForm->ConfirmPendingTransform()) return;
    CWait wait;
    EditSelectRange(child->Event);
    child->FormResize(child);
    Close();
}

void TFormSelectRange::TimerTimer(TObject*)
{
    if (MainForm) MainForm->MangaControl->rangeTolerance = UpDownRange->Position();
}

}  // namespace vorn
