/*
 * Builds the grid dialog and moves the grid settings through it. ShowGridSettings turns the
 * settings of the main form into field texts, fills both unit pages and the emphasis value, shows
 * the form modally and, after OK, hands everything typed to ApplyGridFields together with the same
 * settings object. The form object is reused, so its fields are reloaded at each showing. The page
 * index doubles as the choice of unit, which ties the order of the pages to the kGrid constants.
 */
#include "shell/gui/grid_set_win.h"

#include "platform/gui/page_control.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "shell/grid_fields.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "view/manga_system.h"

namespace vorn {

TFormGridSet* FormGridSet = nullptr;

namespace {

constexpr int kMinEmphasis = 2, kMaxEmphasis = 256, kDefaultEmphasis = 8;
constexpr const char* kPixelReset = "100";
constexpr const char* kCmReset = "1.0";

// A label and a field of one row of a page.
TEdit* AddSizeRow(TWinControl* page, int y, const char* caption, const char* unit, const char* text)
{
    // The labels are 14 high and the field 21, so an offset of 3 roughly centres them: a row at y
    // 8 has its field at 8 and its labels at 11.
    auto* label = new TLabel(page);
    label->SetBounds(12, y + 3, 40, 14);
    label->Caption = caption;
    auto* edit = new TEdit(page);
    edit->SetBounds(56, y, 72, 21);
    edit->Text = text;
    auto* units = new TLabel(page);
    units->SetBounds(134, y + 3, 40, 14);
    units->Caption = unit;
    return edit;
}

}  // namespace

TFormGridSet::TFormGridSet() : TForm(fsNormal)
{
    Name = "FormGridSet";
    Caption = "グリッド設定";
    BorderStyle = bsDialog;
    BorderIcons = false;
    Position = poScreenCenter;
    ClientWidth = 260;
    ClientHeight = 196;
    PageControl = new TPageControl(this);
    PageControl->SetBounds(8, 8, 244, 96);
    // The two pages alike: a width and a height row in their unit, and a
    // reset button that puts both back to the page's default.
    const struct {
        // Addresses of the form's own members, so that the loop below can store each control it
        // creates in the right one.
        TTabSheet** page;
        const char *caption, *unit, *reset;
        TEdit **width, **height;
        TButton** button;
    } pages[] = {{&TabSheetPixel, "Pixel", "pixel", kPixelReset, &EditWidthPixel, &EditHeightPixel, &ButtonResetPixel},
                 {&TabSheetCm, "Cm", "cm", kCmReset, &EditWidthCm, &EditHeightCm, &ButtonResetCm}};
    // The sheets are created in table order, pixels first; FormActivate and ShowGridSettings
    // compare the active page index with kGridCentimetres, so reordering the rows would swap the
    // units.
    for (const auto& p : pages) {
        TTabSheet* page = *p.page = new TTabSheet(PageControl);
        page->Caption = p.caption;
        TEdit* width = *p.width = AddSizeRow(page, 8, "幅", p.unit, p.reset);
        TEdit* height = *p.height = AddSizeRow(page, 36, "高さ", p.unit, p.reset);
        TButton* button = *p.button = new TButton(page);
        button->SetBounds(172, 22, 60, 23);
        button->Caption = "リセット";
        // The handler runs long after the table and the loop variables are gone, so it captures
        // copies of the pointers; the text itself is a string literal and stays valid.
        const char* reset = p.reset;
        button->OnClick = [width, height, reset](TObject*) {
            width->Text = reset;
            height->Text = reset;
        };
    }
    LabelZoom = new TLabel(this);
    LabelZoom->SetBounds(12, 117, 44, 14);
    LabelZoom->Caption = "拡大時";
    EditZoom = new TEdit(this);
    EditZoom->SetBounds(60, 114, 40, 21);
    UpDownZoom = new TUpDown(this);
    UpDownZoom->SetBounds(100, 114, 16, 21);
    // The field gets no text of its own here; the emphasis is set and read through the position of
    // the up-down control, which keeps to the range 2 to 256.
    UpDownZoom->Associate = EditZoom;
    UpDownZoom->Min = kMinEmphasis;
    UpDownZoom->Max = kMaxEmphasis;
    UpDownZoom->Position = kDefaultEmphasis;
    auto* label9 = new TLabel(this);
    label9->SetBounds(122, 117, 130, 14);
    label9->Caption = "pixel ごとに強調";
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(92, 146, 75, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(176, 146, 75, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    OnActivate = Handler(this, &TFormGridSet::FormActivate);
}

void TFormGridSet::FormActivate(TObject*)
{
    // An index other than the centimetre page falls back to the pixel field, the same rule
    // ShowGridSettings uses when reading the page back.
    TEdit* edit = PageControl->ActivePageIndex() == kGridCentimetres ? EditWidthCm : EditWidthPixel;
    edit->SetFocus();
    edit->SelectAll();
}

void ShowGridSettings()
{
    if (!FormGridSet || !MainForm) return;
    TFormGridSet& form = *FormGridSet;
    // A reference to the live settings, not a copy, so ApplyGridFields changes them in place.
    TGridSettings& grid = MainForm->MangaSystem.grid;
    const TGridFields shown = GridFieldsFrom(grid);
    // Reloading every field replaces the constructor's defaults and drops text left over from a
    // cancelled run.
    form.UpDownZoom->Position = shown.emphasis;
    form.EditWidthPixel->Text = shown.pixelWidth;
    form.EditHeightPixel->Text = shown.pixelHeight;
    form.EditWidthCm->Text = shown.cmWidth;
    form.EditHeightCm->Text = shown.cmHeight;
    form.PageControl->ActivePageIndex = shown.page;
    if (form.ShowModal() == mrOk) {
        // Both pages are collected, not just the active one; the page value tells ApplyGridFields
        // which unit was in front.
        TGridFields typed;
        typed.page = form.PageControl->ActivePageIndex() == kGridCentimetres ? kGridCentimetres : kGridPixels;
        typed.pixelWidth = form.EditWidthPixel->Text();
        typed.pixelHeight = form.EditHeightPixel->Text();
        typed.cmWidth = form.EditWidthCm->Text();
        typed.cmHeight = form.EditHeightCm->Text();
        typed.emphasis = form.UpDownZoom->Position();
        ApplyGridFields(typed, grid);
    }
    // Runs after OK and Cancel alike, and is skipped when no document window is active.
    if (TMDIChild* child = ActiveDocumentWindow()) child->Redraw();
}

}  // namespace vorn
