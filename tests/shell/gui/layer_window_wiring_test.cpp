// The layer window inside the program: Window > layer, its place and wish
// across a restart, and the layer resize through the resolution dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "layerpanels/gui/layer_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/resample_win.h"
#include "shell/ui_text.h"

namespace vorn {
namespace {

using LayerWindowWiringTest = ProgramFormsTest;

TEST_F(LayerWindowWiringTest, WindowMenuHidesAndShowsTheLayerWindowAcrossARestart)
{
    ASSERT_TRUE(FormLayer);
    EXPECT_TRUE(FormLayer->Visible());  // a fresh start shows it in its default place
    EXPECT_GE(FormLayer->Place().top(), MainForm->ClampToolWindowTop(-1000));
    MainForm->WindowItemClick(nullptr);
    EXPECT_TRUE(MainForm->WindowLayerItem->Checked());
    MainForm->WindowLayerItem->Click();
    EXPECT_FALSE(FormLayer->Visible());
    MainForm->WindowItemClick(nullptr);
    EXPECT_FALSE(MainForm->WindowLayerItem->Checked());

    TCloseAction action = caFree;
    MainForm->FormClose(MainForm, action);
    DestroyProgramForms();
    CreateProgramForms();
    EXPECT_FALSE(FormLayer->Visible());
    MainForm->WindowLayerItem->Click();
    EXPECT_TRUE(FormLayer->Visible());
    EXPECT_TRUE(FormLayer->WantVisible);
}

TEST_F(LayerWindowWiringTest, LayerResizeShowsTheResolutionDialogForTheLayer)
{
    TMDIChild* child = NewDocument(300, 200, kLayer32);
    ASSERT_TRUE(child);
    bool dpiEnabled = true;
    std::string caption, width;
    TModalAnswer answer;
    answer.target = "FormResample";
    answer.result = mrOk;
    answer.action = [&] {
        caption = FormResample->Caption();
        dpiEnabled = FormResample->EditDpi->Enabled();
        width = FormResample->EditWidth->Text();
        FormResample->CheckBoxAspect->Checked = false;
        FormResample->EditWidth->Text = "150";
        FormResample->EditWidthKeyUp();
        FormResample->EditHeight->Text = "not a number";
        FormResample->EditHeightKeyUp();
    };
    PushModalAnswer(answer);
    CMangaLayer& layer = *child->Engine->GetActiveLayer();
    layer.image32.SetPixel(299, 199, 0xFF000000);
    FormLayer->EditZoomItemClick(nullptr);
    EXPECT_EQ(caption, GetUIText(kTextLayerResize));
    EXPECT_FALSE(dpiEnabled);
    EXPECT_EQ(width.rfind("300", 0), 0u);
    // The picture went to 150 wide; the height that was no number stays.
    EXPECT_EQ(layer.image32.GetPixel(299, 199), 0u);
    EXPECT_NE(layer.image32.GetPixel(149, 199), 0u);
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Layer (Resize)");
    EXPECT_TRUE(FormResample->EditDpi->Enabled());  // the image command finds it as it was
}

// A save pumps the events while its progress window shows: the layer window
// deleting a layer then pulled it from under the writer, which read past
// the shortened list and crashed.
TEST_F(LayerWindowWiringTest, LayersStayWhileASaveWritesThem)
{
    TMDIChild* child = NewDocument(300, 200, kLayer32);
    ASSERT_TRUE(child);
    int32_t at = 0;
    ASSERT_TRUE(child->Engine->AddLayer32(&at));
    child->Engine->SetFilePath(dir + "/two.kep");
    QTimer::singleShot(0, [] { FormLayer->LayerDeleteItemClick(nullptr); });
    EXPECT_TRUE(MainForm->SaveDocumentOf(child));
    EXPECT_EQ(child->Engine->layers.count, 2);
    EXPECT_FALSE(child->Undo.IsChanged());
}

}  // namespace
}  // namespace vorn
