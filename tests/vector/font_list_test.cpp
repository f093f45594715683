#include "vector/font_list.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

TEST(FontList, JapaneseFacesFirstThenLatinEachSorted)
{
    CFontList list;
    list.Add("stale", 0);
    list.Enumerate(true);
    int32_t index = -2;
    ASSERT_TRUE(list.Find("IPAGothic", index));
    EXPECT_FALSE(list.Find("stale", index));  // a new enumeration replaces the list
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(list.Find("ipagothic", index));  // exact, case-sensitive

    // IPA Gothic covers both: listed twice, first with 128. DejaVu Sans covers
    // Latin only.
    int firstLatin = -1, ipaCount = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (list.GetName(i) == "IPAGothic") ++ipaCount;
        if (list.GetName(i) == "DejaVu Sans" && firstLatin < 0) firstLatin = i;
    }
    EXPECT_EQ(ipaCount, 2);
    EXPECT_EQ(list.GetCharSet("IPAGothic"), 128);
    EXPECT_EQ(list.GetCharSet("DejaVu Sans"), 0);
    EXPECT_EQ(list.GetCharSet("not installed"), 0);
    ASSERT_TRUE(list.Find("IPAGothic", index));
    EXPECT_LT(index, firstLatin);

    // Each pass is sorted: the Japanese pass ends where the Latin one starts.
    // There every family is followed by its vertical variant, "@" + name.
    std::vector<std::string> japanese, upright;
    for (int32_t i = 0; i < list.GetCount() && list.GetCharSet(list.GetName(i)) == 128 && i < firstLatin; ++i)
        japanese.push_back(list.GetName(i));
    ASSERT_EQ(japanese.size() % 2, 0u);
    for (size_t i = 0; i < japanese.size(); i += 2) {
        upright.push_back(japanese[i]);
        EXPECT_EQ(japanese[i + 1], "@" + japanese[i]);
    }
    EXPECT_TRUE(std::is_sorted(upright.begin(), upright.end()));
    EXPECT_EQ(list.GetCharSet("@IPAGothic"), 128);

    EXPECT_EQ(list.GetName(-1), "");
    EXPECT_EQ(list.GetName(list.GetCount()), "");

    CFontList latin;
    latin.Enumerate(false);
    EXPECT_EQ(latin.GetCharSet("IPAGothic"), 0);
    EXPECT_EQ(latin.GetCount(), list.GetCount() - static_cast<int32_t>(japanese.size()));
}

}  // namespace
}  // namespace vorn
