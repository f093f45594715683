/*
 * Checks fixed-capacity lists that own their entries and track one current index, in three forms:
 * objects, flags kept as bits, and a selectable list that pairs objects with a flag list. Adding
 * an item makes it current, while deleting and moving adjust the current index so that it stays
 * inside the list. The selectable form relies on its caller to add one flag per item, and
 * ValidateSelection makes sure that a list with items has its current one selected. Item names
 * turn the order into a string that can be compared, and a shared counter shows when items are
 * destroyed.
 */
#include "foundation/class_array.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

// An item that counts its destructions and carries a name for order checks.
struct Item {
    static int destroyed;
    char name = '?';
    ~Item() { ++destroyed; }
};
int Item::destroyed = 0;

template <int N>
void Fill(class_array<Item, N>& list, const char* names)
{
    // The result of AddNew is used unchecked, so names must not be longer than the free room in
    // the list. The last item added ends up current.
    for (const char* p = names; *p; ++p) list.AddNew()->name = *p;
}

template <int N>
std::string Names(const class_array<Item, N>& list)
{
    std::string s;
    for (int i = 0; i < list.count; ++i) s += list.Get(i)->name;
    return s;
}

TEST(ClassArray, AddNewStopsAtCapacity)
{
    class_array<Item, 64> list;
    for (int i = 0; i < 64; ++i) {
        int32_t index = -1;
        ASSERT_NE(list.AddNew(&index), nullptr);
        EXPECT_EQ(index, i);
        EXPECT_EQ(list.GetCurrentIndex(), i);
    }
    EXPECT_EQ(list.AddNew(), nullptr);
    EXPECT_EQ(list.count, 64);
    EXPECT_EQ(list.Get(64), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
}

TEST(ClassArray, DeleteKeepsCurrentInside)
{
    struct Case { int current, index; std::string left; int newCurrent; } cases[] = {
        {2, 2, "AB", 1},  // deleting the last, current follows down
        {1, 0, "BC", 1},  // current index stays, now the former item 2
        {0, 1, "AC", 0},
    };
    for (const auto& k : cases) {
        class_array<Item, 8> list;
        Fill(list, "ABC");
        list.SetCurrent(k.current);
        EXPECT_TRUE(list.Delete(k.index));
        EXPECT_EQ(Names(list), k.left);
        EXPECT_EQ(list.GetCurrentIndex(), k.newCurrent);
    }

    class_array<Item, 8> one;
    Fill(one, "A");
    EXPECT_FALSE(one.Delete(1));
    EXPECT_TRUE(one.Delete(0));
    EXPECT_FALSE(one.Delete(0));
    EXPECT_EQ(one.count, 0);
    // The stored index rests at 0 in an empty list; GetCurrentIndex turns that into -1 by taking
    // the count into account.
    EXPECT_EQ(one.current, 0);
    EXPECT_EQ(one.GetCurrentIndex(), -1);
}

TEST(ClassArray, MoveItem)
{
    // The item is taken out at `from` and put back so that it ends at `to`: {3, 0} lifts A out of
    // ABCD, leaving BCD, and places it at index 3 for BCDA.
    struct Case { int to, from; std::string order; } cases[] = {
        {0, 2, "CABD"}, {3, 0, "BCDA"}, {1, 2, "ACBD"}, {0, 3, "DABC"},
    };
    for (const auto& k : cases) {
        class_array<Item, 8> list;
        Fill(list, "ABCD");
        // Current starts at 2 in every case, yet follows the moved item to its new index even when
        // another item was current.
        list.SetCurrent(2);
        EXPECT_TRUE(list.MoveItem(k.to, k.from));
        EXPECT_EQ(Names(list), k.order);
        EXPECT_EQ(list.GetCurrentIndex(), k.to);
    }

    class_array<Item, 8> list;
    Fill(list, "ABC");
    list.SetCurrent(1);
    // Equal indexes and indexes outside the list are refused, and a refused move leaves order and
    // current index alone.
    for (auto bad : {std::pair<int, int>{1, 1}, {3, 0}, {0, 3}, {-1, 0}}) {
        EXPECT_FALSE(list.MoveItem(bad.first, bad.second));
    }
    EXPECT_EQ(Names(list), "ABC");
    EXPECT_EQ(list.current, 1);

    class_array<Item, 8> single;
    Fill(single, "A");
    EXPECT_FALSE(single.MoveItem(0, 0));
}

TEST(ClassArray, OwnsItemsAndClearKeepsCurrent)
{
    // The counter is shared by all tests in the process, so it has to restart here.
    Item::destroyed = 0;
    {
        class_array<Item, 8> list;
        Fill(list, "ABCD");
        list.SetCurrent(2);
        list.MoveItem(0, 3);
        // Moving destroys nothing, so this delete accounts for the first destruction. Clear adds
        // the three items left, and the item added afterwards dies with the list, which makes
        // five.
        list.Delete(1);
        EXPECT_EQ(Item::destroyed, 1);
        list.Clear();
        EXPECT_EQ(Item::destroyed, 4);
        EXPECT_EQ(list.current, 0);
        // In debug builds the call runs in a child process that dies, so this list is untouched;
        // in release builds it runs right here.
        EXPECT_DEBUG_DEATH(list.SetCurrent(5), "Holds");  // release builds ignore it
        EXPECT_EQ(list.current, 0);
        list.AddNew();
        EXPECT_EQ(list.GetCurrentIndex(), 0);
    }
    EXPECT_EQ(Item::destroyed, 5);
}

TEST(ClassArray, FlagListSetAt)
{
    class_array<bool, 4> flags;
    EXPECT_TRUE(flags.AddNew());
    EXPECT_FALSE(flags.Get(0));  // a new flag starts false
    flags.SetAt(0, true);
    flags.SetAt(1, true);  // outside: ignored
    EXPECT_TRUE(flags.Get(0));
    EXPECT_FALSE(flags.Get(1));
    EXPECT_EQ(flags.count, 1);
}

// Flags are bits, moved and deleted by the same index rules as items.
TEST(ClassArray, FlagListMovesAndDeletesBits)
{
    class_array<bool, 8> flags;
    for (bool on : {true, false, true, false}) {
        flags.AddNew();
        flags.SetAt(flags.count - 1, on);
    }
    auto bits = [&] {
        std::string out;
        for (int i = 0; i < flags.count; ++i) out += flags.Get(i) ? '1' : '0';
        return out;
    };
    // 1010 without its first bit is 010, and putting the 1 back at index 3 gives 0101.
    EXPECT_TRUE(flags.MoveItem(3, 0));
    EXPECT_EQ(bits(), "0101");
    EXPECT_EQ(flags.GetCurrentIndex(), 3);
    EXPECT_TRUE(flags.Delete(1));
    EXPECT_EQ(bits(), "001");
    EXPECT_EQ(flags.GetCurrentIndex(), 2);
    EXPECT_TRUE(flags.AddNew());
    EXPECT_EQ(bits(), "0010");  // the freed slot came back false
    flags.Clear();
    EXPECT_EQ(flags.count, 0);
    EXPECT_TRUE(flags.AddNew());
    EXPECT_FALSE(flags.Get(0));
}

// A selectable list of n items, as the users build it: one flag per item.
void FillSelectable(class_array2<Item, 16>& list, int n)
{
    // The items and their flags are separate lists. Adding to one does not extend the other, so
    // both must grow together or indexes stop matching.
    for (int i = 0; i < n; ++i) {
        list.AddNew();
        list.flags.AddNew();
    }
}

TEST(ClassArray2, ValidateSelection)
{
    // Only item 2 selected and current: clearing it reselects it.
    class_array2<Item, 16> a;
    FillSelectable(a, 4);
    a.SelectOnly(2);
    EXPECT_EQ(a.current, 2);
    a.SetSelected(2, false);
    EXPECT_TRUE(a.IsSelected(2));
    EXPECT_EQ(a.CountSelected(), 1);

    // Items 0 and 3 selected, current 1 unselected: the topmost selected wins.
    class_array2<Item, 16> b;
    FillSelectable(b, 4);
    // Writing the flags directly bypasses the validation that SetSelected does, which is how an
    // unselected current item can arise here.
    b.flags.SetAt(0, true);
    b.flags.SetAt(3, true);
    b.SetCurrent(1);
    b.ValidateSelection();
    EXPECT_EQ(b.GetCurrentIndex(), 3);
    EXPECT_EQ(b.flags.GetCurrentIndex(), 3);
    EXPECT_EQ(b.CountSelected(), 2);

    // An index equal to the count changes nothing and does not validate.
    class_array2<Item, 16> c;
    FillSelectable(c, 3);
    c.SetCurrent(1);
    c.SetSelected(3, true);
    EXPECT_EQ(c.CountSelected(), 0);
    EXPECT_FALSE(c.IsSelected(3));
    // SelectOnly(-1) leaves nothing selected and does not validate; only the explicit call below
    // selects the current item.
    c.SelectOnly(-1);
    EXPECT_EQ(c.CountSelected(), 0);
    c.ValidateSelection();
    EXPECT_TRUE(c.IsSelected(1));
    EXPECT_EQ(c.CountSelected(), 1);

    class_array2<Item, 16> empty;
    empty.ValidateSelection();
    EXPECT_EQ(empty.GetCurrentIndex(), -1);
}

}  // namespace
}  // namespace vorn
