#include "layerpanels/gui/object_text_win.h"

#include <gtest/gtest.h>

#include "foundation/blit_desc.h"
#include "foundation/blit_mode.h"
#include "foundation/config_file.h"
#include "foundation/engine_env.h"
#include "foundation/ui_text_id.h"
#include "object_dialog_fixture.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/strings.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "support/failing_allocation.h"
#include "vector/font_list.h"

namespace vorn {
namespace {

const char kFace[] = "ＭＳ ゴシック";

struct TextObjectDialog : testing::Test, TObjectDialogFixture {
    TFormObjectText form;
    CFontList& fonts = program.fonts;

    TextObjectDialog()
    {
        form.DoCreate();
        fonts.Add(kFace, 128);
        fonts.Add("@ＭＳ ゴシック", 128);
        fonts.Add("DejaVu Sans", 0);
    }

    CMangaVector& AddText(const std::string& line, const char* face = kFace)
    {
        CMangaVector& text = Add();
        text.MakeText(line);
        text.balloon.faceName = face;
        text.balloon.pixelUnit = 1;
        text.balloon.size = 20;
        text.balloon.lines = {line};
        text.RenderText(text.balloon);
        return text;
    }
};

TEST_F(TextObjectDialog, SeveralSelectedTextsTakeTheSettingsAsOneStepAndKeepTheirTexts)
{
    AddText("いち");
    AddText("に");
    Add().SetRect(10, 10, 50, 50);
    AddText("さん");
    for (int i = 0; i < 4; ++i) layer->objects.SetSelected(i, true);
    const std::string before = Objects();
    Answer("FormObjectText", mrOk, [&] {
        EXPECT_EQ(form.Caption(), "テキストオブジェクト (複数設定)");
        EXPECT_FALSE(form.Memo->Visible());
        form.Timer1Timer(nullptr);
        EXPECT_TRUE(form.BitBtnOk->Enabled());  // no text needed
        form.CheckBoxBold->Checked = true;
        form.ComboBoxSize->Text = "30";
    });
    ASSERT_TRUE(EditTextObjects(&form, Target(3)));
    for (int i : {0, 1, 3}) {
        const CMangaVector& text = *layer->objects.Get(i);
        EXPECT_TRUE(text.balloon.bold) << i;
        EXPECT_DOUBLE_EQ(text.balloon.size, 30) << i;
        EXPECT_EQ(text.box.height, 30) << i;  // rendered again at the new size
    }
    EXPECT_EQ(layer->objects.Get(0)->balloon.lines, std::vector<std::string>{"いち"});
    EXPECT_EQ(layer->objects.Get(3)->GetName(), "さん");
    EXPECT_EQ(layer->objects.Get(2)->balloon.size, 10.0);  // the rectangle is left alone
    EXPECT_EQ(undo.GetUndoRecord()->label, "Vector Property");
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(Objects(), before);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(TextObjectDialog, OneTextTakesItsNewLinesAndCancelKeepsEverything)
{
    AddText("まえ");
    const std::string before = Objects();
    Answer("FormObjectText", mrCancel, [&] {
        EXPECT_EQ(form.Caption(), "テキストオブジェクト");
        EXPECT_EQ(form.Memo->Lines->Text(), "まえ");
        form.Memo->Lines->SetText("あと");
    });
    EXPECT_FALSE(EditTextObjects(&form, Target(0)));
    EXPECT_EQ(Objects(), before);

    Answer("FormObjectText", mrOk, [&] {
        form.Memo->Lines->SetText("一行目\n二行目");
        form.ComboBoxLineMargin->Text = "4";
    });
    ASSERT_TRUE(EditTextObjects(&form, Target(0)));
    const CMangaVector& text = *layer->objects.Get(0);
    EXPECT_EQ(text.balloon.lines, (std::vector<std::string>{"一行目", "二行目"}));
    EXPECT_EQ(text.GetName(), "一行目");
    EXPECT_EQ(text.box.height, 20 + 4 + 20 + 4);
    EXPECT_TRUE(doc.modified);
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(Objects(), before);
}

// The memo holds the text's lines as they are, blank ones too: OK without
// a change leaves the text as it was.
TEST_F(TextObjectDialog, EditingAgainKeepsEveryLineBlankOnesToo)
{
    const std::vector<std::string> texts[] = {{"", "あ"}, {"", "", "い"}, {"う", "", "", "え"}, {"お", ""}};
    for (const auto& lines : texts) {
        CMangaVector& text = AddText("x");
        text.balloon.lines = lines;
        const int index = layer->objects.count - 1;
        Answer("FormObjectText", mrOk);
        ASSERT_TRUE(EditTextObjects(&form, Target(index)));
        EXPECT_EQ(layer->objects.Get(index)->balloon.lines, lines) << lines.size();
    }
}

// Each opening sets the caption again, in the interface language: editing
// one text, several together, and a new text.
TEST_F(TextObjectDialog, CaptionIsInTheInterfaceLanguageEachTimeItOpens)
{
    AddText("いち");
    AddText("に");
    const uint8_t savedLanguage = GetEngineEnv().language;
    struct {
        uint8_t language;
        const char* one;
        const char* several;
    } cases[] = {
        {1, "Text Object", "Text Object (Multiple)"},
        {0, "テキストオブジェクト", "テキストオブジェクト (複数設定)"},
    };
    for (const auto& c : cases) {
        GetEngineEnv().language = c.language;
        std::string seen;
        const auto note = [&] { seen = form.Caption(); };
        for (bool several : {false, true}) {
            layer->objects.SetSelected(0, true);
            layer->objects.SetSelected(1, several);
            Answer("FormObjectText", mrCancel, note);
            EditTextObjects(&form, Target(0));
            EXPECT_EQ(seen, several ? c.several : c.one);
        }
        Answer("FormObjectText", mrCancel, note);
        EXPECT_FALSE(AskNewText(&form, 600));
        EXPECT_EQ(seen, c.one);
    }
    GetEngineEnv().language = savedLanguage;
}

TEST_F(TextObjectDialog, WithoutMemoryForTheNewTextNothingChangesAndThePersonIsTold)
{
    AddText("まえ");
    const std::string before = Objects();
    Answer("FormObjectText", mrOk, [&] { form.ComboBoxSize->Text = "30"; });
    {
        CFailingAllocation exhausted;
        EXPECT_FALSE(EditTextObjects(&form, Target(0)));
    }
    EXPECT_EQ(GetLastMessageBox().text, "text " + std::to_string(kTextNoMemory));
    EXPECT_EQ(Objects(), before);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(doc.modified);
}

TEST_F(TextObjectDialog, AFaceThatIsNotInstalledIsAskedAboutFirst)
{
    AddText("字", "Gone Face");
    const std::string before = Objects();
    TModalAnswer no;
    no.kind = TModalKind::MessageBox;
    no.result = kAnswerCancel;
    PushModalAnswer(no);
    Answer("FormObjectText", mrOk);
    EXPECT_FALSE(EditTextObjects(&form, Target(0)));
    EXPECT_EQ(GetLastMessageBox().text, "text " + std::to_string(kTextMissingFont) + "\n\nGone Face");
    EXPECT_EQ(PendingModalAnswers(), 1u);  // the dialog never showed
    EXPECT_EQ(Objects(), before);

    TModalAnswer yes = no;
    yes.result = kAnswerOk;
    ClearModalAnswers();
    PushModalAnswer(yes);
    Answer("FormObjectText", mrOk, [&] { form.CheckBoxItalic->Checked = true; });
    EXPECT_TRUE(EditTextObjects(&form, Target(0)));
    EXPECT_TRUE(layer->objects.Get(0)->balloon.italic);
}

TEST_F(TextObjectDialog, ControlsFollowTheRulesOfTheirFields)
{
    form.FillFontList(fonts);
    // An "@" face is the vertical variant: picking it checks "縦書き".
    form.ComboBoxFont->ItemIndex = 1;
    form.ComboBoxFontSelect(nullptr);
    EXPECT_TRUE(form.CheckBoxColumn->Checked());
    EXPECT_EQ(form.LastFontIndex, 1);
    form.ComboBoxFont->ItemIndex = 0;
    form.ComboBoxFontSelect(nullptr);
    EXPECT_FALSE(form.CheckBoxColumn->Checked());

    // The arrows step by half a point and stop at 0.5.
    form.ComboBoxSize->Text = "0.7";
    form.StepSize(-1);
    EXPECT_EQ(form.ComboBoxSize->Text(), "0.5");
    form.StepSize(-1);
    EXPECT_EQ(form.ComboBoxSize->Text(), "0.5");
    form.ComboBoxSize->Text = "big";
    form.StepSize(1);
    EXPECT_EQ(form.ComboBoxSize->Text(), "big");

    // The memo shows the size the text has in the document at the zoom:
    // 10 pt x 0.5 at 600 dpi is 41.7, cut to 41. Text that is no number
    // counts as 10 unzoomed, and the status bar names the field.
    program.SetZoom(0.5);
    form.Dpi = 600;
    form.ComboBoxSize->Text = "10";
    form.UpdatePreviewFont();
    EXPECT_EQ(form.Memo->Font->Height(), 41);
    EXPECT_EQ(form.StatusBar->SimpleText(), "");
    form.ComboBoxSize->Text = "big";
    form.UpdatePreviewFont();
    EXPECT_EQ(form.Memo->Font->Height(), 83);
    EXPECT_NE(form.StatusBar->SimpleText().find("サイズ"), std::string::npos);
    // Sizes past any window's reach show at the largest or smallest height.
    for (const auto& [size, height] : {std::pair{"1e9", 8000}, {"-1e9", 1}, {"1e308", 8000}}) {
        form.ComboBoxSize->Text = size;
        form.UpdatePreviewFont();
        EXPECT_EQ(form.Memo->Font->Height(), height) << size;
    }

    // OK needs a line while the memo shows.
    form.Memo->Lines->Clear();
    form.Timer1Timer(nullptr);
    EXPECT_FALSE(form.BitBtnOk->Enabled());
    form.Memo->Lines->SetText("ね");
    form.Timer1Timer(nullptr);
    EXPECT_TRUE(form.BitBtnOk->Enabled());
}

// The box of the inked pixels (alpha or darkness at least half) of rows
// y0..y1 of a picture on white paper.
NRECT InkBox(const CImage32& image, int y0, int y1)
{
    int left = image.width, right = -1, top = y1 + 1, bottom = -1;
    for (int y = y0; y <= y1; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.GetPixel(x, y) & 0xFF) >= 128) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return NRECT(left, top, right - left + 1, bottom - top + 1);
}

TEST_F(TextObjectDialog, TickingColumnChoosesTheVerticalFaceAndItsPreviewStandsUpright)
{
    form.FillFontList(fonts);
    form.ComboBoxFont->ItemIndex = 0;
    form.Memo->Visible = true;
    form.Memo->Lines->SetText("一");
    form.Show();
    form.UpdatePreviewFont();
    // Ticked: the face's vertical variant, and the column shows the stroke
    // of 一 across the column, as printed.
    form.CheckBoxColumn->Checked = true;
    EXPECT_EQ(form.ComboBoxFont->Text(), "@ＭＳ ゴシック");
    const CImage32& column = form.ColumnPicture();
    ASSERT_GT(column.height, 0);
    const NRECT upright = InkBox(column, 0, column.height - 1);
    EXPECT_GT(upright.width, 3 * upright.height);
    // Cleared: the plain face again; a plain face with the tick (as a stored
    // object may have) draws the stroke on its side, down the column.
    form.CheckBoxColumn->Checked = false;
    EXPECT_EQ(form.ComboBoxFont->Text(), kFace);
    CMangaVector& stored = AddText("一");
    stored.balloon.vertical = 1;
    form.LoadFromObject(stored);
    EXPECT_TRUE(form.CheckBoxColumn->Checked());
    EXPECT_EQ(form.ComboBoxFont->Text(), kFace);
    form.UpdatePreviewFont();
    const NRECT lying = InkBox(form.ColumnPicture(), 0, form.ColumnPicture().height - 1);
    EXPECT_GT(lying.height, 3 * lying.width);
    // A face without a vertical variant stays as it is.
    form.ComboBoxFont->ItemIndex = 2;
    form.CheckBoxColumn->Checked = true;
    EXPECT_EQ(form.ComboBoxFont->Text(), "DejaVu Sans");
    form.Hide();
}

// A vertical text wider than the column shows as the whole text drawn: its
// first lines at the right (blank ones take no room), the rest past the
// column's left edge.
TEST_F(TextObjectDialog, ColumnOfALongTextShowsItsFirstLinesAsTheWholeTextDraws)
{
    constexpr int kColumnMargin = 6;
    form.FillFontList(fonts);
    form.ComboBoxFont->ItemIndex = 0;
    form.Memo->Visible = true;
    std::vector<std::string> lines = {"", ""};
    for (int i = 0; i < 40; ++i) lines.push_back("縦書きgyテキスト" + std::to_string(i));
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    form.Memo->Text = text;
    lines.push_back("");
    form.Show();
    form.ComboBoxUnit->ItemIndex = 1;
    form.ComboBoxSize->Text = "20";
    form.UpdatePreviewFont();
    form.CheckBoxColumn->Checked = true;
    const CImage32& column = form.ColumnPicture();
    ASSERT_GT(column.width, 0);

    CTextBalloon whole;
    whole.faceName = form.ComboBoxFont->Text();
    whole.vertical = whole.pixelUnit = 1;
    whole.size = form.Memo->Font->Height();
    whole.lines = lines;
    CImage32 picture;
    ASSERT_TRUE(whole.Render32(picture, form.Dpi));
    ASSERT_GT(picture.width, 4 * column.width);
    CImage32 expected(column.width, column.height);
    expected.Fill(0xFFFFFFFF);
    TBltDesc alpha;
    alpha.mode = kBlitMixByAlpha;
    BlendImage32(expected, alpha, column.width - picture.width - kColumnMargin, kColumnMargin, picture);
    int differing = 0;
    for (int y = 0; y < column.height; ++y) {
        for (int x = 0; x < column.width; ++x) differing += column.GetPixel(x, y) != expected.GetPixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(InkBox(column, 0, column.height - 1).width, column.width / 2);
}

TEST_F(TextObjectDialog, KeepsItsSizeAndLastFontInTheSettings)
{
    CConfigFile config;
    form.ClientWidth = 611;
    form.ClientHeight = 377;
    form.LastFontIndex = 2;
    form.SavePlacement(config);
    TFormObjectText again;
    again.DoCreate();
    again.LoadSettings(config);
    EXPECT_EQ(again.ClientWidth(), 611);
    EXPECT_EQ(again.ClientHeight(), 377);
    EXPECT_EQ(again.LastFontIndex, 2);
    again.FillFontList(fonts);
    EXPECT_EQ(again.ComboBoxFont->Text(), "DejaVu Sans");

    // A negative index from a hand-edited file counts as the first font.
    config.SetNum("ObjectTextWindow", "LastFontIndex", -4);
    again.LoadSettings(config);
    EXPECT_EQ(again.LastFontIndex, 0);
}

}  // namespace
}  // namespace vorn
