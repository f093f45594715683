/*
 * Edits the text, font and spacing of text objects, and asks for the text of a new one, with a
 * live preview. Fields change the preview alone: UpdatePreviewFont turns the size into the memo's
 * font height, then FormResize places the memo and the vertical column and calls PaintColumn,
 * which draws with that height. An edited object is touched by ApplyToObject alone, through the
 * record that Settings gathers. The face list and the vertical tick follow each other, so
 * LoadFromObject sets the tick before the face. Dpi and the font list have to be set before a load
 * or a show.
 */
#include "layerpanels/gui/object_text_win.h"

#include <algorithm>

#include "foundation/blit_desc.h"
#include "foundation/blit_mode.h"
#include "foundation/config_file.h"
#include "foundation/text_convert.h"
#include "foundation/units.h"
#include "layerpanels/dialog_fields.h"
#include "layerpanels/gui/dialog_parts.h"
#include "layerpanels/object_messages.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/strings.h"
#include "platform/gui/text_controls.h"
#include "platform/gui/timer.h"
#include "platform/vertical_forms.h"
#include "vector/font_list.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

TFormObjectText* FormObjectText = nullptr;

namespace {
const char kSection[] = "ObjectTextWindow";

// The active document view's zoom; 1 without a document window.
double ActiveViewZoom()
{
    const CMangaEvent* event = ProgramHost().ActiveController();
    return event && event->view ? event->view->info.zoom : 1.0;
}

// kSizeArrowRest is the middle of the arrows' range of 1 to 10000, so a click either way has room.
constexpr int kPanelHeight = 112, kSwatchSide = 24, kColumnWidth = 120, kSizeArrowRest = 5000;
constexpr int kMaxDialogSide = 8000;
// Pixels left free above the text and to its right in the vertical column.
constexpr int kColumnMargin = 6;  // a window larger than any screen
constexpr double kUnscaledHeight = 10, kSizeStep = 0.5, kMinSize = 0.5;
constexpr TBpp32 kPaper = 0xFFFFFFFF;

// The lines as one memo text, blank ones kept: added one by one, a blank
// first line would vanish, as an empty memo reads as no lines at all.
std::string MemoText(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// The memo's lines as its text holds them, read at once: the memo's line
// list reads its whole text again for every line and count.
std::vector<std::string> MemoLines(const TMemo& memo)
{
    std::vector<std::string> lines;
    const std::string text = memo.Text();
    if (text.empty()) return lines;
    // An a, two line breaks and a b give three lines, the middle one blank; a break at the end
    // gives a blank last line.
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// Keeps the first lines that reach into a vertical column `width` pixels
// wide, each line that is not blank `lineHeight` pixels across (a blank one
// takes none), and one more whose ink may reach into the last: the column
// shows its first line at the right, and the later lines would all be
// drawn past its left edge.
void KeepLinesInColumn(std::vector<std::string>& lines, int width, int lineHeight)
{
    size_t kept = 0;
    for (int64_t across = 0; kept < lines.size() && across < int64_t{width} + lineHeight; ++kept) {
        if (!lines[kept].empty()) across += lineHeight;
    }
    lines.resize(kept);
}

TCheckBox* AddCheck(TWinControl* parent, int x, int y, int width, const char* caption)
{
    TCheckBox* box = new TCheckBox(parent);
    box->SetBounds(x, y, width, 17);
    box->Caption = caption;
    return box;
}

TComboBox* AddNumberList(TWinControl* parent, int x, int y, int width, std::initializer_list<const char*> items,
                         const char* text)
{
    // An open list: the person may type a value, so readers of these fields must expect text that
    // is no number.
    TComboBox* list = new TComboBox(parent, csDropDown);
    list->SetBounds(x, y, width, 21);
    for (const char* item : items) list->Items->Add(item);
    list->Text = text;
    return list;
}
}  // namespace

TFormObjectText::TFormObjectText() : TForm(fsNormal)
{
    Name = "FormObjectText";
    Caption = "テキストオブジェクト";
    BorderStyle = bsSizeable;
    Position = poScreenCenter;
    ClientWidth = 520;
    ClientHeight = 330;
    BuildPanel();
    StatusBar = AddStatusBar(this);
    Memo = new TMemo(this);
    Memo->ScrollBars = ssBoth;
    Memo->WordWrap = false;
    PaintBoxColumn = new TPaintBox(this);
    PaintBoxColumn->Visible = false;
    Timer1 = new TTimer(this);
    // The timer polls the memo ten times a second to switch OK on and off.
    Timer1->Interval = 100;
    ConnectHandlers();
}

void TFormObjectText::BuildPanel()
{
    Panel = new TPanel(this);
    Panel->Align = alTop;
    Panel->Height = kPanelHeight;
    Panel->BevelOuter = bvNone;
    LabelFont = AddLabel(Panel, 8, 10, "フォント名");
    ComboBoxFont = new TComboBox(Panel, csDropDownList);
    ComboBoxFont->SetBounds(72, 6, 190, 21);
    LabelSize = AddLabel(Panel, 272, 10, "サイズ");
    ComboBoxSize =
        AddNumberList(Panel, 312, 6, 64,
                      {"3", "6", "8", "9", "10", "11", "12", "14", "18", "24", "30", "36", "48", "60", "72"}, "10");
    UpDownSize = new TUpDown(Panel);
    UpDownSize->SetBounds(376, 6, 17, 21);
    UpDownSize->Min = 1;
    UpDownSize->Max = 10000;
    UpDownSize->Position = kSizeArrowRest;
    LabelUnit = AddLabel(Panel, 400, 10, "単位");
    ComboBoxUnit = new TComboBox(Panel, csDropDownList);
    ComboBoxUnit->SetBounds(432, 6, 70, 21);
    // The order counts: index 0 is read as points and 1 as pixels.
    for (const char* unit : {"pt", "pixel"}) ComboBoxUnit->Items->Add(unit);

    CheckBoxBold = AddCheck(Panel, 8, 34, 60, "太字");
    CheckBoxItalic = AddCheck(Panel, 72, 34, 80, "イタリック");
    CheckBoxUnder = AddCheck(Panel, 156, 34, 63, "下線");
    CheckBoxStrike = AddCheck(Panel, 220, 34, 80, "打ち消し");
    CheckBoxColumn = AddCheck(Panel, 304, 34, 74, "縦書き");
    CheckBoxAA = AddCheck(Panel, 380, 34, 110, "AntiAliasing");

    LabelCharMargin = AddLabel(Panel, 8, 62, "字間");
    ComboBoxCharMargin = AddNumberList(Panel, 40, 58, 56, {"0", "1", "2", "3", "4", "5"}, "0");
    LabelLineMargin = AddLabel(Panel, 104, 62, "行間");
    ComboBoxLineMargin = AddNumberList(Panel, 136, 58, 56, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}, "0");
    LabelAlign = AddLabel(Panel, 200, 62, "文字揃え");
    ComboBoxAlign = new TComboBox(Panel, csDropDownList);
    ComboBoxAlign->SetBounds(262, 58, 88, 21);
    // The index itself stands for the stored alignment, 0 to 2 from left to right.
    for (const char* align : {"左揃え", "中央揃え", "右揃え"}) ComboBoxAlign->Items->Add(align);
    LabelColor = AddLabel(Panel, 356, 62, "文字色");
    PaintBoxColor = new TPaintBox(Panel);
    PaintBoxColor->SetBounds(400, 56, kSwatchSide, kSwatchSide);

    AddOkCancel(Panel, BitBtnOk, BitBtnCancel, 344, 84);
}

void TFormObjectText::ConnectHandlers()
{
    OnCreate = Handler(this, &TFormObjectText::FormCreate);
    OnShow = Handler(this, &TFormObjectText::FormShow);
    OnResize = Handler(this, &TFormObjectText::FormResize);
    ComboBoxFont->OnSelect = Handler(this, &TFormObjectText::ComboBoxFontSelect);
    const auto preview = [this](TObject*) { UpdatePreviewFont(); };
    for (TCheckBox* box : {CheckBoxBold, CheckBoxItalic, CheckBoxUnder, CheckBoxStrike}) box->OnClick = preview;
    CheckBoxColumn->OnClick = Handler(this, &TFormObjectText::CheckBoxColumnClick);
    for (TComboBox* list : {ComboBoxSize, ComboBoxUnit, ComboBoxCharMargin, ComboBoxLineMargin})
        list->OnChange = preview;
    // The arrows step the size text itself: the position only tells the
    // direction and goes back to the middle.
    UpDownSize->OnClick = [this](TObject*) {
        // From the rest of 5000 an up click reads, say, 5001 and a down click 4999; the position
        // is read before it is put back.
        const int after = UpDownSize->Position();
        UpDownSize->Position = kSizeArrowRest;
        StepSize(after > kSizeArrowRest ? 1 : -1);
    };
    PaintBoxColor->OnPaint = [this](TObject*) { PaintSwatch(Swatch, TextColor, PaintBoxColor); };
    PaintBoxColor->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        ChooseOpaqueColour(this, TextColor);
        PaintSwatch(Swatch, TextColor, PaintBoxColor);
        PaintColumn();
    };
    PaintBoxColumn->OnPaint = [this](TObject*) { PaintColumn(); };
    Memo->OnChange = [this](TObject*) { PaintColumn(); };
    Timer1->OnTimer = Handler(this, &TFormObjectText::Timer1Timer);
}

void TFormObjectText::FormCreate(TObject*)
{
    ComboBoxUnit->ItemIndex = 0;
    LastFontIndex = 0;
    ComboBoxAlign->ItemIndex = 0;
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(Swatch.Create(kSwatchSide, kSwatchSide));
    TextColor = 0xFF000000;
    FormResize(this);
}

void TFormObjectText::LoadSettings(const CConfigFile& config)
{
    int32_t width = 0, height = 0, font = 0;
    // Without a stored width the rest is not read, and the current size and font stay.
    if (!config.GetNum(kSection, "ClientWidth", width)) return;
    ClientWidth = std::clamp(width, 200, kMaxDialogSide);
    if (config.GetNum(kSection, "ClientHeight", height)) ClientHeight = std::clamp(height, 150, kMaxDialogSide);
    // A saved -1, from no chosen font, becomes 0; the upper end is checked in FillFontList, where
    // the count is known.
    if (config.GetNum(kSection, "LastFontIndex", font)) LastFontIndex = std::max(font, 0);
}

void TFormObjectText::SavePlacement(CConfigFile& config) const
{
    config.SetNum(kSection, "ClientWidth", ClientWidth());
    config.SetNum(kSection, "ClientHeight", ClientHeight());
    config.SetNum(kSection, "LastFontIndex", LastFontIndex);
}

void TFormObjectText::FillFontList(const CFontList& fonts)
{
    // EditTextObjects and AskNewText call this at each opening; a second run would add the faces
    // again.
    if (!FontListPending) return;
    for (int32_t i = 0; i < fonts.GetCount(); ++i) ComboBoxFont->Items->Add(fonts.GetName(i));
    // A stored index may lie past the end when fonts were removed; then no face is chosen here.
    if (LastFontIndex < ComboBoxFont->Items->Count()) ComboBoxFont->ItemIndex = LastFontIndex;
    FontListPending = false;
}

void TFormObjectText::LoadFromObject(const CMangaVector& object)
{
    const CTextBalloon& b = object.balloon;
    // The object's own face follows the tick, as stored: a plain face with
    // vertical writing stays plain (and the last chosen font stays).
    const int32_t lastFont = LastFontIndex;
    // The old text goes first, as setting the ticks can run the preview, which would draw the last
    // object's lines in the column.
    Memo->Lines->Clear();
    CheckBoxBold->Checked = b.bold != 0;
    CheckBoxItalic->Checked = b.italic != 0;
    CheckBoxUnder->Checked = b.underline != 0;
    CheckBoxStrike->Checked = b.strikeOut != 0;
    CheckBoxColumn->Checked = b.vertical != 0;
    ComboBoxUnit->ItemIndex = b.pixelUnit ? 1 : 0;
    CheckBoxAA->Checked = object.prop.antialias;
    ComboBoxSize->Text = DoubleToStringFixed(b.size, 1);
    ComboBoxCharMargin->Text = DoubleToStringFixed(b.charSpacing, 1);
    ComboBoxLineMargin->Text = DoubleToStringFixed(b.lineSpacing, 1);
    ComboBoxAlign->ItemIndex = std::min<int>(b.alignment, 2);
    TextColor = object.prop.color;
    // This follows the vertical tick, whose click handler may switch to the other form of the face
    // and change LastFontIndex; both are put right here. A face not in the list leaves the choice
    // alone.
    const int found = ComboBoxFont->Items->IndexOf(b.faceName);
    if (found >= 0) ComboBoxFont->ItemIndex = found;
    LastFontIndex = lastFont;
    Memo->Text = MemoText(b.lines);
    StatusBar->SimpleText = "";
}

TTextObjectSettings TFormObjectText::Settings() const
{
    TTextObjectSettings s;
    s.face = ComboBoxFont->Text;
    s.bold = CheckBoxBold->Checked;
    s.italic = CheckBoxItalic->Checked;
    s.underline = CheckBoxUnder->Checked;
    s.strikeOut = CheckBoxStrike->Checked;
    s.vertical = CheckBoxColumn->Checked;
    s.antialias = CheckBoxAA->Checked;
    s.unit = ComboBoxUnit->ItemIndex();
    s.alignment = ComboBoxAlign->ItemIndex();
    s.colour = TextColor;
    // The numbers go on as typed; ApplyTextSettings parses them and reports the one it cannot
    // read.
    s.sizeText = ComboBoxSize->Text;
    s.charSpacingText = ComboBoxCharMargin->Text;
    s.lineSpacingText = ComboBoxLineMargin->Text;
    s.lines = MemoLines(*Memo);
    return s;
}

int TFormObjectText::ApplyToObject(CMangaVector& object, bool withText)
{
    const int bad = ApplyTextSettings(Settings(), withText, ProgramHost().FontList(), Dpi, object);
    // In the order of the field numbers that ApplyTextSettings returns, which index this array;
    // kTextFieldNone is tested first, as it has no label.
    const TLabel* labels[] = {LabelSize, LabelCharMargin, LabelLineMargin};
    StatusBar->SimpleText = bad == kTextFieldNone ? std::string() : NotANumberMessage(labels[bad]->Caption());
    return bad;
}

void TFormObjectText::UpdatePreviewFont()
{
    std::string face = ComboBoxFont->Text;
    // The memo writes horizontally, so it takes the plain face; the prefix is one character.
    if (IsVerticalFaceName(face)) face.erase(0, 1);
    Memo->Font->Name = face;
    Memo->Font->Bold = CheckBoxBold->Checked;
    Memo->Font->Italic = CheckBoxItalic->Checked;
    Memo->Font->StrikeOut = CheckBoxStrike->Checked;
    Memo->Font->Underline = CheckBoxUnder->Checked;
    double h = kUnscaledHeight;
    if (ParseFieldNumber(ComboBoxSize->Text, h)) h *= ActiveViewZoom();
    // At a zoom of 0.5, 10 pt on a 600 dpi document gives 5 / 72 * 600 = 41.67, cut to 41 pixels,
    // so the text has the size it has in the view.
    if (ComboBoxUnit->ItemIndex() == 0) h = h / kPointsPerInch * Dpi;
    // Held while still a double: a size typed past any window would not fit an int.
    Memo->Font->Height = static_cast<int>(std::clamp(h, 1.0, static_cast<double>(kMaxDialogSide)));
    // Name the first number field that is no number as it is typed.
    const std::pair<const TComboBox*, const TLabel*> fields[] = {
        {ComboBoxSize, LabelSize}, {ComboBoxCharMargin, LabelCharMargin}, {ComboBoxLineMargin, LabelLineMargin}};
    StatusBar->SimpleText = "";
    for (const auto& [field, label] : fields) {
        double value = 0;
        if (!ReadNumberText(field->Text(), label, StatusBar, value)) break;
    }
    // Lays out and repaints the column as well, so callers need no paint of their own.
    FormResize(this);
}

void TFormObjectText::StepSize(int direction)
{
    double v = 0;
    if (!ParseFieldNumber(ComboBoxSize->Text, v)) return;
    // 10 goes to 10.5 or 9.5; 0.5 stays at 0.5 on a down step.
    v = std::max(v + direction * kSizeStep, kMinSize);
    ComboBoxSize->Text = DoubleToStringFixed(v, 1);
    UpdatePreviewFont();
}

void TFormObjectText::FormShow(TObject*)
{
    UpdatePreviewFont();
    // The memo is hidden when several texts are edited, and a hidden control cannot take the
    // focus.
    if (Memo->Visible() && Memo->Enabled()) Memo->SetFocus();
}

void TFormObjectText::FormResize(TObject*)
{
    const int height = std::max(ClientHeight() - StatusBar->Height() - Panel->Height(), 0);
    const bool column = CheckBoxColumn->Checked() && Memo->Visible();
    // At 520 wide the column takes 120 and the memo 400; below 240 they share the width in halves.
    const int columnWidth = column ? std::min(kColumnWidth, ClientWidth() / 2) : 0;
    Memo->SetBounds(0, Panel->Height(), ClientWidth() - columnWidth, height);
    PaintBoxColumn->SetBounds(ClientWidth() - columnWidth, Panel->Height(), columnWidth, height);
    // Set before the paint below, which returns at once for a hidden column.
    PaintBoxColumn->Visible = column;
    PaintColumn();
}

void TFormObjectText::UpdateVerticalFromFont()
{
    // If this runs CheckBoxColumnClick, that finds the chosen face already in the form the tick
    // asks for and changes no font.
    CheckBoxColumn->Checked = IsVerticalFaceName(ComboBoxFont->Text);
}

void TFormObjectText::CheckBoxColumnClick(TObject*)
{
    std::string face = ComboBoxFont->Text;
    if (IsVerticalFaceName(face)) face.erase(0, 1);
    if (CheckBoxColumn->Checked()) face = kVerticalFacePrefix + face;
    const int index = ComboBoxFont->Items->IndexOf(face);
    // A face without the other form in the list stays chosen; the tick then stands by itself.
    if (index >= 0 && index != ComboBoxFont->ItemIndex()) {
        ComboBoxFont->ItemIndex = index;
        LastFontIndex = index;
    }
    UpdatePreviewFont();
}

void TFormObjectText::ComboBoxFontSelect(TObject*)
{
    // The tick comes first, as the layout at the end of UpdatePreviewFont reads it to show or hide
    // the column.
    UpdateVerticalFromFont();
    UpdatePreviewFont();
    LastFontIndex = ComboBoxFont->ItemIndex();
}

void TFormObjectText::Timer1Timer(TObject*)
{
    // A new or single text needs at least one line; with the memo hidden the texts keep their own.
    const bool enable = !Memo->Visible() || Memo->Lines->Count() > 0;
    if (BitBtnOk->Enabled() != enable) BitBtnOk->Enabled = enable;
}

void TFormObjectText::PaintColumn()
{
    if (!PaintBoxColumn->Visible() || PaintBoxColumn->Width() <= 0 || PaintBoxColumn->Height() <= 0) return;
    if (!column_.Create(PaintBoxColumn->Width(), PaintBoxColumn->Height())) return;
    column_.Fill(kPaper);
    // The text as the object draws it, at the memo's height in pixels.
    CTextBalloon b;
    b.faceName = ComboBoxFont->Text;
    b.bold = CheckBoxBold->Checked;
    b.italic = CheckBoxItalic->Checked;
    b.underline = CheckBoxUnder->Checked;
    b.strikeOut = CheckBoxStrike->Checked;
    b.vertical = 1;
    b.pixelUnit = 1;
    // This height already holds the zoom and the resolution, hence the pixel unit above.
    b.size = Memo->Font->Height();
    b.textColor = TextColor;
    b.lines = MemoLines(*Memo);
    KeepLinesInColumn(b.lines, column_.width, Memo->Font->Height());
    if (!b.lines.empty()) {
        // Vertical lines run right to left: centred when they fit, else the
        // first lines stay in view at the right.
        const int width = b.Size32(Dpi).width;
        // In a column 120 wide, a text 40 wide starts at 40; one 300 wide starts at -186, so its
        // right edge lies 6 pixels inside.
        const int x = width + 2 * kColumnMargin <= column_.width ? (column_.width - width) / 2
                                                                 : column_.width - width - kColumnMargin;
        // Only the part in view is drawn: at a large size it is a small
        // corner of glyphs thousands of pixels across.
        NRECT part(-x, -kColumnMargin, column_.width, column_.height);
        CImage32 picture;
        if (b.Render32Part(picture, Dpi, part)) {
            TBltDesc alpha;
            alpha.mode = kBlitMixByAlpha;
            // Adding part.x undoes the shift: with x at -186, a part that starts at 186 lands at 0
            // in the column.
            BlendImage32(column_, alpha, x + part.x, kColumnMargin + part.y, picture);
        }
    }
    // Runs for an empty memo too, which shows as blank paper.
    column_.PaintToWindow(PaintBoxColumn->Surface(), 0, 0);
}

bool AskNewText(TFormObjectText* form, int dpi)
{
    if (!form) return false;
    form->Dpi = dpi;
    // An earlier edit of several texts may have left the memo hidden.
    form->Memo->Visible = true;
    form->Caption = TextObjectCaption(false);
    form->Memo->Lines->Clear();
    form->FillFontList(ProgramHost().FontList());
    // Brings the tick in line with the chosen face, as the last edited object may have left them
    // apart.
    form->UpdateVerticalFromFont();
    form->StatusBar->SimpleText = "";
    return form->ShowModal() == mrOk;
}

}  // namespace vorn
