// File > print, rasterize as a new image and the export options, as the
// menus and the save dispatch run them. Printed pages go into PDF files that
// poppler reads back.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <memory>
#include <string>

#include "document/manga_engine.h"
#include "files/document_host.h"
#include "platform/gui/menus.h"
#include "platform/gui/printer.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "shell/gui/childwin.h"
#include "shell/gui/export_win.h"
#include "shell/gui/main.h"
#include "shell/gui/print_out_win.h"
#include "shell/gui/rasterize_option_win.h"
#include "shell/ui_text.h"
#include "program_forms_fixture.h"

namespace vorn {
namespace {

constexpr TBpp32 kInk = 0xFF000000u;
constexpr double kMarginMm = 4.2333;  // 100 dots at 600 dpi

// The output of a command.
std::string RunCommand(const std::string& command)
{
    std::string out;
    // popen hands the command to the shell, which is why the callers put paths in single quotes.
    // If it cannot start, the result stays empty and a caller's search in it fails.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

class PrintCommandsTest : public ProgramFormsTest {
protected:
    void TearDown() override
    {
        // The printer is shared by the whole program and outlives the test. Without this the next
        // test would start with this test's file as its destination.
        Printer().SetOutputFile("");
        ProgramFormsTest::TearDown();
    }
    // A 600 x 600 document at 600 dpi (one inch) with a black square from
    // (200, 200) to (399, 399).
    TMDIChild* NewSquareDocument(uint8_t kind = kLayer32)
    {
        TMDIChild* child = NewDocument(600, 600, kind);
        child->Engine->dpi = 600;
        CMangaLayer& layer = *child->Engine->GetActiveLayer();
        for (int y = 200; y < 400; ++y)
            for (int x = 200; x < 400; ++x) {
                // A 32-bit layer takes a colour for each pixel; an 8-bit layer takes an amount,
                // with 255 as full, and has its colour in prop.color.
                if (kind == kLayer32) layer.image32.SetPixel(x, y, kInk);
                else layer.image8.SetPixel(x, y, 255);
            }
        return child;
    }
    // The program's printer writes a 100 x 100 mm page at the resolution
    // into the file.
    static void SetUpPrinter(const std::string& pdf, int dpi)
    {
        TPrinter& printer = Printer();
        printer.SetOutputFile(pdf);
        printer.SetResolution(dpi);
        printer.SetPaperMm(100, 100);
        printer.SetMarginsMm(kMarginMm, kMarginMm);
    }
    // Answers the print options with OK after typing the copies.
    static void AnswerPrintOptions(const std::string& copies, int position)
    {
        TModalAnswer a;
        a.target = "FormPrintOut";
        a.result = mrOk;
        // The action runs when the dialog opens, after this function has returned, so it has to
        // hold copies of the arguments and not references.
        a.action = [=] {
            FormPrintOut->EditNum->Text = copies;
            FormPrintOut->ComboBoxPos->ItemIndex = position;
        };
        PushModalAnswer(a);
    }
    // Queues OK for one message box. Where a command brings up several windows, the tests queue
    // the answers in the order in which the windows appear.
    static void AnswerMessage()
    {
        TModalAnswer a;
        a.kind = TModalKind::MessageBox;
        a.result = kAnswerOk;
        PushModalAnswer(a);
    }
};

// One document is printed at both resolutions. The copies typed lie outside the range on either
// side: 5000 is held to 1000, and 0 is raised to 1.
TEST_F(PrintCommandsTest, PrintsTheTrueSizeAtEitherResolutionWithCopiesHeldTo1To1000)
{
    struct {
        int dpi;
        const char* copies;
        int expected;
    } cases[] = {{600, "5000", 1000}, {1200, "0", 1}};
    NewSquareDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const std::string pdf = dir + "page" + std::to_string(c.dpi) + ".pdf";
        SetUpPrinter(pdf, c.dpi);
        AnswerPrintOptions(c.copies, 0);
        // Opening the File menu first updates its items, so the enabled state checked next belongs
        // to the open document.
        MainForm->FileItem->Click();
        ASSERT_TRUE(MainForm->FilePrintItem->Enabled());
        const int shown = GetLastMessageBox().shownCount;
        MainForm->FilePrintItem->Click();
        EXPECT_EQ(GetLastMessageBox().shownCount, shown);  // no failure reported
        EXPECT_EQ(Printer().Copies(), c.expected);
        EXPECT_EQ(FormPrintOut->LabelDpi->Caption(), std::to_string(c.dpi) + " dpi");
        // The margin is the same length in both passes, 4.2333 mm or 0.4 cm when rounded. Its dots
        // double with the resolution: 100 at 600 dpi and 200 at 1200 dpi.
        EXPECT_EQ(FormPrintOut->LabelMarginX->Caption(),
                  c.dpi == 600 ? "0.4cm (100px)" : "0.4cm (200px)");

        const std::string info = RunCommand("pdfinfo '" + pdf + "'");
        // The file holds one page even when 1000 copies were asked for: the number goes to the
        // printer as a setting and adds no pages.
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        // 100 mm are 100 / 25.4 x 72 = 283.46 points, which pdfinfo shows as 283.
        EXPECT_NE(info.find("Page size:       283 x 283 pts"), std::string::npos) << info;
        // 60 dpi: the square lies 2 margins + 1/3 inch from the paper's
        // corner, 1/3 inch wide: pixels 40 .. 59.
        RunCommand("pdftoppm -r 60 -f 1 -l 1 -png '" + pdf + "' '" + dir + "raster'");
        // pdftoppm adds the page number to the name it is given. Both passes therefore write the
        // same picture, and the second replaces the first.
        QImage raster(QString::fromStdString(dir + "raster-1.png"));
        ASSERT_FALSE(raster.isNull());
        EXPECT_LT(qGray(raster.pixel(50, 50)), 40);
        EXPECT_LT(qGray(raster.pixel(42, 57)), 40);
        // The samples keep at least three pixels away from the edges at 40 and 59, and the grey
        // limits are loose, so smoothing at the edges by the renderer does not matter.
        for (int p : {30, 37, 63, 80}) EXPECT_GT(qGray(raster.pixel(p, 50)), 230) << p;
        EXPECT_GT(qGray(raster.pixel(50, 70)), 230);
    }
}

// The page holds the document's own pixels: a halftone screen printed at
// one dot per pixel reaches the PDF dot for dot, not compressed with loss.
TEST_F(PrintCommandsTest, AHalftoneScreenReachesThePdfDotForDot)
{
    TMDIChild* child = NewDocument(256, 256, kLayer8);
    child->Engine->dpi = 600;
    CMangaLayer& layer = *child->Engine->GetActiveLayer();
    // A ramp from left to right gives each of the 256 levels a column of its own, so the screen is
    // tested over the full range of tones.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) layer.image8.SetPixel(x, y, static_cast<uint8_t>(x));
    layer.SetHalftone(kHalftoneCircle, 60);
    // Has to follow the pixels and the halftone setting: the comparison below reads the screened
    // dots from image1.
    layer.Update();
    const std::string pdf = dir + "screen.pdf";
    SetUpPrinter(pdf, 600);
    AnswerPrintOptions("1", 0);
    const int shown = GetLastMessageBox().shownCount;
    MainForm->FilePrintItem->Click();
    ASSERT_EQ(GetLastMessageBox().shownCount, shown);
    RunCommand("pdfimages -png '" + pdf + "' '" + dir + "band'");
    // pdfimages takes the stored picture out of the PDF without drawing the page, so no scaling or
    // smoothing can hide a difference. It numbers its files from 000.
    QImage band(QString::fromStdString(dir + "band-000.png"));
    // A width equal to the document's shows that one pixel became one dot; another size would make
    // the comparison by position meaningless.
    ASSERT_EQ(band.width(), 256);
    ASSERT_EQ(band.height(), 256);
    int wrong = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // A set bit in image1 is ink and is expected as black, a clear one as white paper. The
            // alpha byte is masked off in the comparison.
            const QRgb expected = layer.image1.GetPixel(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            wrong += (band.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PrintCommandsTest, APrinterThatRefusesTheJobIsReported)
{
    NewSquareDocument();
    // The folder does not exist, so the file cannot be created and the print job fails at its
    // start.
    SetUpPrinter(dir + "missing/folder/page.pdf", 600);
    AnswerPrintOptions("1", 1);
    AnswerMessage();
    const int shown = GetLastMessageBox().shownCount;
    MainForm->FilePrintItem->Click();
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_EQ(GetLastMessageBox().text, GetUIText(kTextPrintFailed));
}

// With no printer on the system the first print of a run asks for a PDF
// file; a job that could not be written leaves the printer usable, and the
// next one, into a good file, prints.
TEST_F(PrintCommandsTest, WithoutAPrinterThePageGoesIntoAPdfTheUserNames)
{
    // With a printer installed the file dialog would not be asked for, and the answers queued
    // below would not fit.
    if (!Printer().Printers().empty()) GTEST_SKIP() << "the system has a printer";
    NewSquareDocument();
    const auto answerFile = [](const std::string& path) {
        TModalAnswer a;
        a.kind = TModalKind::SaveFile;
        a.result = 1;
        a.paths = {path};
        PushModalAnswer(a);
    };
    ASSERT_FALSE(Printer().HasDestination());
    AnswerPrintOptions("1", 0);
    // The first job is sent to a folder that does not exist. Three windows come up in turn: the
    // options, the file dialog and the message about the failure.
    answerFile(dir + "missing/folder/page.pdf");
    AnswerMessage();
    const int shown = GetLastMessageBox().shownCount;
    MainForm->FilePrintItem->Click();
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);

    const std::string pdf = dir + "page.pdf";
    AnswerPrintOptions("1", 0);
    answerFile(pdf);
    MainForm->FilePrintItem->Click();
    // The count has not moved since the failed job, so the second one printed without a message.
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_NE(RunCommand("pdfinfo '" + pdf + "'").find("Pages:           1"), std::string::npos);
    EXPECT_FALSE(Printer().HasDestination());  // the next print asks again

    // Cancelled, the file dialog prints nothing and says nothing.
    AnswerPrintOptions("1", 0);
    TModalAnswer cancel;
    // The result is left at its default, which here stands for the user cancelling the file
    // dialog.
    cancel.kind = TModalKind::SaveFile;
    PushModalAnswer(cancel);
    MainForm->FilePrintItem->Click();
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

// A document of 1 dpi prints 600 times its pixels on a 600 dpi printer; the
// options dialog renders its picture at the document's size, not at the
// printed one (which would take gigabytes for a common page).
TEST_F(PrintCommandsTest, TheOptionsOfALowResolutionDocumentRenderNoLargerThanIt)
{
    TMDIChild* child = NewDocument(40, 40, kLayer32);
    child->Engine->dpi = 1;
    CMangaLayer& layer = *child->Engine->GetActiveLayer();
    // Only the left half is inked, so that the picture can be checked for content on one side and
    // white paper on the other.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) layer.image32.SetPixel(x, y, kInk);
    layer.Update();
    SetUpPrinter(dir + "unused.pdf", 600);
    TModalAnswer cancel;
    cancel.target = "FormPrintOut";
    // The dialog is cancelled, so nothing is printed, yet the form keeps the picture and the
    // layout it worked out, and the test reads them afterwards.
    cancel.result = mrCancel;
    PushModalAnswer(cancel);
    MainForm->FilePrintItem->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    const CImage32& picture = FormPrintOut->DocumentPicture;
    // The layout still works with the printed size: 40 pixels at 1 dpi are 40 inches, or 24000
    // dots at 600 dpi. Only the rendered picture stays at 40 x 40.
    EXPECT_GT(FormPrintOut->Layout.pictureWidth, 1000);
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 40);
    EXPECT_EQ(picture.GetPixel(5, 5), kInk);
    EXPECT_EQ(picture.GetPixel(35, 5), 0xFFFFFFFFu);
}

TEST_F(PrintCommandsTest, WithoutADocumentOnlyThePrintSetupRuns)
{
    MainForm->FileItem->Click();
    EXPECT_FALSE(MainForm->FilePrintItem->Enabled());
    EXPECT_FALSE(MainForm->FileRasterItem->Enabled());
    EXPECT_TRUE(MainForm->FilePrintSetItem->Enabled());
    TModalAnswer setup;
    setup.kind = TModalKind::Print;
    PushModalAnswer(setup);
    MainForm->FilePrintSetItem->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    // The print and rasterize commands are called directly, past their disabled menu items, and
    // have to return without opening a window when there is no document.
    PrintDocument();
    RasterizeAsNewImage();
    EXPECT_EQ(MainForm->DocumentWindows().size(), 0u);
}

TEST_F(PrintCommandsTest, RasterizePreselectsTheDepthAndOpensTheResultAtTheSourceResolution)
{
    // Black without a halftone should preselect entry 1, which makes an 8-bit page. Red with a
    // halftone should preselect entry 0, which makes a 32-bit one.
    struct {
        uint32_t colour;
        uint8_t halftone;
        int index;
    } cases[] = {{0xFF000000u, kHalftoneNone, 1}, {0xFFFF0000u, kHalftoneCircle, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TMDIChild* source = NewSquareDocument(kLayer8);
        source->Engine->dpi = 350;
        source->Engine->GetActiveLayer()->prop.color = c.colour;
        source->Engine->GetActiveLayer()->prop.halftoneType = c.halftone;
        // Starts at a value that no case expects, so a dialog that never opened cannot pass for a
        // correct choice.
        int preselected = -1;
        bool halftoneEnabled = true;
        TModalAnswer a;
        a.target = "FormRasterizeOption";
        a.result = mrOk;
        a.action = [&] {
            preselected = FormRasterizeOption->ComboBoxBpp->ItemIndex();
            halftoneEnabled = FormRasterizeOption->CheckBoxHalftone->Enabled();
        };
        PushModalAnswer(a);
        // The windows of the first pass stay open, so the count is compared with the one just
        // before the click: from 1 to 2 in the first pass, from 3 to 4 in the second.
        const size_t windows = MainForm->DocumentWindows().size();
        MainForm->FileRenderNewItem->Click();
        EXPECT_EQ(preselected, c.index);
        EXPECT_EQ(halftoneEnabled, c.halftone != kHalftoneNone);
        ASSERT_EQ(MainForm->DocumentWindows().size(), windows + 1);
        // The new document has to be the active one by now. Its resolution is compared with the
        // 350 dpi given to the source.
        CMangaEngine& made = *MainForm->ActiveChild()->Engine;
        EXPECT_EQ(made.dpi, 350);
        EXPECT_EQ(made.GetActiveLayer()->kind, c.index == 1 ? kLayer8 : kLayer32);
        // No file holds the flattened page: closing its window asks first.
        EXPECT_TRUE(MainForm->ActiveChild()->Undo.IsChanged());
    }
}

TEST_F(PrintCommandsTest, RasterizeOnABusyDocumentSaysWhyAndMakesNothing)
{
    NewSquareDocument();
    TModalAnswer a;
    a.target = "FormRasterizeOption";
    a.result = mrOk;
    PushModalAnswer(a);
    AnswerMessage();
    const int shown = GetLastMessageBox().shownCount;
    // The busy state belongs to the program and not to one document. It is set only after the
    // document has been made, and cleared before the checks so that closing the document does not
    // meet it.
    SetEngineBusy(true);
    RasterizeAsNewImage();
    SetEngineBusy(false);
    EXPECT_EQ(MainForm->DocumentWindows().size(), 1u);
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_EQ(GetLastMessageBox().text, GetUIText(kTextBusy));
}

TEST_F(PrintCommandsTest, ExportOptionsOfferTransparencyAndQualityAsTheFormatAllows)
{
    NewDocument(1200, 800, kLayer32);
    TFormExport& form = *FormExport;
    TModalAnswer a;
    a.target = "FormExport";
    a.result = mrOk;
    // These checks run while the dialog is open, since the state of its controls depends on the
    // options passed in.
    a.action = [&] {
        EXPECT_TRUE(form.CheckBoxAlpha->Enabled());
        EXPECT_TRUE(form.CheckBoxAlpha->Checked());
        EXPECT_FALSE(form.TrackBarJpeg->Enabled());
        form.CheckBoxAlpha->Checked = false;
    };
    PushModalAnswer(a);
    TExportOptions png;
    // Transparency is offered and switched on beforehand, so the false found afterwards can only
    // come from the box cleared in the dialog.
    png.transparencyOffered = png.keepTransparency = true;
    ASSERT_TRUE(AskExportOptions(form, png));
    EXPECT_FALSE(png.keepTransparency);
    EXPECT_EQ(form.StatusBar->Panels(0)->Text(), "1200 * 800 (32bpp)");

    // The same answer is used again with its target and result unchanged; only the action is
    // replaced.
    a.action = [&] {
        EXPECT_FALSE(form.CheckBoxAlpha->Enabled());
        EXPECT_TRUE(form.TrackBarJpeg->Enabled());
        form.TrackBarJpeg->Position = 1;  // held at the slider's end
        EXPECT_EQ(form.LabelJpegValue->Caption(), "5%");
        form.TrackBarJpeg->Position = 95;
        EXPECT_EQ(form.LabelJpegValue->Caption(), "95%");
    };
    PushModalAnswer(a);
    TExportOptions jpeg;
    // Starts away from 95, so the value read back shows that the slider's last position was taken
    // over.
    jpeg.quality = 80;
    ASSERT_TRUE(AskExportOptions(form, jpeg));
    EXPECT_EQ(jpeg.quality, 95);

    a.result = mrCancel;
    // The checks of the earlier action are dropped, as this call is only about Cancel being passed
    // on as false.
    a.action = nullptr;
    PushModalAnswer(a);
    EXPECT_FALSE(AskExportOptions(form, jpeg));
}

}  // namespace
}  // namespace vorn
