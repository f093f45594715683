// A click in a tool window acts at once and gives the keys back to the main
// window, unless it went into a field that takes typing; so does a window
// made active once hidden.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include "platform/gui/form.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "support/mouse_drag.h"

namespace vorn {
namespace {

struct ToolWindowFocus : testing::Test {
    TForm main{fsMDIForm};
    TForm tool{fsStayOnTop};
    TCheckBox* check = nullptr;
    TEdit* edit = nullptr;
    TComboBox* list = nullptr;

    ToolWindowFocus()
    {
        SetMainForm(&main);
        tool.BorderStyle = bsToolWindow;
        check = new TCheckBox(&tool);
        check->SetBounds(4, 4, 100, 20);
        check->Caption = "lock";
        edit = new TEdit(&tool);
        edit->SetBounds(4, 30, 100, 21);
        list = new TComboBox(&tool);
        list->SetBounds(4, 56, 100, 21);
        list->Items->Add("one");
        main.Show();
        tool.Show();
    }
    ~ToolWindowFocus() override { SetMainForm(nullptr); }

    // Makes the tool window the active one, then clicks the control there.
    void ClickInTool(QWidget* control)
    {
        tool.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &tool);
        DragMouseOver(control, {QPointF(8, 8)});
        QApplication::processEvents();
    }
};

TEST_F(ToolWindowFocus, AClickActsAndTheMainWindowHasTheKeysAgain)
{
    ClickInTool(check);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(QApplication::activeWindow(), &main);
    // A drop-down list opens on the first click; the keys go back once its
    // choice is made.
    ClickInTool(list);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    list->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

TEST_F(ToolWindowFocus, AFieldThatTakesTypingKeepsTheKeys)
{
    ClickInTool(edit);
    EXPECT_EQ(QApplication::activeWindow(), &tool);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

// The window manager's activation of a window that showed briefly (the
// progress window of a quick conversion or save) can arrive after it hid: the
// keys then went to no window of the program until the user clicked one.
TEST_F(ToolWindowFocus, AWindowActivatedOnceHiddenGivesTheKeysToTheMainWindow)
{
    TForm progress{fsStayOnTop};
    progress.Show();
    progress.Hide();
    QApplication::setActiveWindow(&progress);
    ASSERT_EQ(QApplication::activeWindow(), &progress);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

}  // namespace
}  // namespace vorn
