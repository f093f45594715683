/*
 * Checks the interface texts, looked up by id in the language currently set in the engine
 * environment, and two places where document code uses them: the names of new layers and the
 * message for an undo that runs out of memory. Language 0 is Japanese and 1 English; other values
 * and unknown ids must yield an empty string. The document tests need InstallDocumentTexts first
 * and take the installed functions out again at the end, because they outlive a single test.
 */
#include "shell/ui_text.h"

#include <gtest/gtest.h>

#include <string>

#include "document/layer_caption.h"
#include "document/manga_engine.h"
#include "document/no_memory_text.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "foundation/engine_env.h"
#include "platform/system_hooks.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

// Restores the interface language whatever a test leaves behind.
class UiTextTest : public ::testing::Test {
protected:
    void SetLanguage(int value) { GetEngineEnv().language = static_cast<uint8_t>(value); }
    void TearDown() override { SetLanguage(saved_); }

private:
    // Read when the fixture is constructed, before a test body can change the language.
    uint8_t saved_ = GetEngineEnv().language;
};

TEST_F(UiTextTest, FollowsTheLanguageOnEveryCall)
{
    SetLanguage(0);
    EXPECT_STREQ(GetUIText(kTextLayer), "レイヤー");
    SetLanguage(1);
    EXPECT_STREQ(GetUIText(kTextLayer), "Layer");
    EXPECT_STREQ(GetUIText(kTextScanImport), "Import from TWAIN32");
    EXPECT_STREQ(GetUIText(kTextStretchFixed), "Stretch (Fixed Position)");
    EXPECT_STREQ(GetUIText(kTextHideToolWindows), "&Hide Windows Temporary\tTab");
    EXPECT_STREQ(GetUIText(kTextAlreadyOpen), " is already opend, OK?");
}

TEST_F(UiTextTest, EnglishEntriesThatStayJapaneseOrEmpty)
{
    SetLanguage(1);
    EXPECT_STREQ(GetUIText(kTextPrinterResolution), "");
    EXPECT_STREQ(GetUIText(kTextDuplicateTexture), "ファイル名が重複しているため、追加できません");
    EXPECT_STREQ(GetUIText(kTextWidthHint), "頂点で左右ドラッグ");
    SetLanguage(0);
    EXPECT_STREQ(GetUIText(kTextPrinterResolution), "画像解像度と違うプリンタには出力できません");
}

TEST_F(UiTextTest, UnknownIdsAndLanguagesGiveEmptyText)
{
    for (int language : {0, 1}) {
        SetLanguage(language);
        // kUITextCount is the first id past the table, and 255 the largest a uint8_t can carry.
        for (int id : {int(kUITextCount), 200, 255}) EXPECT_STREQ(GetUIText(static_cast<uint8_t>(id)), "") << id;
    }
    // 2 is the first value after English; 0x80 and 0xFF would turn negative if the byte were ever
    // read as signed.
    for (int language : {2, 0x80, 0xFF}) {
        SetLanguage(language);
        for (int id = 0; id < 256; ++id) ASSERT_STREQ(GetUIText(static_cast<uint8_t>(id)), "");
    }
}

TEST_F(UiTextTest, EveryIdHasTextInJapanese)
{
    SetLanguage(0);
    for (int id = 0; id < 178; ++id) EXPECT_FALSE(std::string(GetUIText(static_cast<uint8_t>(id))).empty()) << id;
}

TEST_F(UiTextTest, NewLayersAreNamedInTheInterfaceLanguage)
{
    InstallDocumentTexts();
    SetLanguage(0);
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(20, 10, kLayer32));
    EXPECT_EQ(doc.GetActiveLayer()->prop.name, "レイヤー1");
    SetLanguage(1);
    // The number runs on across the change of language; only the word in front of it follows the
    // new setting.
    EXPECT_EQ(doc.AddLayer8(nullptr)->prop.name, "Layer2");
    InstallLayerCaption(nullptr);
}

TEST_F(UiTextTest, AnUndoWithoutMemoryIsToldInTheInterfaceLanguage)
{
    InstallDocumentTexts();
    SetLanguage(0);
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(20, 10, kLayer32));
    CMangaUndo undo;
    // The step is recorded while memory is still available, so that only the undo itself meets the
    // failure.
    undo.PushLayer(*doc.GetActiveLayer(), 0, "Layer");
    {
        CFailingAllocation fail;
        undo.Execute(kDirectionUndo, doc);
    }
    EXPECT_EQ(GetLastMessageBox().text, GetUIText(kTextNoMemory));
    // The failed undo must keep its step, so the user can try again once memory is free.
    EXPECT_TRUE(undo.CanUndo());
    InstallNoMemoryText(nullptr);
    InstallLayerCaption(nullptr);
}

}  // namespace
}  // namespace vorn
