// Texts that the system font draws wider than the windows were laid out for
// still show whole: status bar panels and labels make room for them.
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"

namespace vorn {
namespace {

TEST(TextFit, StatusPanelsWidenToTheirTextAndTheLastTakesTheRest)
{
    TForm form(fsNormal);
    form.ClientWidth = 600;
    auto* bar = new TStatusBar(&form);
    bar->AddPanel(80);
    bar->AddPanel(40);
    bar->AddPanel(50);
    bar->Panels(0)->Text = "100%";
    bar->Panels(1)->Text = "12000 * 16000 pixel";
    const int needed = bar->fontMetrics().horizontalAdvance(QString("12000 * 16000 pixel"));
    EXPECT_EQ(bar->PanelExtent(0), 80);  // room to spare: the panel's own width
    EXPECT_GE(bar->PanelExtent(1), needed + 6);
    EXPECT_EQ(bar->PanelExtent(3), 0);
}

TEST(TextFit, ALabelFitsItsCaptionAfterItsFontGrew)
{
    TForm form(fsNormal);
    auto* label = new TLabel(&form);
    label->Caption = "kelpad";
    label->Font->Height = 24;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QString("kelpad")));
    EXPECT_GE(label->height(), label->fontMetrics().height());
}

// A script's one-word message still shows the program's name whole in the
// title bar.
TEST(TextFit, AMessageBoxIsAsWideAsItsCaption)
{
    QMessageBox box(QMessageBox::NoIcon, "kelpad", "OK", QMessageBox::Ok);
    KeepTitleWhole(box);
    box.show();
    QApplication::processEvents();
    EXPECT_GE(box.width(), TitleFitWidth(box));
}

}  // namespace
}  // namespace vorn
