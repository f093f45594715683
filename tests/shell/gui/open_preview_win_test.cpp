/*
 * Checks that the preview beside a file dialog follows the file selected there. A page is saved to
 * a temporary folder, the preview controls are attached to a Qt dialog that is never shown, and
 * the dialog's currentChanged signal is emitted by hand, first for the page and then for a folder.
 * Between the two, the check box is switched off and on to show that the picture is dropped and
 * loaded again without a new selection.
 */
#include "shell/gui/open_preview_win.h"

#include <gtest/gtest.h>

#include <QFileDialog>

#include "document/manga_engine.h"
#include "files/single_file.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/std_controls.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// The document dialog with its hooks reachable, around Qt's file dialog.
class TTestOpenDialog : public TFormOpenPreviewGFX {
public:
    using TFormOpenPreviewGFX::AttachControls;
    using TFormOpenPreviewGFX::DetachControls;
};

class OpenPreviewWinTest : public TempFolderTest {};

TEST_F(OpenPreviewWinTest, SelectionInTheDialogDrivesTheAreaAndTheCheckBoxFollowsAtOnce)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(300, 600, kLayer32));
    ASSERT_TRUE(SaveSingleFileDocument(doc, dir + "page.kep", nullptr));

    TTestOpenDialog form;
    EXPECT_EQ(form.PreviewImage->GetPixel(75, 75), 0xFFFFFFFFu);
    EXPECT_FALSE(form.PreviewShown);
    EXPECT_TRUE(form.IsPreviewChecked());
    QFileDialog dialog;
    form.AttachControls(dialog);
    EXPECT_EQ(form.Area->parentWidget(), &dialog);
    const int h = form.Area->ClientHeight();
    EXPECT_EQ(static_cast<int>(form.PreviewPanel->Top), h - 152);
    EXPECT_EQ(static_cast<int>(form.SizeText->Top), h - 38);

    emit dialog.currentChanged(QString::fromStdString(dir + "page.kep"));
    EXPECT_EQ(form.FileName, dir + "page.kep");
    EXPECT_TRUE(form.PreviewLoaded);
    EXPECT_TRUE(form.PreviewShown);
    EXPECT_EQ(std::string(form.SizeText->Caption), "画像サイズ : 300 * 600 pixel");
    EXPECT_EQ(static_cast<int>(form.ProgressBar->Position), 100);
    EXPECT_EQ(form.PreviewImage->GetPixel(75, 75), 0xFFFFFFFFu);  // the white page
    // The OR sets the low five bits of each colour channel, so any light shade from E0 to FF
    // passes. The page is half as wide as it is tall, which leaves strips at its sides.
    EXPECT_EQ(form.PreviewImage->GetPixel(5, 75) | 0x1F1F1F, 0xFFFFFFFFu);  // the checkerboard beside it

    form.SetPreviewChecked(false);
    EXPECT_FALSE(form.PreviewLoaded);
    EXPECT_EQ(std::string(form.SizeText->Caption), "画像サイズ : ");
    EXPECT_EQ(static_cast<int>(form.ProgressBar->Position), 0);
    form.PreviewCheck->Checked = true;  // as the user's click
    EXPECT_TRUE(form.PreviewLoaded);

    emit dialog.currentChanged(QString::fromStdString(dir));  // a folder
    EXPECT_FALSE(form.PreviewLoaded);
    EXPECT_EQ(std::string(form.SizeText->Caption), "画像サイズ : ");

    // The dialog is declared after the form and is destroyed first. Qt deletes child widgets with
    // their parent, so the area has to leave the dialog before that.
    form.DetachControls(dialog);
    EXPECT_EQ(form.Area->parentWidget(), nullptr);
}

}  // namespace
}  // namespace vorn
