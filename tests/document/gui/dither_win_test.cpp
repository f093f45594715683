/*
 * Drives the dither dialog without a user: answers queued with PushModalAnswer act on the form
 * while EditDitherStyle shows it, then close it with the given result.
 */
#include "document/gui/dither_win.h"

#include <gtest/gtest.h>

#include "document/dither.h"
#include "platform/gui/text_controls.h"
#include "platform/modal_script.h"

namespace vorn {
namespace {

TEST(DitherDialog, OkAppliesTheChosenStyleAndCancelKeepsIt)
{
    TFormDither form;
    EXPECT_EQ(form.Caption(), "ディザ設定");
    EXPECT_EQ(form.ComboBoxStyle->Items->Count(), 3);
    CDither dither;
    dither.SetStyle(1);

    TModalAnswer ok;
    ok.result = mrOk;
    ok.target = "FormDither";
    ok.action = [&] {
        EXPECT_EQ(form.ComboBoxStyle->ItemIndex(), 1);  // shows the layer's style
        form.ComboBoxStyle->ItemIndex = 2;
    };
    // The answer must be queued before the call, because EditDitherStyle returns only after the
    // dialog has closed.
    PushModalAnswer(ok);
    EXPECT_TRUE(EditDitherStyle(&form, dither));
    EXPECT_EQ(dither.style, 2);
    EXPECT_TRUE(dither.IsSet(0, 5, 64));

    TModalAnswer cancel;
    cancel.result = mrCancel;
    // The combo box does change here, so the unchanged style 2 shows that the choice is applied
    // only on OK.
    cancel.action = [&] { form.ComboBoxStyle->ItemIndex = 0; };
    PushModalAnswer(cancel);
    EXPECT_FALSE(EditDitherStyle(&form, dither));
    EXPECT_EQ(dither.style, 2);
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

}  // namespace
}  // namespace vorn
