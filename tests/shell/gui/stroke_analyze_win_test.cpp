// The stroke analysis window over the active document's analyser.
#include "shell/gui/stroke_analyze_win.h"

#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "platform/gui/menus.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "view/view_change.h"

namespace vorn {
namespace {

class StrokeAnalyzeWinTest : public ProgramFormsTest {
protected:
    // Hides the base version, so the call inside must name the base class; unqualified, it would
    // find only this one without parameters and not compile.
    TMDIChild* NewDocument() { return ProgramFormsTest::NewDocument(64, 64, kLayer32); }
    // Shows the window with a picture `height` pixels high.
    void ShowWithPictureHeight(int height)
    {
        FormStrokeAnalyze->Show();
        // The status bar takes its height out of the client area, so it is added to leave the
        // picture the full height asked for. The update follows the resize so that the scroll bar
        // is worked out for the new size.
        FormStrokeAnalyze->ClientHeight = height + FormStrokeAnalyze->StatusBar->Height();
        MainForm->UpdateWindows(RefreshForView(kViewStrokeShape));
    }
};

TEST_F(StrokeAnalyzeWinTest, StaysHiddenBehindItsDisabledItemAndKeepsItsPlace)
{
    ASSERT_NE(FormStrokeAnalyze, nullptr);
    EXPECT_FALSE(FormStrokeAnalyze->Visible());
    // Opening the menu brings its items up to date before they are read.
    MainForm->WindowItem->Click();
    EXPECT_FALSE(MainForm->WindowStrokeItem->Enabled());
    EXPECT_FALSE(MainForm->WindowStrokeItem->Checked());

    FormStrokeAnalyze->Left = 40;
    FormStrokeAnalyze->ClientWidth = 300;
    FormStrokeAnalyze->SaveSettings();
    int32_t value = 0;
    EXPECT_TRUE(MainForm->Config.GetNum("StrokeAnalyzeWindow", "Left", value));
    EXPECT_EQ(value, 40);
    EXPECT_TRUE(MainForm->Config.GetNum("StrokeAnalyzeWindow", "ClientWidth", value));
    EXPECT_EQ(value, 300);
}

TEST_F(StrokeAnalyzeWinTest, TenStrokesScrollInRowsAndTheListCanBeEmptied)
{
    ShowWithPictureHeight(200);  // no document: nothing to list
    TScrollBar* bar = FormStrokeAnalyze->ScrollBarY;
    EXPECT_FALSE(bar->Enabled());
    FormStrokeAnalyze->AnalyzeClearItem->Click();  // does nothing without a document

    TMDIChild* child = NewDocument();
    // Zero is the value the hold item sets, so no stroke is dropped for its age while the test
    // runs.
    child->StrokeAnalyzer.timeLimit = 0;
    for (int i = 0; i < 10; ++i) child->StrokeAnalyzer.AddStroke(CStrokeAnalyzer::TPointList(3));
    // The strokes went straight into the analyser, so the window has to be told to read them.
    MainForm->UpdateWindows(RefreshForView(kViewStrokeShape));
    EXPECT_TRUE(bar->Enabled());
    // Ten strokes at 48 pixels each make 480. A large step is one such row, a small step a third
    // of it, and the page is the picture height of 200 plus 1.
    EXPECT_EQ(static_cast<int>(bar->Max), 480);
    EXPECT_EQ(static_cast<int>(bar->PageSize), 201);
    EXPECT_EQ(static_cast<int>(bar->SmallChange), 16);
    EXPECT_EQ(static_cast<int>(bar->LargeChange), 48);
    EXPECT_EQ(FormStrokeAnalyze->StrokeView->Image->height, 200);

    // No update is asked for here: the command itself must refresh the window, which turns the
    // scroll bar off.
    FormStrokeAnalyze->AnalyzeClearItem->Click();
    EXPECT_EQ(child->StrokeAnalyzer.GetStrokeCount(), 0u);
    EXPECT_FALSE(bar->Enabled());
}

TEST_F(StrokeAnalyzeWinTest, EachDocumentKeepsItsOwnDiscardTime)
{
    TMDIChild* first = NewDocument();
    // The choice goes to the analyser of the active document, here the first.
    FormStrokeAnalyze->Analyze3Item->Click();
    EXPECT_EQ(first->StrokeAnalyzer.timeLimit, 3000u);
    FormStrokeAnalyze->AnalyzerItem->Click();
    EXPECT_TRUE(FormStrokeAnalyze->Analyze3Item->Checked());
    EXPECT_FALSE(FormStrokeAnalyze->Analyze1Item->Checked());

    TMDIChild* second = NewDocument();
    ASSERT_EQ(MainForm->ActiveChild(), second);
    // The menu is opened again because its checks follow the active document: the second shows its
    // own starting choice, not the 3000 given to the first.
    FormStrokeAnalyze->AnalyzerItem->Click();
    EXPECT_TRUE(FormStrokeAnalyze->Analyze1Item->Checked());
    EXPECT_FALSE(FormStrokeAnalyze->Analyze3Item->Checked());
    // Hold stores 0 in the second document alone, and the first keeps its 3000.
    FormStrokeAnalyze->AnalyzeHoldItem->Click();
    EXPECT_EQ(second->StrokeAnalyzer.timeLimit, 0u);
    EXPECT_EQ(first->StrokeAnalyzer.timeLimit, 3000u);
}

}  // namespace
}  // namespace vorn
