// File > New through the new-canvas dialog, as the menu runs it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>
#include <functional>
#include <string>

#include "document/manga_engine.h"
#include "foundation/config_file.h"
#include "foundation/engine_env.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/key_state.h"
#include "platform/modal_script.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/new_win.h"
#include "program_forms_fixture.h"

namespace vorn {
namespace {

class NewCanvasDialogTest : public ProgramFormsTest {
protected:
    void TearDown() override
    {
        ProgramFormsTest::TearDown();
        GetEngineEnv().language = 0;  // a new start begins in Japanese
    }
    // Starts the program again, as after files were put in its folder.
    void Restart()
    {
        DestroyProgramForms();
        CreateProgramForms();
    }
    // Runs File > New with `fill` acting as the user inside the dialog.
    void RunNew(int result, std::function<void()> fill)
    {
        TModalAnswer a;
        a.kind = TModalKind::Form;
        a.target = "FormNew";
        a.result = result;
        a.action = std::move(fill);
        PushModalAnswer(a);
        MainForm->FileNewItem->Click();
        EXPECT_EQ(PendingModalAnswers(), 0u);
    }
    void Close()
    {
        TCloseAction action = caFree;
        MainForm->FormClose(MainForm, action);
    }
    static void Type(TEdit* edit, const std::string& text)
    {
        edit->Text = text;
        if (edit == FormNew->EditWidth)
            FormNew->EditWidthKeyUp();
        else
            FormNew->EditHeightKeyUp();
    }
};

TEST_F(NewCanvasDialogTest, FirstStartShowsTwoThousandPixelsAt600DpiIn32BitTransparent)
{
    TFormNew& form = *FormNew;
    EXPECT_EQ(form.EditWidth->Text(), "2000");
    EXPECT_EQ(form.EditHeight->Text(), "2000");
    EXPECT_EQ(form.ComboBoxX->ItemIndex(), 0);
    EXPECT_EQ(form.ComboBoxY->ItemIndex(), 0);
    EXPECT_EQ(form.ComboBoxDpi->Text(), "600");
    EXPECT_EQ(form.ComboBoxLayer->ItemIndex(), 2);
    EXPECT_EQ(form.ComboBoxAlpha->ItemIndex(), 0);
    EXPECT_EQ(form.ListBoxStyle->Items->Count(), 0);
    EXPECT_EQ(form.StatusBar->SimpleText(), "");
}

TEST_F(NewCanvasDialogTest, A4At600DpiMakesA4960By7015DocumentAndARecentSize)
{
    RunNew(mrOk, [] {
        TFormNew& form = *FormNew;
        EXPECT_FALSE(form.ButtonDelete->Enabled());
        EXPECT_EQ(form.ComboBoxType->ItemIndex(), -1);
        form.ComboBoxType->ItemIndex = 7;  // A4 ( 21.0 x 29.7 cm )
        form.ComboBoxTypeSelect(&form);
        EXPECT_EQ(form.ComboBoxX->ItemIndex(), 1);
        EXPECT_EQ(form.ComboBoxY->ItemIndex(), 1);
        EXPECT_EQ(form.EditWidth->Text(), "21.00");
        EXPECT_EQ(form.EditHeight->Text(), "29.70");
        EXPECT_NEAR(form.SizeEdit.ValueX, 4960.63, 0.005);
        EXPECT_NEAR(form.SizeEdit.ValueY, 7015.75, 0.005);
    });
    TMDIChild* child = MainForm->ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Engine->width, 4960);
    EXPECT_EQ(child->Engine->height, 7015);
    EXPECT_EQ(child->Engine->dpi, 600);
    EXPECT_EQ(child->Engine->layers.count, 1);  // only the first two presets add a guide
    EXPECT_EQ(child->Engine->GetActiveLayer()->kind, kLayer32);
    ASSERT_EQ(FormNew->Styles.GetCount(), 1);
    const TMangaStyle& s = FormNew->Styles.GetItem(0);
    EXPECT_EQ(s.Width, 21.0);
    EXPECT_DOUBLE_EQ(s.Height, 29.7);
    EXPECT_EQ(s.WidthUnit, 1);
    EXPECT_EQ(s.Dpi, 600);

    // The same size again keeps one entry; Cancel changes nothing.
    RunNew(mrOk, [] {});
    EXPECT_EQ(FormNew->Styles.GetCount(), 1);
    EXPECT_EQ(MainForm->DocumentWindows().size(), 2u);
    RunNew(mrCancel, [] { FormNew->EditWidth->Text = "5"; });
    EXPECT_EQ(MainForm->DocumentWindows().size(), 2u);
}

TEST_F(NewCanvasDialogTest, AResolutionOfZeroNegativeOrTextIsRefusedAndTheOldOneKept)
{
    CConfigFile config;
    config.SetNum("NewWindow", "Dpi", 0);  // a damaged key keeps the default
    ASSERT_TRUE(config.Save(dir + "config.xml"));
    Restart();
    EXPECT_EQ(FormNew->ComboBoxDpi->Text(), "600");
    for (const char* text : {"0", "-300", "abc"}) {
        RunNew(mrOk, [text] {
            TFormNew& form = *FormNew;
            form.ComboBoxDpi->Text = text;
            Type(form.EditWidth, "100");
            EXPECT_EQ(form.SizeEdit.ValueX, 2000.0) << text;  // the typed size waits for a resolution
            form.ComboBoxType->ItemIndex = 7;
            form.ComboBoxTypeSelect(&form);
            EXPECT_EQ(form.EditWidth->Text(), "21.0") << text;
            EXPECT_EQ(form.SizeEdit.ValueX, 2000.0) << text;
        });
        EXPECT_EQ(MainForm->ActiveChild(), nullptr) << text;
        EXPECT_EQ(FormNew->Styles.GetCount(), 0) << text;
    }
    // A valid resolution is remembered; a refused one leaves it stored.
    FormNew->ComboBoxDpi->Text = "350";
    Close();
    FormNew->ComboBoxDpi->Text = "0";
    Close();
    CConfigFile saved;
    ASSERT_TRUE(saved.Load(dir + "config.xml"));
    int32_t dpi = 0;
    EXPECT_TRUE(saved.GetNum("NewWindow", "Dpi", dpi));
    EXPECT_EQ(dpi, 350);
}

// A unit picked while the resolution field is being retyped cannot show
// the side in it: the list keeps the unit the figure is read in, so what is
// typed next makes the canvas the dialog showed, and the recent size.
TEST_F(NewCanvasDialogTest, AUnitPickedWithoutAResolutionStaysWithTheFigure)
{
    RunNew(mrOk, [] {
        TFormNew& form = *FormNew;
        form.ComboBoxDpi->Text = "";
        form.ComboBoxX->ItemIndex = 1;  // cm
        form.ComboBoxXSelect(&form);
        form.ComboBoxY->ItemIndex = 2;  // inch
        form.ComboBoxYSelect(&form);
        EXPECT_EQ(form.ComboBoxX->ItemIndex(), 0);
        EXPECT_EQ(form.ComboBoxY->ItemIndex(), 0);
        form.ComboBoxDpi->Text = "600";
        Type(form.EditWidth, "10");
        Type(form.EditHeight, "20");
    });
    ASSERT_NE(MainForm->ActiveChild(), nullptr);
    EXPECT_EQ(MainForm->ActiveChild()->Engine->width, 10);
    EXPECT_EQ(MainForm->ActiveChild()->Engine->height, 20);
    ASSERT_EQ(FormNew->Styles.GetCount(), 1);
    EXPECT_EQ(StyleLineText(FormNew->Styles.GetItem(0)), "10 pixel * 20 pixel / 600 dpi");
}

// A side typed, or a preset picked, while the resolution field is being
// retyped waits for a resolution; on OK the canvas is the size shown. A
// size taken before a change of resolution keeps its pixels.
TEST_F(NewCanvasDialogTest, ASideGivenWithoutAResolutionIsTakenOnOk)
{
    const struct {
        const char* name;
        std::function<void(TFormNew&)> fill;
        int width, height;
        const char* line;
    } cases[] = {
        {"typed", [](TFormNew& form) { Type(form.EditWidth, "1000"); }, 1000, 2000,
         "1000 pixel * 2000 pixel / 600 dpi"},
        {"preset",
         [](TFormNew& form) {
             form.ComboBoxType->ItemIndex = 7;  // A4 ( 21.0 x 29.7 cm )
             form.ComboBoxTypeSelect(&form);
         },
         4960, 7015, "21.00 cm * 29.70 cm / 600 dpi"},
    };
    for (const auto& c : cases) {
        RunNew(mrOk, [&c] {
            TFormNew& form = *FormNew;
            form.ComboBoxDpi->Text = "";
            const double before = form.SizeEdit.ValueX;
            c.fill(form);
            EXPECT_EQ(form.SizeEdit.ValueX, before) << c.name;  // no pixels without a resolution
            form.ComboBoxDpi->Text = "600";
        });
        ASSERT_NE(MainForm->ActiveChild(), nullptr) << c.name;
        EXPECT_EQ(MainForm->ActiveChild()->Engine->width, c.width) << c.name;
        EXPECT_EQ(MainForm->ActiveChild()->Engine->height, c.height) << c.name;
        EXPECT_EQ(StyleLineText(FormNew->Styles.GetItem(0)), c.line) << c.name;
    }
    RunNew(mrOk, [] {
        TFormNew& form = *FormNew;
        form.ComboBoxType->ItemIndex = 7;
        form.ComboBoxTypeSelect(&form);
        form.ComboBoxDpi->Text = "300";
    });
    EXPECT_EQ(MainForm->ActiveChild()->Engine->width, 4960);
    EXPECT_EQ(MainForm->ActiveChild()->Engine->dpi, 300);
}

TEST_F(NewCanvasDialogTest, RecentSizesComeFromStyleXmlAndGoBackToIt)
{
    Write("style.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Styles>\n"
          "<Style width=\"25.8\" height=\"36.4\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"600\" />\n"
          "<Style width=\"1e999\" height=\"1\" widthUnit=\"pixel\" heightUnit=\"pixel\" dpi=\"600\" />\n"
          "<Style width=\"1000\" height=\"800\" widthUnit=\"pixel\" heightUnit=\"pixel\" dpi=\"350\" />\n"
          "</Styles>\n");
    Restart();
    EXPECT_NE(FormNew->StatusBar->SimpleText().find("1 件"), std::string::npos) << FormNew->StatusBar->SimpleText();
    RunNew(mrOk, [] {
        TFormNew& form = *FormNew;
        ASSERT_EQ(form.ListBoxStyle->Items->Count(), 2);
        EXPECT_EQ(form.ListBoxStyle->Items->Strings(0), "25.80 cm * 36.40 cm / 600 dpi");
        EXPECT_EQ(form.ListBoxStyle->Items->Strings(1), "1000 pixel * 800 pixel / 350 dpi");
        // A recent size reached with the arrow keys is taken as a clicked one.
        form.ListBoxStyle->ItemIndex = 0;
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(form.ListBoxStyle, &down);
        ASSERT_EQ(form.ListBoxStyle->ItemIndex(), 1);
        EXPECT_TRUE(form.ButtonDelete->Enabled());
        EXPECT_EQ(form.ComboBoxDpi->Text(), "350");
        EXPECT_EQ(form.EditWidth->Text(), "1000");
        form.ListBoxStyle->ItemIndex = 0;
        uint16_t key = kVkDelete;
        form.ListBoxStyleKeyDown(&form, key, TShiftState());
        EXPECT_EQ(form.ListBoxStyle->Items->Count(), 1);
        EXPECT_FALSE(form.ButtonDelete->Enabled());
    });
    ASSERT_NE(MainForm->ActiveChild(), nullptr);
    EXPECT_EQ(MainForm->ActiveChild()->Engine->width, 1000);
    EXPECT_EQ(MainForm->ActiveChild()->Engine->dpi, 350);
    Close();
    EXPECT_EQ(std::system(("xmllint --noout '" + dir + "style.xml'").c_str()), 0);
    CMangaStyles back;
    int32_t skipped = 0;
    ASSERT_EQ(back.Load(dir + "style.xml", skipped), TStylesFileStatus::kStylesRead);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetItem(0).Width, 1000);
    EXPECT_EQ(back.GetItem(0).Dpi, 350);
}

// A side under one pixel shows as 0, in a recent size as in the edit; OK
// still makes the smallest canvas, and only sizes the list can hold are
// remembered.
TEST_F(NewCanvasDialogTest, ASideShownAsZeroStillMakesACanvas)
{
    RunNew(mrOk, [] { Type(FormNew->EditWidth, "0.5"); });
    ASSERT_EQ(MainForm->DocumentWindows().size(), 1u);
    EXPECT_EQ(MainForm->ActiveChild()->Engine->width, 1);
    ASSERT_EQ(FormNew->Styles.GetCount(), 1);

    RunNew(mrOk, [] {
        TFormNew& form = *FormNew;
        EXPECT_EQ(form.ListBoxStyle->Items->Strings(0), "0 pixel * 2000 pixel / 600 dpi");
        form.ListBoxStyle->ItemIndex = 0;
        form.ListBoxStyleClick(&form);
        EXPECT_EQ(form.EditWidth->Text(), "0");
    });
    ASSERT_EQ(MainForm->DocumentWindows().size(), 2u);
    EXPECT_EQ(MainForm->ActiveChild()->Engine->width, 1);
    EXPECT_EQ(MainForm->ActiveChild()->Engine->height, 2000);

    RunNew(mrOk, [] { Type(FormNew->EditHeight, "0"); });
    ASSERT_EQ(MainForm->DocumentWindows().size(), 3u);
    EXPECT_EQ(MainForm->ActiveChild()->Engine->height, 1);
    EXPECT_EQ(FormNew->Styles.GetCount(), 1);
}

// A style file the dialog cannot read as a list keeps the sizes it holds:
// it is named in the status line and left as it is at close, whatever sizes
// this run added. An empty one holds nothing and is written.
TEST_F(NewCanvasDialogTest, AStyleFileThatCannotBeReadIsKeptAtClose)
{
    const struct {
        const char* name;
        std::string text;
        bool kept;
    } cases[] = {
        {"broken", "<Styles>\n<Style width=\"25.8\" height=\"36.4\" widthUnit=\"cm\" >\n</Styles>\n", true},
        {"other root", "<Sizes><Style width=\"10\" height=\"10\" /></Sizes>\n", true},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        Write("style.xml", c.text);
        Restart();
        EXPECT_EQ(FormNew->StatusBar->SimpleText().find("style.xml"), c.kept ? 0u : std::string::npos) << c.name;
        RunNew(mrOk, [] { Type(FormNew->EditWidth, "640"); });
        Close();
        CMangaStyles back;
        int32_t skipped = 0;
        if (c.kept) {
            EXPECT_EQ(Read("style.xml"), c.text) << c.name;
        } else {
            ASSERT_EQ(back.Load(dir + "style.xml", skipped), TStylesFileStatus::kStylesRead) << c.name;
            EXPECT_EQ(back.GetCount(), 1) << c.name;
        }
    }
}

TEST_F(NewCanvasDialogTest, AChosenColourMakesABackgroundLayerAtTheBottom)
{
    TModalAnswer colour;
    colour.kind = TModalKind::Color;
    colour.result = 1;
    colour.colour = 0x3060A0;
    PushModalAnswer(colour);
    RunNew(mrOk, [] {
        TFormNew& form = *FormNew;
        form.PaintBoxColorMouseDown(&form, mbLeft, TShiftState(), 4, 4);
        EXPECT_EQ(form.BackColor, 0xFF3060A0u);
        EXPECT_EQ(form.ComboBoxAlpha->ItemIndex(), 1);
        form.ComboBoxLayer->ItemIndex = 0;
    });
    TMDIChild* child = MainForm->ActiveChild();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->Engine->layers.count, 2);
    const CMangaLayer& bottom = *child->Engine->GetLayer(0);
    EXPECT_EQ(bottom.kind, kLayerVector);
    ASSERT_EQ(bottom.objects.count, 1);
    EXPECT_EQ(bottom.objects.Get(0)->prop.color, 0xFF3060A0u);
    EXPECT_EQ(child->Engine->GetActiveLayer()->kind, kLayer1);
}

TEST_F(NewCanvasDialogTest, EnglishCaptionsKeepTheChosenLayerAndBackground)
{
    FormNew->ComboBoxLayer->ItemIndex = 1;
    FormNew->ComboBoxAlpha->ItemIndex = 1;
    MainForm->HelpEnglishItem->Click();
    TFormNew& form = *FormNew;
    EXPECT_EQ(form.Caption(), "New Document");
    EXPECT_EQ(form.LabelReso->Caption(), "Reso");
    EXPECT_EQ(form.LabelPreview->Caption(), "Preview");
    EXPECT_EQ(form.ButtonDelete->Caption(), "Delete Style");
    ASSERT_EQ(form.ComboBoxLayer->Items->Count(), 4);
    EXPECT_EQ(form.ComboBoxLayer->Items->Strings(1), "8bpp (Grayscale)");
    EXPECT_EQ(form.ComboBoxLayer->ItemIndex(), 1);
    EXPECT_EQ(form.ComboBoxAlpha->Items->Strings(1), "Color");
    EXPECT_EQ(form.ComboBoxAlpha->ItemIndex(), 1);
}

}  // namespace
}  // namespace vorn
