// Shortcuts of a window's menu items: pressed as though the menus were
// opened down to the item, so that the item runs by the states its menus'
// open handlers set now, not those of the last opening.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/form.h"
#include "platform/gui/menus.h"
#include "platform/gui/text_controls.h"
#include "platform/key_state.h"
#include "support/key_press.h"
#include "support/mouse_drag.h"

namespace vorn {
namespace {

// Edit > Undo (Ctrl+Z) and Edit > Transform > Rotate (Ctrl+R); the Edit
// menu's open handler enables Undo by `canUndo` and the Transform menu by
// `canTransform`, the Transform menu's enables Rotate by `canRotate`. Every
// handler logs its run.
class TFormMenus : public TForm {
public:
    TFormMenus()
    {
        MainMenu = new TMainMenu(this);
        EditItem = Add(MainMenu, "編集(&E)", 0, [this] {
            UndoItem->Enabled = canUndo;
            TransformItem->Enabled = canTransform;
        });
        UndoItem = Add(EditItem, "元に戻す(&U)", 'Z' | scCtrl, [] {});
        TransformItem = Add(EditItem, "変形(&T)", 0, [this] { RotateItem->Enabled = canRotate; });
        RotateItem = Add(TransformItem, "回転(&R)", 'R' | scCtrl, [] {});
    }
    TMenuItem* Add(TMenuContainer* parent, const char* caption, TShortCut shortcut, std::function<void()> run)
    {
        auto* item = new TMenuItem(parent);
        item->Caption = caption;
        item->ShortCut = shortcut;
        item->OnClick = [this, item, run](TObject*) {
            log.push_back(item->Caption());
            run();
        };
        return item;
    }

    TMainMenu* MainMenu;
    TMenuItem* EditItem;
    TMenuItem* UndoItem;
    TMenuItem* TransformItem;
    TMenuItem* RotateItem;
    bool canUndo = false;
    bool canRotate = false;
    bool canTransform = true;
    std::vector<std::string> log;
};

class MenuShortCutTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.ClientWidth = 300;
        form.ClientHeight = 200;
        form.Show();
        QApplication::processEvents();
    }
    TFormMenus form;
};

using Log = std::vector<std::string>;

TEST_F(MenuShortCutTest, TheOpenHandlersRunTopDownOnceThenTheItemByItsFreshState)
{
    // Opened while nothing could be undone: the item is left disabled.
    QMenu* edit = form.EditItem->SubMenu();
    edit->popup(QPoint(0, 0));
    edit->hide();
    ASSERT_FALSE(form.UndoItem->Enabled());
    form.log.clear();

    form.canUndo = true;
    PressKeyIn(&form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.log, (Log{"編集(&E)", "元に戻す(&U)"}));

    // Now nothing can be undone any more, though the item was left enabled.
    form.canUndo = false;
    form.log.clear();
    PressKeyIn(&form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.log, (Log{"編集(&E)"}));

    form.canRotate = true;
    form.log.clear();
    PressKeyIn(&form, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(form.log, (Log{"編集(&E)", "変形(&T)", "回転(&R)"}));

    // A hidden item stays out of reach of its key too.
    form.RotateItem->Visible = false;
    form.log.clear();
    PressKeyIn(&form, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(form.log, (Log{"編集(&E)", "変形(&T)"}));

    // Nor can an item be reached through a disabled or hidden menu, whose
    // open handler then does not run either.
    form.RotateItem->Visible = true;
    form.canTransform = false;
    form.log.clear();
    PressKeyIn(&form, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(form.log, (Log{"編集(&E)"}));
    form.canTransform = true;
    form.EditItem->Visible = false;
    form.log.clear();
    PressKeyIn(&form, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(form.log, Log{});
}

TEST_F(MenuShortCutTest, TheMenuShowsTheKeysAndAnOpenMenuKeepsItsKeys)
{
    EXPECT_EQ(form.UndoItem->Caption(), "元に戻す(&U)");
    EXPECT_EQ(form.UndoItem->Action()->text().toStdString(), "元に戻す(&U)\tCtrl+Z");
    form.UndoItem->Caption = "Undo\tAlt+BkSp";  // a caption's own key text wins
    EXPECT_EQ(form.UndoItem->Action()->text().toStdString(), "Undo\tAlt+BkSp");

    form.canUndo = true;
    QMenu* edit = form.EditItem->SubMenu();
    edit->popup(QPoint(0, 0));
    ASSERT_EQ(QApplication::activePopupWidget(), edit);
    form.log.clear();
    PressKeyIn(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(form.log, Log{});
    edit->hide();
}

// Esc closes a menu opened from the bar, by the mouse or by its Alt key,
// altogether: the next key goes to the window again, not to the bar's key
// navigation.
TEST_F(MenuShortCutTest, EscClosesAMenuOfTheBarAndGivesTheKeysBackToTheWindow)
{
    std::vector<uint16_t> keys;
    form.OnKeyDown = [&keys](TObject*, uint16_t& key, TShiftState) {
        if (key == kVkPrior) keys.push_back(key);
    };
    QMenu* edit = form.EditItem->SubMenu();
    const std::function<void()> openings[] = {
        [&] { form.MainMenu->Bar()->setActiveAction(form.EditItem->Action()); },
        [&] { PressKeyIn(&form, Qt::Key_E, Qt::AltModifier); },
    };
    for (const auto& open : openings) {
        keys.clear();
        open();
        ASSERT_EQ(QApplication::activePopupWidget(), edit);
        PressKeyIn(edit, Qt::Key_Escape);
        EXPECT_FALSE(edit->isVisible());
        PressKeyIn(&form, Qt::Key_PageUp);
        EXPECT_EQ(keys, std::vector<uint16_t>{kVkPrior});
    }
}

// A tool window keeps the keys while its field takes typing: the keys the
// field types with and its own editing keys stay there, a menu shortcut it
// leaves runs the main window's item.
TEST_F(MenuShortCutTest, AShortcutThatAToolWindowsFieldLeavesRunsTheMainWindowsItem)
{
    SetMainForm(&form);
    TForm tool(fsStayOnTop);
    tool.BorderStyle = bsToolWindow;
    auto* edit = new TEdit(&tool);
    edit->SetBounds(4, 4, 100, 21);
    tool.Show();
    tool.activateWindow();
    QApplication::processEvents();
    edit->setFocus();
    form.canUndo = true;
    form.canRotate = true;
    form.log.clear();

    PressKeyIn(edit, Qt::Key_5);
    PressKeyIn(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(form.log, Log{});

    PressKeyIn(edit, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(form.log, (Log{"編集(&E)", "変形(&T)", "回転(&R)"}));

    // Not under a button held in the tool window: its drag goes first.
    form.log.clear();
    SendMouse(&tool, QPointF(150, 8), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    PressKeyIn(edit, Qt::Key_R, Qt::ControlModifier);
    SendMouse(&tool, QPointF(150, 8), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    EXPECT_EQ(form.log, Log{});
    SetMainForm(nullptr);
}

}  // namespace
}  // namespace vorn
