#include "layerpanels/gui/object_img_win.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/canvas_commands.h"
#include "foundation/blit_desc.h"
#include "foundation/blit_mode.h"
#include "layerpanels/dialog_fields.h"
#include "layerpanels/gui/dialog_parts.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/strings.h"
#include "platform/gui/text_controls.h"
#include "vector/manga_vector.h"
#include "view/program_host.h"

namespace vorn {

TFormObjectImg* FormObjectImg = nullptr;

namespace {
constexpr int kSliderX = 224, kSliderY = 36, kSliderWidth = 145, kSliderHeight = 21;
constexpr TBpp32 kChecker = 0xFFE0E0E0, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
constexpr int kOutlineOpacity = 128;
}  // namespace

TFormObjectImg::TFormObjectImg() : TForm(fsNormal)
{
    SetUpObjectDialog(this, "FormObjectImg", "画像オブジェクトのプロパティ", 415, 180);

    PaintBoxPreview = new TPaintBox(this);
    PaintBoxPreview->SetBounds(4, 4, kPreviewSide, kPreviewSide);
    LabelName = AddLabel(this, 164, 12, "名前");
    EditName = new TEdit(this);
    EditName->SetBounds(224, 8, 185, 21);
    LabelOpaque = AddLabel(this, 164, 40, "不透明度");
    PaintBoxAlpha = new TPaintBox(this);
    PaintBoxAlpha->SetBounds(kSliderX, kSliderY, kSliderWidth, kSliderHeight);
    PaintBoxAlpha->Visible = false;
    PaintBoxAlpha->Enabled = false;
    LabelAlpha = AddLabel(this, 374, 40, "100%");
    LabelDpi = AddLabel(this, 164, 68, "解像度");
    ComboBoxDpi = new TComboBox(this, csDropDown);
    ComboBoxDpi->SetBounds(224, 64, 80, 21);
    for (const char* dpi : {"75", "150", "300", "600"}) ComboBoxDpi->Items->Add(dpi);
    ComboBoxDpi->Text = "150";
    LabelDpiUnit = AddLabel(this, 310, 68, "dpi");
    LabelZoom = AddLabel(this, 164, 96, "拡大率");
    EditZoom = new TEdit(this);
    EditZoom->SetBounds(224, 92, 63, 21);
    UpDownZoom = new TUpDown(this);
    UpDownZoom->Min = 1;
    UpDownZoom->Max = 10000;
    UpDownZoom->Increment = 10;
    UpDownZoom->Associate = EditZoom;
    UpDownZoom->Position = 100;
    LabelZoomUnit = AddLabel(this, 310, 96, "%");

    AddOkCancel(this, BitBtnOk, BitBtnCancel, 244, 128);
    StatusBar = AddStatusBar(this);

    OnCreate = Handler(this, &TFormObjectImg::FormCreate);
    OnPaint = Handler(this, &TFormObjectImg::FormPaint);
    OnMouseDown = Handler(this, &TFormObjectImg::FormMouseDown);
    OnMouseMove = Handler(this, &TFormObjectImg::FormMouseMove);
    OnMouseUp = Handler(this, &TFormObjectImg::FormMouseUp);
    PaintBoxPreview->OnPaint = [this](TObject*) { Redraw(); };
    ComboBoxDpi->OnChange = [this](TObject*) {
        TMangaVectorProp scratch;
        StatusBar->SimpleText = "";
        ApplyToProp(scratch);
    };
}

void TFormObjectImg::FormCreate(TObject*)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(Preview.Create(kPreviewSide, kPreviewSide));
    Slider.SetBounds(kSliderX, kSliderY, kSliderWidth, kSliderHeight);
    Slider.SetRange(0.0, 255.0);
    Slider.AddValue(0.0);
}

void TFormObjectImg::LoadFromObject(const CMangaVector& object)
{
    EditName->Text = object.prop.name;
    // A dialog closed during a drag (Escape) never saw the button go up; a
    // drag left on would make the opacity follow the bare pointer next time.
    Slider.MouseUp();
    Slider.SetValue(0, object.prop.alpha);
    ComboBoxDpi->Text = std::to_string(object.prop.dpi);
    UpDownZoom->Position = StepperPosition(*UpDownZoom, object.prop.zoomx * 100);
    StatusBar->SimpleText = "";
}

void TFormObjectImg::ApplyToProp(TMangaVectorProp& prop)
{
    prop.alpha = static_cast<uint8_t>(Slider.GetValue(0));
    // The zoom shown as it stands is the object's own: the field holds one
    // whole percent for both ways within its range, and writing that back
    // would resize or stretch an image nobody touched.
    const int zoom = UpDownZoom->Position();
    if (zoom != StepperPosition(*UpDownZoom, prop.zoomx * 100)) prop.zoomx = prop.zoomy = zoom * 0.01;
    // The resolution shown as it stands is the object's own, whatever it is:
    // a file or a scanner may have given one no document can have, and
    // holding it to that range would resize an image nobody touched.
    const std::string text = ComboBoxDpi->Text();
    if (text == std::to_string(prop.dpi)) return;
    double dpi = 0;
    if (ReadNumberText(text, LabelDpi, StatusBar, dpi)) {
        if (dpi == std::floor(dpi)) {
            prop.dpi = static_cast<int32_t>(std::clamp(dpi, double(kMinResolution), double(kMaxResolution)));
        } else {
            ReadNumberText("", LabelDpi, StatusBar, dpi);  // a fraction is no resolution either
        }
    }
}

void TFormObjectImg::Redraw()
{
    Slider.Paint(Surface());
    Preview.FillChecker(kChecker, kWhite, kCheckerPeriod);
    const int32_t left = Preview.width / 2 - Image.width / 2, top = Preview.height / 2 - Image.height / 2;
    if (Image.width > 0 && Image.height > 0) {
        TBltDesc alpha;
        alpha.mode = kBlitMixByAlpha;
        BlendImage32(Preview, alpha, left, top, Image);
        DrawRectOutline32(Preview, left, top, Image.width, Image.height, kBlack, kOutlineOpacity);
    }
    Preview.PaintToWindow(PaintBoxPreview->Surface(), 0, 0);
    const std::string percent = AlphaPercentTruncated(Slider.GetValue(0));
    if (LabelAlpha->Caption() != percent) LabelAlpha->Caption = percent;
}

void TFormObjectImg::FormPaint(TObject*)
{
    Redraw();
}

void TFormObjectImg::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    Slider.MouseDown(X, Y);
    Redraw();
}

void TFormObjectImg::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    Slider.MouseMove(X, Y);
    Redraw();
}

void TFormObjectImg::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    Slider.MouseUp();
    Redraw();
    if (!Target) return;
    ApplyToProp(Target->prop);
    ProgramHost().LayOutDocument();
}

}  // namespace vorn
