// File > scan from the main window and Object > Import > From scanner of the
// object window, over the scanner library's test device.
#include <gtest/gtest.h>

#include "document/undo_history.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/menus.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "support/failing_allocation.h"
#include "support/lsan_sane.h"
#include "support/sane_reader_cancel.h"
#include "support/sane_test_device.h"
#include "vector/vector_kind.h"

namespace vorn {
namespace {

using ScanCommandTest = ProgramFormsTest;

TEST_F(ScanCommandTest, AScanBecomesANamedDocumentAtItsResolution)
{
    UseSaneTestDevice("number_of_devices 2\nmode Color\nresolution 300\nbr_x 10\nbr_y 20\n");
    TModalAnswer second;
    second.kind = TModalKind::Form;
    second.target = "ScannerChoice";
    second.result = 1;
    PushModalAnswer(second);
    MainForm->FileTwainItem->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    TMDIChild* child = MainForm->ActiveChild();
    ASSERT_NE(child, nullptr);
    const CMangaEngine& doc = *child->Engine;
    EXPECT_EQ(doc.width, 118);  // 10 mm at 300 dpi
    EXPECT_EQ(doc.height, 236);
    EXPECT_EQ(doc.dpi, 300);
    ASSERT_EQ(doc.layers.count, 1);
    EXPECT_EQ(doc.layers.Get(0)->kind, kLayer32);
    EXPECT_EQ(doc.layers.Get(0)->prop.name, "TWAIN32機器からの入力");
    EXPECT_EQ(doc.layers.Get(0)->image32.GetPixel(50, 50), 0xFF000000u);
    // No file holds the scan: closing the window asks first.
    EXPECT_TRUE(child->Undo.IsChanged());
}

TEST_F(ScanCommandTest, NoWindowClosesWhileAScanRuns)
{
    UseSaneTestDevice("number_of_devices 2\nmode Gray\nresolution 50\nbr_x 10\nbr_y 10\n");
    TMDIChild* open = nullptr;
    bool mainClosable = true, documentClosable = true;
    TModalAnswer second;
    second.kind = TModalKind::Form;
    second.target = "ScannerChoice";
    second.result = 1;
    // The choice is made while the scan dispatches messages.
    second.action = [&] {
        mainClosable = MainForm->CloseQuery();
        open = NewDocument(64, 64, kLayer32);
        open->FormCloseQuery(open, documentClosable);
    };
    PushModalAnswer(second);
    MainForm->FileTwainItem->Click();
    EXPECT_FALSE(mainClosable);
    EXPECT_FALSE(documentClosable);
    EXPECT_EQ(MainForm->DocumentWindows().size(), 2u);  // the open one and the scan
    bool closable = true;
    open->FormCloseQuery(open, closable);
    EXPECT_TRUE(closable);  // unchanged, and the scan is over
}

TEST_F(ScanCommandTest, AScanWithoutMemoryForItsDocumentLeavesTheOpenOneAlone)
{
    TMDIChild* open = NewDocument(64, 64, kLayer32);
    ASSERT_NE(open, nullptr);
    open->Engine->dpi = 600;
    const std::string name = open->Engine->GetActiveLayer()->prop.name;
    UseSaneTestDevice("mode Color\nresolution 300\nbr_x 10\nbr_y 20\n");
    // Memory runs out at each allocation of the command in turn, until the
    // scan's document is made.
    for (int allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 200);
        testing::internal::CaptureStderr();
        {
            CFailingAllocation failing(allowed);
            MainForm->FileTwainItem->Click();
        }
        testing::internal::GetCapturedStderr();
        if (MainForm->DocumentWindows().size() == 2) break;
        const std::string when = "after " + std::to_string(allowed) + " allocations";
        EXPECT_EQ(open->Engine->dpi, 600) << when;
        EXPECT_EQ(open->Engine->GetActiveLayer()->prop.name, name) << when;
    }
    EXPECT_EQ(MainForm->ActiveChild()->Engine->dpi, 300);
    EXPECT_EQ(open->Engine->dpi, 600);
}

TEST_F(ScanCommandTest, WithoutAScannerNothingIsMade)
{
    UseSaneTestDevice("", false);
    TModalAnswer ok;
    ok.kind = TModalKind::MessageBox;
    ok.result = kAnswerOk;
    PushModalAnswer(ok);
    MainForm->FileTwainItem->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);  // the message was shown
    EXPECT_EQ(MainForm->ActiveChild(), nullptr);
    EXPECT_TRUE(MainForm->DocumentWindows().empty());
}

// The scanner import into a 600 dpi document whose active vector layer
// holds one object already.
class ScanObjectTest : public ScanCommandTest {
protected:
    TMDIChild* child = nullptr;
    CMangaLayer* layer = nullptr;

    void SetUp() override
    {
        ScanCommandTest::SetUp();
        child = NewDocument(400, 300, kLayer32);
        ASSERT_NE(child, nullptr);
        child->Engine->dpi = 600;
        int32_t index;
        layer = child->Engine->AddLayerVector(&index);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(child->Engine->AddVectorObject(layer, 0), nullptr);
        child->Engine->modified = false;
    }
    // Runs the menu item; what the message boxes said (each box, with no
    // answer waiting, writes its caption and text to the error stream).
    std::string Import()
    {
        testing::internal::CaptureStderr();
        FormObject->ObjectItem->Click();
        FormObject->ObjectImportTwainItem->Click();
        return testing::internal::GetCapturedStderr();
    }
    // The layer as before the import: its one object, selected, and no step.
    void ExpectUnchanged(const std::string& when) const
    {
        EXPECT_EQ(layer->objects.count, 1) << when;
        EXPECT_TRUE(layer->objects.IsSelected(0)) << when;
        EXPECT_FALSE(child->Undo.CanUndo()) << when;
        EXPECT_FALSE(child->Engine->modified) << when;
    }
};

TEST_F(ScanObjectTest, AScanBecomesAnImageObjectOfOneStep)
{
    UseSaneTestDevice("mode Color\nresolution 300\nbr_x 10\nbr_y 20\n");
    EXPECT_EQ(Import(), "");
    ASSERT_EQ(layer->objects.count, 2);
    const CMangaVector& object = *layer->objects.Get(1);
    EXPECT_EQ(layer->objects.GetCurrentIndex(), 1);
    EXPECT_EQ(object.prop.kind, kVectorImage);
    EXPECT_EQ(object.depth, 32);
    EXPECT_EQ(object.prop.name, "TWAIN32機器からの入力");
    // 118 x 236 pixels scanned at 300 dpi keep their 10 x 20 mm on the
    // 600 dpi page.
    EXPECT_EQ(object.box.width, 118);
    EXPECT_EQ(object.box.height, 236);
    EXPECT_EQ(object.prop.dpi, 300);
    const CVector2<double> bottomRight = object.GetBoxHandle(4);
    EXPECT_DOUBLE_EQ(bottomRight.x, 236.0);
    EXPECT_DOUBLE_EQ(bottomRight.y, 472.0);
    EXPECT_EQ(object.image32.GetPixel(50, 50), 0xFF000000u);
    EXPECT_TRUE(child->Engine->modified);
    ASSERT_TRUE(child->Undo.CanUndo());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Vector (Add)");
    MainForm->EditUndoItemClick(MainForm);
    EXPECT_EQ(layer->objects.count, 1);
    EXPECT_FALSE(child->Undo.CanUndo());
}

TEST_F(ScanObjectTest, NoScannerOrACancelledChoiceLeavesTheLayer)
{
    UseSaneTestDevice("", false);
    EXPECT_NE(Import().find("スキャナが見つかりません"), std::string::npos);
    ExpectUnchanged("no scanner");

    UseSaneTestDevice("number_of_devices 2\n");
    Answer("ScannerChoice", -1);
    EXPECT_EQ(Import(), "");
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ExpectUnchanged("cancelled");
}

TEST_F(ScanObjectTest, AScanWithoutMemoryLeavesTheLayerAndSaysWhy)
{
    // Memory runs out at each allocation of the import in turn, from the
    // scanned rows to the object's picture, until there is enough.
    UseSaneTestDevice("mode Color\nresolution 300\nbr_x 10\nbr_y 20\n");
    int noMemory = 0;
    for (int allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 100);
        std::string said;
        {
            CFailingAllocation failing(allowed);
            said = Import();
        }
        if (layer->objects.count == 2) break;
        const std::string when = "after " + std::to_string(allowed) + " allocations";
        ExpectUnchanged(when);
        const bool scanFailed = said.find("TWAIN Failed...") != std::string::npos;
        const bool outOfMemory = said.find("メモリが足りません") != std::string::npos;
        EXPECT_TRUE(scanFailed != outOfMemory) << when << ": " << said;
        noMemory += outOfMemory;
    }
    EXPECT_GT(noMemory, 0);
    // The import that had enough memory made the whole picture.
    EXPECT_EQ(layer->objects.Get(1)->box.width, 118);
    EXPECT_TRUE(child->Undo.CanUndo());
}

}  // namespace
}  // namespace vorn
