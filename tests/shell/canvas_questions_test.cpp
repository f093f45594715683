/*
 * Checks the rules behind the canvas size questions: which change results carry a message, which
 * resolution texts are accepted, and when a new size counts as an enlargement. The tests share
 * nothing; the last one sets up a 1000 x 1000 engine as the size to compare with.
 */
#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "shell/canvas_questions.h"
#include "shell/ui_text.h"

namespace vorn {
namespace {

TEST(CanvasQuestionsTest, FailedChangesTellWhy)
{
    EXPECT_STREQ(CanvasChangeMessage(TCanvasChange::kNoMemory), "メモリが足りません");
    EXPECT_STREQ(CanvasChangeMessage(TCanvasChange::kTooLarge), GetUIText(kTextTooLarge));
    EXPECT_EQ(CanvasChangeMessage(TCanvasChange::kChanged), nullptr);
    EXPECT_EQ(CanvasChangeMessage(TCanvasChange::kUnchanged), nullptr);
}

TEST(CanvasQuestionsTest, ResolutionTextIsRefusedUnlessAPositiveWholeNumber)
{
    const struct {
        const char* text;
        bool ok;
        int dpi;
    } cases[] = {{"350", true, 350}, {" 72 ", true, 72}, {"0", false, 600},    {"-300", false, 600},
                 {"abc", false, 600}, {"", false, 600},   {"12x", false, 600}, {"99999999999", false, 600},
                 {"10001", false, 600}};
    for (const auto& c : cases) {
        // A refused text must leave the caller's value alone, so the refused rows expect 600 back.
        int dpi = 600;
        EXPECT_EQ(ParseResolution(c.text, dpi), c.ok) << c.text;
        EXPECT_EQ(dpi, c.dpi) << c.text;
    }
}

TEST(CanvasQuestionsTest, EnlargementQuestionNamesTheNewSize)
{
    CMangaEngine engine;
    EXPECT_TRUE(engine.InitDocument(1000, 1000, kLayer32));
    EXPECT_TRUE(IsEnlargement(engine, 2000, 1000));
    EXPECT_FALSE(IsEnlargement(engine, 1000, 1000));
    // The width doubles, but 2000 * 400 is 800,000 pixels against the document's 1,000,000.
    EXPECT_FALSE(IsEnlargement(engine, 2000, 400));
    EXPECT_EQ(EnlargementQuestion(2000, 1000), "拡大処理をしますが宜しいですか？\n\n2000 px * 1000 px");
}

}  // namespace
}  // namespace vorn
