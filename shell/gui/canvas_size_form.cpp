/*
 * Implements the shared half of the canvas size dialogs and the steps around applying a new size.
 * Typed text goes to SizeEdit, which holds the values; if it accepts them, the other side is
 * worked out from the document's ratio, and then the subclass hears through SizeChanged.
 * ShowDocumentSize has to come first, since without a document there is no ratio and only a
 * fallback resolution.
 */
#include "shell/gui/canvas_size_form.h"

#include "commands/canvas_commands.h"
#include "commands/edit_change.h"
#include "document/manga_engine.h"
#include "foundation/numeric.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "shell/canvas_questions.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/ui_text.h"
#include "view/gui/manga_view_gui.h"

namespace vorn {

namespace {

constexpr int kFallbackDpi = 600;  // only before a document is set
constexpr int kButtonWidth = 75, kButtonHeight = 25, kButtonGap = 5;
constexpr const char* kUnitNames[] = {"pixel", "cm", "inch", "%"};

// One row: the caption, the field and its unit list.
void AddSizeRow(TForm* form, int y, const char* caption, TLabel*& label, TEdit*& edit, TComboBox*& units)
{
    // The three pointers are references to the form's own members, so the assignments fill those.
    // The caption sits 3 pixels lower to centre its 14 pixels on the field's 21.
    label = new TLabel(form);
    label->SetBounds(8, y + 3, TFormCanvasSize::kCaptionWidth, 14);
    label->Caption = caption;
    edit = new TEdit(form);
    edit->SetBounds(TFormCanvasSize::kFieldLeft, y, TFormCanvasSize::kFieldWidth, 21);
    edit->Text = "512";
    units = new TComboBox(form);
    units->SetBounds(TFormCanvasSize::kUnitLeft, y, 64, 21);
    for (const char* unit : kUnitNames) units->Items->Add(unit);
}

}  // namespace

TFormCanvasSize::TFormCanvasSize(const char* name, const char* caption, bool keepAspect) : TForm(fsNormal)
{
    Name = name;
    Caption = caption;
    Position = poScreenCenter;
    AddSizeRow(this, 8, "幅", LabelWidth, EditWidth, ComboBoxX);
    AddSizeRow(this, 36, "高さ", LabelHeight, EditHeight, ComboBoxY);
    CheckBoxAspect = new TCheckBox(this);
    CheckBoxAspect->SetBounds(kFieldLeft, 64, 150, 17);
    CheckBoxAspect->Caption = "縦横比を固定";
    CheckBoxAspect->Checked = keepAspect;
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    TurnInputMethodOff(EditWidth);
    TurnInputMethodOff(EditHeight);
    // Attached once all four controls exist and before any handler below can reach SizeEdit.
    SizeEdit.Attach(EditWidth, ComboBoxX, EditHeight, ComboBoxY);

    TakeTypedText(EditWidth, [this] { EditWidthKeyUp(); });
    TakeTypedText(EditHeight, [this] { EditHeightKeyUp(); });
    // One typed character can lead to SizeChanged twice, here and from the key-up handler, so an
    // override must bear being repeated.
    EditWidth->OnChange = [this](TObject*) { SizeChanged(); };
    EditHeight->OnChange = [this](TObject*) { SizeChanged(); };
    ComboBoxX->OnSelect = [this](TObject*) { SizeEdit.UnitXChanged(Dpi()); };
    ComboBoxY->OnSelect = [this](TObject*) { SizeEdit.UnitYChanged(Dpi()); };
    OnShow = [this](TObject*) { EditWidth->SetFocus(); };
    // Selecting the whole width lets the first digit typed replace it.
    OnActivate = [this](TObject*) {
        EditWidth->SetFocus();
        EditWidth->SelectAll();
    };
}

void TFormCanvasSize::TurnInputMethodOff(TEdit* edit) { edit->setAttribute(Qt::WA_InputMethodEnabled, false); }

void TFormCanvasSize::PlaceButtons(int right, int top)
{
    // With right = 300, Cancel spans 225 to 300 and OK spans 145 to 220, leaving the gap of 5.
    BitBtnCancel->SetBounds(right - kButtonWidth, top, kButtonWidth, kButtonHeight);
    BitBtnOk->SetBounds(right - 2 * kButtonWidth - kButtonGap, top, kButtonWidth, kButtonHeight);
}

int TFormCanvasSize::Dpi() const { return Document ? Document->dpi : kFallbackDpi; }

void TFormCanvasSize::ShowDocumentSize(CMangaEngine& document)
{
    // Kept as a plain pointer, not owned: the document must outlive its use by the dialog.
    Document = &document;
    SizeEdit.SetSize(kUnitPixel, kUnitPixel, document.width, document.height, document.dpi);
}

void TFormCanvasSize::RequestedSize(int& width, int& height) const
{
    // Reads SizeEdit's values and not the field texts, so text that was not accepted has no
    // effect.
    RequestedCanvasSize(SizeEdit.ValueX, SizeEdit.ValueY, width, height);
}

// A key that takes nothing over (an arrow, Shift, a typo) leaves the other
// side alone: worked out again from this side's whole pixels, a height the
// user typed could move by one.
void TFormCanvasSize::EditWidthKeyUp()
{
    if (SizeEdit.EditXChanged(Dpi())) KeepAspectFromWidth();
    SizeChanged();
}

void TFormCanvasSize::EditHeightKeyUp()
{
    if (SizeEdit.EditYChanged(Dpi())) KeepAspectFromHeight();
    SizeChanged();
}

// The side kept in ratio is a whole pixel count, the one the canvas will
// take: a field in pixels shows its pixels cut to a whole number, so a
// fraction left there would show one pixel less than is applied.
void TFormCanvasSize::KeepAspectFromWidth()
{
    if (!Document || !CheckBoxAspect->Checked() || !AspectAllowed()) return;
    // The cast keeps the division from being done in integers, which would give 0 for a landscape
    // page. For a 3000 x 2000 document, a width of 1000 gives 666.67, so the height becomes 667.
    SizeEdit.SetValueY(RoundHalfAway(static_cast<double>(Document->height) / Document->width * SizeEdit.ValueX), Dpi());
}

void TFormCanvasSize::KeepAspectFromHeight()
{
    if (!Document || !CheckBoxAspect->Checked() || !AspectAllowed()) return;
    // The reverse does not always lead back: in a 3000 x 2000 document a height of 667 gives
    // 1000.5, which rounds to a width of 1001, not 1000.
    SizeEdit.SetValueX(RoundHalfAway(static_cast<double>(Document->width) / Document->height * SizeEdit.ValueY), Dpi());
}

bool ConfirmCanvasSize(TForm* owner, const CMangaEngine& document, int width, int height)
{
    // A size that is no enlargement passes without a question; otherwise every answer but OK
    // counts as a refusal.
    if (!IsEnlargement(document, width, height)) return true;
    return ShowMessageBox(owner, EnlargementQuestion(width, height), kMbIconInformation, kMbOkCancel) == kAnswerOk;
}

void ShowCanvasSizeChange(TMDIChild& child, TCanvasChange result)
{
    // A null message means there is nothing to report. The steps below run in either case.
    if (const char* message = CanvasChangeMessage(result)) ShowMessageBox(&child, message, kMbIconWarning, kMbOk);
    child.View.UpdateViewport(true, false, -1);
    child.View.CenterCanvas();
    // Comes after the centring because this call redraws the canvas and would otherwise paint it
    // at its old position.
    child.FormResize(&child);
    if (MainForm) MainForm->UpdateWindows(RefreshForChange(kChangeCanvasSize));
}

}  // namespace vorn
