#include "imageio/gui/psd_option_win.h"

#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "platform/gui/std_controls.h"
#include "platform/modal_script.h"

namespace vorn {
namespace {

TEST(PsdOptionDialog, GivesTheBoxesAndKeepsThemBetweenSaves)
{
    TFormPSDOption form;
    EXPECT_EQ(form.Caption(), "PSD保存オプション");
    EXPECT_TRUE(form.CheckBoxCompress->Checked());
    EXPECT_FALSE(form.CheckBoxColor->Checked());
    // The captions show whole in the system font, inside the dialog.
    for (TCheckBox* box : {form.CheckBoxCompress, form.CheckBoxColor}) {
        EXPECT_GE(box->Width(), box->sizeHint().width()) << box->Caption();
        EXPECT_LE(box->Left() + box->Width(), form.ClientWidth());
    }

    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(8, 8, kLayer8));
    doc.GetLayer(0)->prop.color = 0xFFFF0000;  // a red ink layer: the colour box is offered
    TModalAnswer ok;
    ok.result = mrOk;
    ok.target = "FormPSDOption";
    ok.action = [&] {
        EXPECT_TRUE(form.CheckBoxColor->Enabled());
        form.CheckBoxCompress->Checked = false;
        form.CheckBoxColor->Checked = true;
    };
    PushModalAnswer(ok);
    bool compress = true, ignoreColour = false;
    ASSERT_TRUE(AskPsdSaveOptions(&form, doc, &compress, &ignoreColour));
    EXPECT_FALSE(compress);
    EXPECT_TRUE(ignoreColour);

    // Black ink offers no colour to ignore; Cancel abandons the save, and the
    // boxes keep what was set last time.
    doc.GetLayer(0)->prop.color = 0xFF000000;
    TModalAnswer cancel;
    cancel.result = mrCancel;
    cancel.action = [&] {
        EXPECT_FALSE(form.CheckBoxColor->Enabled());
        EXPECT_FALSE(form.CheckBoxCompress->Checked());
    };
    PushModalAnswer(cancel);
    EXPECT_FALSE(AskPsdSaveOptions(&form, doc, &compress, &ignoreColour));
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

}  // namespace
}  // namespace vorn
