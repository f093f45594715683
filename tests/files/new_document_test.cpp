/*
 * Checks that new documents, blank or taken from the clipboard, come out with the expected layers,
 * names, size and resolution. Each test drives the code through a scripted host: the test sets
 * clipboard contents and answers on it, makes the call, then reads back the messages and windows
 * the host recorded. Host and canvas settings carry over from one call to the next within a test,
 * so the steps depend on their order.
 */
#include "files/new_document.h"

#include <gtest/gtest.h>

#include "scripted_host.h"

namespace vorn {
namespace {

// With both a background and a guide asked for, a vector layer at index 0 holds the filled
// rectangle first and the guide second, so the guide lies over the colour. The requested drawing
// layer goes above it at index 1, and is current and selected.
TEST(NewBlankDocument, BackgroundAndGuideShareTheBottomVectorLayer)
{
    CScriptedHost host;
    TNewCanvas canvas;
    canvas.width = 300;
    canvas.height = 400;
    canvas.dpi = 350;
    canvas.kind = kLayerVector;
    canvas.background = true;
    canvas.backgroundColour = 0xFFEEDDCC;
    canvas.templateIndex = kTemplateSubmission;
    NewBlankDocument(host, canvas);
    CMangaEngine& doc = *host.GetActiveDocument();
    EXPECT_EQ(doc.dpi, 350);
    EXPECT_EQ(doc.GetFilePath(), "Untitled");
    ASSERT_EQ(doc.layers.count, 2);
    EXPECT_EQ(doc.layers.GetCurrentIndex(), 1);
    const CMangaLayer& bottom = *doc.GetLayer(0);
    EXPECT_EQ(bottom.prop.name, HostText(kTextBackground));
    ASSERT_EQ(bottom.objects.count, 2);
    const CMangaVector& rect = *bottom.objects.Get(0);
    EXPECT_EQ(rect.prop.kind, kVectorRect);
    EXPECT_EQ(rect.box, NRECT(0, 0, 300, 400));
    EXPECT_EQ(rect.prop.color, 0xFFEEDDCCu);
    EXPECT_EQ(rect.prop.name, HostText(kTextBackground));
    const CMangaVector& guide = *bottom.objects.Get(1);
    EXPECT_EQ(guide.prop.kind, kVectorComicGuide);
    EXPECT_EQ(guide.prop.name, "投稿用");
    EXPECT_DOUBLE_EQ(guide.prop.comic.outerWidth, 22.6);
    EXPECT_EQ(doc.GetLayer(1)->kind, kLayerVector);
    EXPECT_TRUE(doc.layers.IsSelected(1));
}

TEST(NewBlankDocument, PlainCanvasesAndTheirLimits)
{
    CScriptedHost host;
    TNewCanvas canvas;
    // Beyond the limit, so the width is cut to kMaxCanvasSide instead of the call being refused.
    canvas.width = 40000;
    canvas.height = 20;
    canvas.kind = kLayer8;
    NewBlankDocument(host, canvas);
    EXPECT_EQ(host.GetActiveDocument()->width, kMaxCanvasSide);
    EXPECT_EQ(host.GetActiveDocument()->layers.count, 1);

    canvas.width = 100;
    canvas.templateIndex = 2;  // a size preset without a guide
    NewBlankDocument(host, canvas);
    EXPECT_EQ(host.GetActiveDocument()->layers.count, 1);
    // A template with a guide adds the bottom vector layer even without a background, and the
    // drawing layer keeps its own kind, kLayer8.
    canvas.templateIndex = kTemplateDoujinshi;
    NewBlankDocument(host, canvas);
    CMangaEngine& doc = *host.GetActiveDocument();
    ASSERT_EQ(doc.layers.count, 2);
    EXPECT_EQ(doc.GetLayer(0)->objects.Get(0)->prop.name, "同人誌用");
    EXPECT_EQ(doc.GetLayer(1)->kind, kLayer8);
    // Each of the three calls opened its own window.
    EXPECT_EQ(host.windows.size(), 3u);
}

TEST(NewDocumentFromClipboard, DepthsTransparencyAndResolution)
{
    CScriptedHost host;
    NewDocumentFromClipboard(host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, HostText(kTextUnsupportedColours));
    EXPECT_TRUE(host.windows.empty());

    host.clipboardDepth = 32;
    EXPECT_TRUE(host.clipboard32.Create(3, 2));
    host.clipboard32.Fill(0x40FF0000);
    // Answering no makes the pixels opaque: alpha 0x40 becomes 0xFF and the colour stays, so
    // 0x40FF0000 turns into 0xFFFF0000.
    host.answers = {kAnswerNo};
    NewDocumentFromClipboard(host);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, HostText(kTextKeepTransparency));
    EXPECT_EQ(host.messages[1].buttons, kButtonsYesNo);
    CMangaEngine& opaque = *host.GetActiveDocument();
    EXPECT_EQ(opaque.GetActiveLayer()->image32.GetPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(opaque.dpi, 150);
    EXPECT_EQ(opaque.GetActiveLayer()->prop.name, HostText(kTextFromClipboard));
    // No file holds the picture: closing the window asks first.
    EXPECT_TRUE(host.GetActiveUndo()->IsChanged());

    // For a picture marked as the program's own, no question is asked: the message count stays at
    // 2 and alpha 0x40 survives.
    host.clipboardOwn = true;
    NewDocumentFromClipboard(host);
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.GetActiveDocument()->GetActiveLayer()->image32.GetPixel(1, 1), 0x40FF0000u);

    host.clipboardDepth = 1;
    EXPECT_TRUE(host.clipboard1.Create(9, 9));
    host.clipboard1.Fill(0);
    host.clipboard1.SetPixel(4, 4, 1);
    NewDocumentFromClipboard(host);
    EXPECT_EQ(host.GetActiveDocument()->GetActiveLayer()->kind, kLayer1);
    EXPECT_EQ(host.windows.size(), 3u);

    // When memory runs out the user gets a message and no window is added, so the count stays at
    // 3.
    host.clipboardWithoutRoom = true;
    NewDocumentFromClipboard(host);
    EXPECT_EQ(host.messages.back().text, HostText(kTextNoMemory));
    EXPECT_EQ(host.windows.size(), 3u);
}

}  // namespace
}  // namespace vorn
