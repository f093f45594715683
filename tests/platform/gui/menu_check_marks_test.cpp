// Check marks of menu items: the program sets them, an item not checked
// now looks like every other unchecked item of its menu whatever it was
// before, and choosing an item leaves its mark to the handler.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/menus.h"

namespace vorn {
namespace {

// A popup menu of three items with one caption, so that their rows differ
// only by their marks; choosing an item checks it alone, as a menu of
// exclusive modes does.
class MenuCheckMarksTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            auto* item = new TMenuItem(&popup);
            item->Caption = "Mode";
            item->OnClick = [this](TObject* sender) {
                for (TMenuItem* other : items) other->Checked = other == sender;
            };
            items.push_back(item);
        }
        popup.Menu()->ensurePolished();
        popup.Menu()->adjustSize();
    }
    QImage Row(int index)
    {
        QMenu* menu = popup.Menu();
        // Inside the row: the first and last rows meet the menu's frame.
        return menu->grab(menu->actionGeometry(items[index]->Action()).adjusted(1, 1, -1, -1)).toImage();
    }
    TPopupMenu popup{nullptr};
    std::vector<TMenuItem*> items;
};

TEST_F(MenuCheckMarksTest, AnItemCheckedBeforeLooksLikeTheOtherUncheckedItems)
{
    const QImage plain = Row(2);
    items[0]->Checked = true;
    const QImage marked = Row(0);
    EXPECT_NE(marked, plain) << "a checked item shows its mark";
    items[0]->Checked = false;
    EXPECT_EQ(Row(0), plain);
    EXPECT_FALSE(items[0]->Checked());
}

TEST_F(MenuCheckMarksTest, ChoosingItemsMovesTheOneMarkAlong)
{
    const QImage plain = Row(2);
    items[1]->Checked = true;
    const QImage marked = Row(1);
    struct Case {
        int chosen;
        std::vector<bool> checked;
    };
    const Case cases[] = {
        {0, {true, false, false}},
        {0, {true, false, false}},  // choosing the checked item keeps it
        {2, {false, false, true}},
        {1, {false, true, false}},
    };
    for (const Case& c : cases) {
        items[c.chosen]->Action()->trigger();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "chose " << c.chosen << ", item " << i);
            EXPECT_EQ(items[i]->Checked(), c.checked[i]);
            EXPECT_EQ(Row(i), c.checked[i] ? marked : plain);
        }
    }
}

}  // namespace
}  // namespace vorn
