/*
 * Runs the dialog that picks a desktop rectangle to record and shows it as a scrolling preview. A
 * typed number or a new scale goes through UpdatePreview, which parses the fields with
 * GetSettings, grabs the desktop and scales the grab into Preview; PaintPreview then composes a
 * checkerboard and Preview in PaintImage and copies that to the window. Scrolling repeats only the
 * second step. GetSettings also stores the clipped corner, from which the timer's status text is
 * measured. FormCreate has to allocate PaintImage before anything can be painted.
 */
#include "shell/gui/movie_win.h"

#include <algorithm>

#include "foundation/blit_desc.h"
#include "imageio/gui/screen_desktop.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/screens.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/gui/timer.h"
#include "shell/gui/main.h"

namespace vorn {

TFormMovie* FormMovie = nullptr;

namespace {

constexpr int kPreviewX = 4, kPreviewY = 4, kPreviewWidth = 421, kPreviewHeight = 297;
constexpr int kCheckerCell = 5;
constexpr TBpp32 kCheckerLight = 0xFFFFFFFF, kCheckerDark = 0xFFE0E0E0;
// The item index is used directly as the scale value, so the order has to match kRecordFullSize,
// kRecordHalfSize and kRecordQuarterSize.
constexpr const char* kScaleNames[] = {"縮小せずに録画", "1/2倍で録画", "1/4倍で録画"};
constexpr const char* kFpsChoices[] = {"30", "24", "20", "15", "10", "8", "5", "3", "1"};

// One labelled number field of the rectangle's group.
TEdit* AddField(TGroupBox* group, int x, int y, const char* caption, TLabel*& label)
{
    label = new TLabel(group);
    label->SetBounds(x, y + 4, 20, 14);
    label->Caption = caption;
    auto* edit = new TEdit(group);
    // Fields right of x 20 sit 8 pixels further from their label: x 112 puts the edit at 140, x 20
    // puts it at 40.
    edit->SetBounds(x + 20 + (x > 20 ? 8 : 0), y, 53, 21);
    return edit;
}

}  // namespace

TFormMovie::TFormMovie() : TForm(fsNormal), Desktop(&ScreenDesktop())
{
    Name = "FormMovie";
    Caption = "作業画面の録画";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    Font->Name = "Tahoma";
    Font->Height = 11;
    ClientWidth = 450;
    ClientHeight = 430;

    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(kPreviewX, kPreviewY, kPreviewWidth, kPreviewHeight);
    PaintBox->Visible = false;
    ScrollBarX = new TScrollBar(this, sbHorizontal);
    ScrollBarX->SetBounds(4, 304, 421, 17);
    ScrollBarY = new TScrollBar(this, sbVertical);
    ScrollBarY->SetBounds(428, 4, 17, 297);

    GroupBox = new TGroupBox(this);
    GroupBox->SetBounds(4, 328, 209, 81);
    GroupBox->Caption = "保存範囲";
    EditX = AddField(GroupBox, 20, 20, "X", LabelX);
    EditY = AddField(GroupBox, 20, 44, "Y", LabelY);
    EditWidth = AddField(GroupBox, 112, 20, "幅", Label2);
    EditHeight = AddField(GroupBox, 112, 44, "高さ", Label4);

    ComboBoxSize = new TComboBox(this, csDropDownList);
    ComboBoxSize->SetBounds(228, 332, 117, 21);
    for (const char* name : kScaleNames) ComboBoxSize->Items->Add(name);
    ComboBoxFps = new TComboBox(this, csDropDown);
    ComboBoxFps->SetBounds(228, 360, 57, 21);
    for (const char* fps : kFpsChoices) ComboBoxFps->Items->Add(fps);
    Label1 = new TLabel(this);
    Label1->SetBounds(292, 364, 24, 14);
    Label1->Caption = "fps";
    CheckBoxActive = new TCheckBox(this);
    CheckBoxActive->SetBounds(228, 388, 128, 17);
    CheckBoxActive->Caption = "アクティブ時のみ録画";

    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(360, 344, 85, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(360, 372, 85, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;

    Timer = new TTimer(this);
    Timer->Interval = 100;
    Timer->Enabled = false;
    Timer->OnTimer = Handler(this, &TFormMovie::TimerTimer);

    const auto refresh = [this](TObject*) {
        UpdatePreview();
        PaintPreview();
    };
    const auto paint = [this](TObject*) { PaintPreview(); };
    // The frame rate and the active-only box get no handler, since neither changes the picture.
    for (TEdit* edit : {EditX, EditY, EditWidth, EditHeight}) TakeTypedText(edit, [refresh, edit] { refresh(edit); });
    ComboBoxSize->OnSelect = refresh;
    for (TScrollBar* bar : {ScrollBarX, ScrollBarY})
        bar->OnScroll = [this](TObject*, TScrollCode, int&) { PaintPreview(); };
    OnPaint = paint;
    // The timer starts with the window and stops in OnHide, so the pointer is polled, every 100
    // ms, only while the status line can be seen.
    OnShow = [this, refresh](TObject* sender) {
        refresh(sender);
        Timer->Enabled = true;
    };
    OnHide = [this](TObject*) { Timer->Enabled = false; };
    OnCreate = Handler(this, &TFormMovie::FormCreate);
}

void TFormMovie::FormCreate(TObject*)
{
    TRecordingFields fields;
    // The screen size goes into the fields before LoadSettings, which reads them back and passes
    // them to the settings reader as starting values.
    fields.width = std::to_string(GetSystemMetric(kMetricFullScreenWidth));
    fields.height = std::to_string(GetSystemMetric(kMetricFullScreenHeight));
    SetFields(fields);
    if (MainForm) LoadSettings(MainForm->Config);
    static_cast<void>(PaintImage.Create(kPreviewWidth, kPreviewHeight));
}

TRecordingFields TFormMovie::Fields() const
{
    TRecordingFields fields;
    fields.left = EditX->Text();
    fields.top = EditY->Text();
    fields.width = EditWidth->Text();
    fields.height = EditHeight->Text();
    fields.framesPerSecond = ComboBoxFps->Text();
    // An index below the list, such as -1 with nothing selected, becomes kRecordFullSize.
    fields.scale = std::clamp(ComboBoxSize->ItemIndex(), int{kRecordFullSize}, int{kRecordQuarterSize});
    fields.activeOnly = CheckBoxActive->Checked();
    return fields;
}

void TFormMovie::SetFields(const TRecordingFields& fields)
{
    EditX->Text = fields.left;
    EditY->Text = fields.top;
    EditWidth->Text = fields.width;
    EditHeight->Text = fields.height;
    ComboBoxFps->Text = fields.framesPerSecond;
    ComboBoxSize->ItemIndex = fields.scale;
    CheckBoxActive->Checked = fields.activeOnly;
}

bool TFormMovie::GetSettings(TRecordingArea& area, std::string& badField)
{
    // When a field does not parse, the stored corner keeps its earlier value and the status line
    // goes on measuring from the last rectangle that could be read.
    if (!ReadRecordingArea(Fields(), area, badField)) return false;
    ClipRecordingArea(area, Desktop->VirtualScreen());
    originLeft_ = area.left;
    originTop_ = area.top;
    return true;
}

void TFormMovie::UpdatePreview()
{
    TRecordingArea area;
    std::string badField;
    // The returns ahead of Preview.Create leave the last picture and the scroll ranges as they
    // were, so a half-typed number does not blank the preview.
    if (!Visible() || !GetSettings(area, badField)) return;
    CImage32 full;
    if (!Desktop->Grab(area.left, area.top, area.width, area.height, full)) return;
    const int scale = Fields().scale;
    // A side that scales down to 0 is raised to 1, so Create is not asked for an empty image.
    const int32_t w = std::max(ScaledRecordingSide(area.width, scale), 1);
    const int32_t h = std::max(ScaledRecordingSide(area.height, scale), 1);
    if (!Preview.Create(w, h)) return;
    if (scale == kRecordHalfSize) Preview.HalveFrom(full);
    else if (scale == kRecordQuarterSize) Preview.QuarterFrom(full);
    else static_cast<void>(Preview.CopyFrom(full));
    const struct {
        TScrollBar* bar;
        int32_t preview, paint;
    } bars[] = {{ScrollBarX, Preview.width, PaintImage.width}, {ScrollBarY, Preview.height, PaintImage.height}};
    for (const auto& b : bars) {
        // A bar works only where the preview is larger than the view: 960 against 421 gives Max
        // 960 and PageSize 421. Otherwise the position returns to 0, because PaintPreview uses it
        // as an offset even when the bar is disabled.
        if (b.preview > b.paint) {
            b.bar->Max = b.preview;
            b.bar->SmallChange = 16;
            b.bar->LargeChange = 32;
            b.bar->PageSize = b.paint;
            b.bar->Enabled = true;
        } else {
            b.bar->Position = 0;
            b.bar->Enabled = false;
        }
    }
}

void TFormMovie::PaintPreview()
{
    if (!Visible() || !PaintImage.pixels) return;
    // Every pixel is overwritten first, so nothing of the last frame remains where Preview does
    // not cover the view. An odd sum of cell numbers is dark: x 7, y 2 gives 1 + 0.
    for (int32_t y = 0; y < PaintImage.height; ++y) {
        TBpp32* row = PaintImage.GetPixelAddress(0, y);
        for (int32_t x = 0; x < PaintImage.width; ++x)
            row[x] = (x / kCheckerCell + y / kCheckerCell) % 2 ? kCheckerDark : kCheckerLight;
    }
    if (Preview.pixels) {
        TBltDesc copy;
        // The picture moves against the scroll position: at 100 it is blended from x -100, so its
        // column 100 lands on the left edge.
        BlendImage32(PaintImage, copy, -ScrollBarX->Position(), -ScrollBarY->Position(), Preview);
    }
    PaintImage.PaintToWindow(Surface(), kPreviewX, kPreviewY);
}

void TFormMovie::TimerTimer(TObject*)
{
    int32_t x = 0, y = 0;
    Desktop->CursorPos(x, y);
    // The corner is 0, 0 until GetSettings first succeeds.
    StatusBar->SimpleText = RecordingCursorText(x, y, originLeft_, originTop_);
}

void TFormMovie::LoadSettings(const CConfigFile& config)
{
    TRecordingFields fields = Fields();
    LoadRecordingFields(config, fields);
    SetFields(fields);
}

void TFormMovie::SaveSettings(CConfigFile& config) const { SaveRecordingFields(config, Fields()); }

}  // namespace vorn
