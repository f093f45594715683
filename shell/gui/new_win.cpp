/*
 * Runs the dialog for a new canvas. ShowNewCanvas prepares the shared FormNew, shows it modally
 * and, after OK, turns the controls into a TNewCanvas. Sizes pass through SizeEdit: the handlers
 * give it typed text and unit changes together with the resolution, and its ValueX and ValueY are
 * the pixel sizes that Redraw, SaveSettings and ShowNewCanvas work from. FormCreate loads the
 * settings and recent styles and creates the two images Redraw paints into, so it has to run
 * before the first painting. A side typed without a readable resolution may wait until OK to be
 * converted.
 */
#include "shell/gui/new_win.h"

#include "commands/canvas_commands.h"
#include "files/new_document.h"
#include "foundation/pixel.h"
#include "foundation/text_convert.h"
#include "foundation/xml_access.h"
#include "platform/file_status.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/key_state.h"
#include "shell/canvas_questions.h"
#include "shell/gui/main.h"
#include "shell/new_canvas_preview.h"
#include "shell/new_window_settings.h"
#include "shell/paper_presets.h"
#include "view/gui/system_pickers.h"

namespace vorn {

TFormNew* FormNew = nullptr;

namespace {

constexpr const char* kStyleFileName = "style.xml";
constexpr int kSwatchWidth = 40, kSwatchHeight = 21;
// The background list: transparent, or the colour of the swatch.
constexpr int kBackgroundColoured = 1;
// Colour chooser flags: the custom-colour part open, any colour.
constexpr uint32_t kColourFullOpen = 0x2, kColourAnyColour = 0x100;
constexpr TBpp32 kOpaque = 0xFF000000u;
// List index and unit value are the same number: ComboBoxTypeSelect selects kUnitCm directly, so
// the order here must follow the unit constants.
constexpr const char* kUnitItems[] = {"pixel", "cm", "inch"};
constexpr const char* kDpiItems[] = {"1200", "720", "600", "300", "150", "96"};
// The index goes unchanged into canvas.kind and the saved settings, so moving an entry would
// change what a stored choice means.
constexpr const char* kLayerItems[] = {"1bpp (二値)", "8bpp (グレイスケール)", "32bpp (カラー)", "Vector"};
constexpr const char* kAlphaItems[] = {"透明", "カラー指定"};

// What the status line says about a style file read only in part.
std::string StylesFileProblem(TStylesFileStatus status, int32_t skipped)
{
    // The first two cases are those for which FormCreate can set StylesFileKept, hence their
    // promise that the file stays as it is. Skipped styles carry no such promise, because
    // SaveSettings may then rewrite the file from the styles that were loaded.
    switch (status) {
    case TStylesFileStatus::kStylesUnreadable:
        return "style.xml を読めませんでした (XML ではありません)。ファイルは書き換えずに残します";
    case TStylesFileStatus::kStylesNoRoot:
        return "style.xml にスタイルの一覧 (Styles) がありません。ファイルは書き換えずに残します";
    case TStylesFileStatus::kStylesSkipped:
        return "style.xml の " + IntToString(skipped) + " 件のスタイルは値が不正なため読み飛ばしました";
    default: return std::string();
    }
}

// The label of a row of controls.
TLabel* AddLabel(TWinControl* parent, int x, int y, const char* caption, int width = 52)
{
    auto* label = new TLabel(parent);
    label->SetBounds(x, y + 3, width, 14);
    label->Caption = caption;
    return label;
}

TComboBox* AddList(TWinControl* parent, int x, int y, int w, const char* const* items, int count,
                   TComboBoxStyle style = csDropDownList)
{
    auto* combo = new TComboBox(parent, style);
    combo->SetBounds(x, y, w, 21);
    for (int i = 0; i < count; ++i) combo->Items->Add(items[i]);
    return combo;
}

// The typed number of a size field; false for text that is no number.
bool ReadSide(const TEdit* edit, double& value)
{
    // The caller's number is replaced only when the text parses, so an earlier value survives a
    // failed read.
    const std::string text = edit->Text();
    bool ok = !text.empty();
    const double number = StringToDouble(text, &ok);
    if (ok) value = number;
    return ok;
}

}  // namespace

TFormNew::TFormNew() : TForm(fsNormal)
{
    Name = "FormNew";
    Caption = "画像の新規作成";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 404;
    ClientHeight = 352;
    LabelWidth = AddLabel(this, 8, 12, "幅");
    EditWidth = new TEdit(this);
    EditWidth->SetBounds(64, 12, 80, 21);
    ComboBoxX = AddList(this, 148, 12, 64, kUnitItems, 3);
    LabelHeight = AddLabel(this, 8, 40, "高さ");
    EditHeight = new TEdit(this);
    EditHeight->SetBounds(64, 40, 80, 21);
    ComboBoxY = AddList(this, 148, 40, 64, kUnitItems, 3);
    // Qt then delivers keys straight to the field instead of opening an input method composition,
    // which would hold digits back until confirmed.
    for (TEdit* edit : {EditWidth, EditHeight}) edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    LabelReso = AddLabel(this, 8, 68, "解像度");
    ComboBoxDpi = AddList(this, 64, 68, 80, kDpiItems, 6, csDropDown);
    ComboBoxDpi->Text = "600";
    AddLabel(this, 148, 68, "dpi");
    LabelType = AddLabel(this, 8, 96, "定型");
    ComboBoxType = new TComboBox(this);
    ComboBoxType->SetBounds(64, 96, 196, 21);
    // The items keep the order of kPaperPresets, because the list index is what PaperPresetTexts
    // and canvas.templateIndex receive.
    for (const TPaperPreset& preset : kPaperPresets) ComboBoxType->Items->Add(preset.caption);
    ComboBoxType->DropDownCount = kPaperPresetCount;
    LabelLayer = AddLabel(this, 8, 124, "レイヤー");
    ComboBoxLayer = AddList(this, 64, 124, 148, kLayerItems, 4);
    LabelBG = AddLabel(this, 8, 152, "背景");
    ComboBoxAlpha = AddList(this, 64, 152, 100, kAlphaItems, 2);
    PaintBoxColor = new TPaintBox(this);
    PaintBoxColor->SetBounds(172, 152, kSwatchWidth, kSwatchHeight);
    PaintBoxColor->Hint = "クリックで色指定";
    LabelPreview = AddLabel(this, 272, 6, "プレビュー", kPreviewWidth);
    PaintBoxPreview = new TPaintBox(this);
    PaintBoxPreview->SetBounds(272, 28, kPreviewWidth, kPreviewHeight);
    LabelStyle = AddLabel(this, 8, 181, "最近使ったスタイル", 200);
    ListBoxStyle = new TListBox(this);
    ListBoxStyle->SetBounds(8, 202, 252, 96);
    ButtonDelete = new TButton(this);
    ButtonDelete->SetBounds(8, 302, 104, 23);
    ButtonDelete->Caption = "スタイルの削除";
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(272, 270, 121, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(272, 300, 121, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;

    OnCreate = Handler(this, &TFormNew::FormCreate);
    OnActivate = Handler(this, &TFormNew::FormActivate);
    // Redraw paints both boxes, whichever of them asks for it.
    PaintBoxColor->OnPaint = [this](TObject*) { Redraw(); };
    PaintBoxPreview->OnPaint = [this](TObject*) { Redraw(); };
    PaintBoxColor->OnMouseDown = Handler(this, &TFormNew::PaintBoxColorMouseDown);
    ComboBoxAlpha->OnSelect = [this](TObject*) { Redraw(); };
    ComboBoxX->OnSelect = Handler(this, &TFormNew::ComboBoxXSelect);
    ComboBoxY->OnSelect = Handler(this, &TFormNew::ComboBoxYSelect);
    TakeTypedText(EditWidth, [this] { EditWidthKeyUp(); });
    TakeTypedText(EditHeight, [this] { EditHeightKeyUp(); });
    ComboBoxType->OnSelect = Handler(this, &TFormNew::ComboBoxTypeSelect);
    ListBoxStyle->OnClick = Handler(this, &TFormNew::ListBoxStyleClick);
    ListBoxStyle->OnKeyDown = Handler(this, &TFormNew::ListBoxStyleKeyDown);
    ButtonDelete->OnClick = [this](TObject*) { DeleteSelectedStyle(); };
}

void TFormNew::FormCreate(TObject*)
{
    // SizeEdit needs its controls before any of the calls below can show a size in them.
    SizeEdit.Attach(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
    TNewWindowSettings settings;
    if (MainForm) LoadNewWindowSettings(MainForm->Config, settings);
    // The pixel sizes go in before the units: SetUnitX and SetUnitY are given only a unit and the
    // resolution, so the size has to be there already.
    SizeEdit.ValueX = settings.width;
    SizeEdit.ValueY = settings.height;
    ComboBoxDpi->Text = IntToString(settings.dpi);
    ComboBoxLayer->ItemIndex = settings.layer;
    ComboBoxAlpha->ItemIndex = settings.alpha;
    BackColor = settings.colour;
    SizeEdit.SetUnitX(settings.unitX, settings.dpi);
    SizeEdit.SetUnitY(settings.unitY, settings.dpi);
    static_cast<void>(ColorView.Create(kSwatchWidth, kSwatchHeight));
    static_cast<void>(PreviewView.Create(kPreviewWidth, kPreviewHeight));
    const std::string path = MainForm ? MainForm->ProgramFolder + kStyleFileName : std::string();
    // A missing file skips the load and leaves StylesFileKept false, so SaveSettings may write a
    // first one.
    if (MainForm && !MainForm->ProgramFolder.empty() && PathExists(path)) {
        int32_t skipped = 0;
        const TStylesFileStatus status = Styles.Load(path, skipped);
        // An empty file holds no sizes to keep.
        StylesFileKept =
            (status == TStylesFileStatus::kStylesUnreadable || status == TStylesFileStatus::kStylesNoRoot) &&
            GetFileSizeOf(path) > 0;
        if (StylesFileKept || status == TStylesFileStatus::kStylesSkipped)
            StatusBar->SimpleText = StylesFileProblem(status, skipped);
    }
}

void TFormNew::FormActivate(TObject*)
{
    EditWidth->SetFocus();
    EditWidth->SelectAll();
}

bool TFormNew::ReadDpi(int& dpi) const { return ParseResolution(ComboBoxDpi->Text(), dpi); }

void TFormNew::PaintBoxColorMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // The alpha byte is removed before red and blue change places: 0xFFFF8000 becomes 0x00FF8000,
    // then 0x000080FF. After a choice the same steps run backwards and alpha returns as 0xFF; on
    // cancel BackColor is not touched.
    TBpp32 colour = BackColor & ~kOpaque;
    SwapRedBlue(colour);  // the chooser speaks 0x00BBGGRR
    if (ChooseColorDialog(this, kColourFullOpen | kColourAnyColour, colour)) {
        SwapRedBlue(colour);
        BackColor = colour | kOpaque;
        ComboBoxAlpha->ItemIndex = kBackgroundColoured;
    }
    Redraw();
}

// Without a resolution a side cannot be shown in another unit; its list
// goes back to the unit its figure is in, so that a figure typed next is
// read in the unit shown beside it.
void TFormNew::ComboBoxXSelect(TObject*)
{
    int dpi = 0;
    if (ReadDpi(dpi))
        SizeEdit.UnitXChanged(dpi);
    else
        ComboBoxX->ItemIndex = SizeEdit.UnitX;
}

void TFormNew::ComboBoxYSelect(TObject*)
{
    int dpi = 0;
    if (ReadDpi(dpi))
        SizeEdit.UnitYChanged(dpi);
    else
        ComboBoxY->ItemIndex = SizeEdit.UnitY;
}

void TFormNew::EditWidthKeyUp()
{
    int dpi = 0;
    // Without a readable resolution the text is not passed on, and Redraw still shows the page
    // from the pixels SizeEdit already had.
    if (ReadDpi(dpi)) SizeEdit.EditXChanged(dpi);
    Redraw();
}

void TFormNew::EditHeightKeyUp()
{
    int dpi = 0;
    if (ReadDpi(dpi)) SizeEdit.EditYChanged(dpi);
    Redraw();
}

void TFormNew::ComboBoxTypeSelect(TObject*)
{
    ComboBoxX->ItemIndex = kUnitCm;
    ComboBoxY->ItemIndex = kUnitCm;
    std::string width, height;
    PaperPresetTexts(ComboBoxType->ItemIndex(), width, height);
    EditWidth->Text = width;
    EditHeight->Text = height;
    int dpi = 0;
    double w = 0, h = 0;
    // Centimetres become pixels only with a resolution: 2.54 cm at 600 dpi is 600 pixels. The
    // sides are read back from the edits just filled, so an empty preset text fails here and takes
    // the waiting branch.
    if (ReadDpi(dpi) && ReadSide(EditWidth, w) && ReadSide(EditHeight, h)) {
        SizeEdit.SetSize(kUnitCm, kUnitCm, w, h, dpi);
    } else {
        // The centimetres wait for a resolution to become pixels.
        SizeEdit.ShowWaitingX(kUnitCm, width);
        SizeEdit.ShowWaitingY(kUnitCm, height);
    }
    Redraw();
}

void TFormNew::ListBoxStyleClick(TObject*)
{
    const int index = ListBoxStyle->ItemIndex();
    // Index -1 means that no line is selected. The upper bound keeps GetItem inside Styles.
    if (index < 0 || index >= Styles.GetCount()) return;
    ButtonDelete->Enabled = true;
    const TMangaStyle& style = Styles.GetItem(index);
    // A style carries its own resolution, so this path needs no ReadDpi: the same number goes into
    // the field and to SetSize, and a bad entry in the field does not get in the way.
    ComboBoxDpi->Text = IntToString(style.Dpi);
    SizeEdit.SetSize(style.WidthUnit, style.HeightUnit, style.Width, style.Height, style.Dpi);
    Redraw();
}

void TFormNew::ListBoxStyleKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    if (Key == kVkDelete) DeleteSelectedStyle();
}

void TFormNew::DeleteSelectedStyle()
{
    // List lines and Styles share their indexes, so the selected line names the entry to erase and
    // the list must be rebuilt at once to keep them in step. The rebuilt list has no selection,
    // hence the disabled button.
    Styles.Erase(ListBoxStyle->ItemIndex());
    UpdateStyleList();
    ButtonDelete->Enabled = false;
}

void TFormNew::UpdateStyleList()
{
    ListBoxStyle->Items->Clear();
    for (int32_t i = 0; i < Styles.GetCount(); ++i) ListBoxStyle->Items->Add(StyleLineText(Styles.GetItem(i)));
}

void TFormNew::Redraw()
{
    TCanvasBackground background;
    background.coloured = ComboBoxAlpha->ItemIndex() == kBackgroundColoured;
    background.colour = BackColor;
    DrawBackgroundSwatch(ColorView, background);
    ColorView.PaintToWindow(PaintBoxColor->Surface(), 0, 0);
    int width = 0, height = 0;
    // Redraw, SaveSettings and ShowNewCanvas share this conversion, so the preview, the remembered
    // size and the canvas agree on the same whole pixels.
    TruncatedCanvasSize(SizeEdit.ValueX, SizeEdit.ValueY, width, height);
    // ReadDpi leaves its argument alone when it fails, so kNoGrid is what reaches DrawPagePreview
    // for an unreadable resolution.
    int dpi = kNoGrid;
    ReadDpi(dpi);
    DrawPagePreview(PreviewView, width, height, dpi, background);
    PreviewView.PaintToWindow(PaintBoxPreview->Surface(), 0, 0);
}

void TFormNew::SaveSettings()
{
    // Both the settings store and the folder of the style file come from MainForm, so without it
    // there is nowhere to write.
    if (!MainForm) return;
    TNewWindowSettings settings;
    settings.unitX = SizeEdit.UnitX;
    settings.unitY = SizeEdit.UnitY;
    TruncatedCanvasSize(SizeEdit.ValueX, SizeEdit.ValueY, settings.width, settings.height);
    // On failure settings.dpi keeps its default, and dpiValid tells the writer that the number did
    // not come from the field.
    const bool dpiValid = ReadDpi(settings.dpi);
    settings.layer = ComboBoxLayer->ItemIndex();
    settings.alpha = ComboBoxAlpha->ItemIndex();
    settings.colour = BackColor;
    SaveNewWindowSettings(MainForm->Config, settings, dpiValid);
    // Like the settings file, a recent-size list that cannot be written
    // leaves the old file whole.
    if (!MainForm->ProgramFolder.empty() && !StylesFileKept) Styles.Save(MainForm->ProgramFolder + kStyleFileName);
}

bool ShowNewCanvas(TNewCanvas& canvas)
{
    if (!FormNew) return false;
    TFormNew& form = *FormNew;
    form.UpdateStyleList();
    // The form outlives each showing, so the last preset is cleared; templateIndex is then -1
    // unless one is picked this time.
    form.ComboBoxType->ItemIndex = -1;
    form.ButtonDelete->Enabled = false;
    if (form.ShowModal() != mrOk) return false;
    TMangaStyle style;
    // The dialog is already closed here, so an unreadable field ends like Cancel, before Styles or
    // canvas has been changed.
    if (!form.ReadDpi(style.Dpi) || !ReadSide(form.EditWidth, style.Width) || !ReadSide(form.EditHeight, style.Height))
        return false;
    // A side typed, or a preset chosen, while the resolution could not be
    // read is taken now, so that the canvas is the size the dialog shows.
    // Figures already taken stay: a resolution changed after them does not
    // convert them.
    if (form.SizeEdit.IsXWaiting()) form.SizeEdit.EditXChanged(style.Dpi);
    if (form.SizeEdit.IsYWaiting()) form.SizeEdit.EditYChanged(style.Dpi);
    style.WidthUnit = form.ComboBoxX->ItemIndex();
    style.HeightUnit = form.ComboBoxY->ItemIndex();
    // A side shown as 0 (a recent 0.5 pixels, or a typed 0) still makes the
    // smallest canvas; only the list of recent sizes leaves it out.
    if (IsValidStyle(style)) form.Styles.Add(style);
    // The canvas takes its size from SizeEdit and not from style, whose figures are in the chosen
    // units: for 21 cm style.Width is 21, while ValueX is in pixels. This must follow the waiting
    // checks above, which bring those pixels up to date.
    TruncatedCanvasSize(form.SizeEdit.ValueX, form.SizeEdit.ValueY, canvas.width, canvas.height);
    canvas.dpi = style.Dpi;
    canvas.kind = form.ComboBoxLayer->ItemIndex();
    canvas.background = form.ComboBoxAlpha->ItemIndex() == kBackgroundColoured;
    // The colour is passed on even for a transparent canvas; the background flag tells which of
    // the two was chosen.
    canvas.backgroundColour = form.BackColor;
    canvas.templateIndex = form.ComboBoxType->ItemIndex();
    return true;
}

}  // namespace vorn
