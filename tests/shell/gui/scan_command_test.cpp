// File > scan from the main window, over the scanner library's test device.
#include <gtest/gtest.h>

#include "platform/gui/menus.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "program_forms_fixture.h"
#include "support/lsan_sane.h"
#include "support/sane_test_device.h"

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

}  // namespace
}  // namespace vorn
