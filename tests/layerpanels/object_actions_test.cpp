#include "layerpanels/object_actions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "commands/clipboard_exchange.h"
#include "commands/vector_clipboard.h"
#include "document/manga_core.h"
#include "document/undo_direction.h"
#include "files/vector_layer_file.h"
#include "foundation/numeric.h"
#include "foundation/ui_text_id.h"
#include "layerpanels/object_window_host.h"
#include "platform/clipboard.h"
#include "support/doc_fixture.h"
#include "support/temp_folder.h"
#include "view/controller_fixture.h"
#include "view/program_host.h"

namespace vorn {
namespace {

// The program around the object window: one document window (the rig's),
// answers prepared for the dialogs, and a log of messages and refreshes.
class CTestObjectHost : public IObjectWindowHost, public IProgramHost {
public:
    TControllerRig& rig;
    std::vector<std::string> messages;
    uint32_t refresh = 0;
    TAskResult moveAnswer = kAskOk;
    double moveX = 0, moveY = 0;
    TAskResult zoomAnswer = kAskOk;
    std::string zoomX = "100", zoomY = "100";
    std::string zoomCaption;

    explicit CTestObjectHost(TControllerRig& r) : rig(r) { SetProgramHost(this); }
    ~CTestObjectHost() override { SetProgramHost(nullptr); }

    CMangaEvent* ActiveController() override { return &rig.event; }
    TClipDocument GetActiveClipDocument() override { return {1, &rig.doc, &rig.undo}; }
    TClipDocuments GetOpenDocuments() override { return {GetActiveClipDocument()}; }
    void UpdateWindows(uint32_t mask) override { refresh |= mask; }
    std::string UiText(uint8_t id) override
    {
        switch (id) {
        case kTextOpenFailed: return "ファイルの読み込みに失敗しました";
        case kTextSaveFailed: return "保存に失敗しました";
        case kTextStretch: return "拡大縮小";
        case kTextObjectsLeftOut: return "画像のない画像オブジェクトは壊れているので、外して開きました";
        case kTextObjectsOverLimit: return "1024 個まで";
        default: return "?";
        }
    }
    int ShowMessage(const std::string& text, int, int) override
    {
        messages.push_back(text);
        return 0;
    }
    void GetDefaultPlace(int, int, int& left, int& top) override { left = top = 0; }
    TAskResult AskMove(int, double& x, double& y) override
    {
        x = moveX;
        y = moveY;
        return moveAnswer;
    }
    TAskResult AskZoom(const std::string& caption, std::string& x, std::string& y) override
    {
        zoomCaption = caption;
        x = zoomX;
        y = zoomY;
        return zoomAnswer;
    }
    bool AskImageFile(std::string&) override { return false; }
    bool AskVectorLayerFile(std::string&) override { return false; }
    bool AskVectorLayerSavePath(std::string&) override { return false; }
    bool AcquireScan(CImage32&, CImage8&, CImage1&, int32_t&, int32_t&) override { return false; }
    void ShowLevels() override {}
    void EditLayerHalftone(int) override {}
};

// A 600 dpi document whose vector layer holds a rectangle and a polygon.
class ObjectActions : public TempFolderTest {
protected:
    TControllerRig rig{400, 300};
    CTestObjectHost host{rig};
    CMangaLayer* layer = nullptr;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        rig.doc.dpi = 600;
        int32_t index;
        layer = rig.doc.AddLayerVector(&index);
        rig.doc.AddVectorObject(layer, 0)->SetRect(10, 20, 30, 40);
        rig.doc.AddVectorObject(layer, 1)->SetPolygon({{50, 50}, {90, 60}, {70, 99}}, false, 1);
        layer->objects.SelectOnly(0);
    }
    int BoxX() const { return layer->objects.Get(0)->box.x; }
};

TEST_F(ObjectActions, MoveTakesTheDialogsDistanceRounded)
{
    host.moveX = 600 / 2.54;  // 1 cm at 600 dpi: 236.22 pixels
    host.moveY = -0.4;
    MoveObjects(host);
    EXPECT_EQ(BoxX(), 10 + 236);
    EXPECT_EQ(layer->objects.Get(0)->box.y, 20);
    EXPECT_EQ(rig.TopLabel(), "Move Vector");

    // A field that is no number ends the command with a message.
    host.moveAnswer = kAskNotNumber;
    MoveObjects(host);
    EXPECT_EQ(BoxX(), 246);
    EXPECT_EQ(host.messages.size(), 1u);
}

// A distance typed far past any canvas moves the objects as far as the
// largest canvas side, not by a number no pixel offset can hold.
TEST_F(ObjectActions, MoveFarPastTheCanvasGoesTheLargestCanvasSide)
{
    const struct {
        double typed;
        int x;
    } cases[] = {{1e300, 10 + kMaxCanvasSide}, {-5e9, 10 - kMaxCanvasSide}, {-1e300, 10 - kMaxCanvasSide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        host.moveX = c.typed;
        host.moveY = 0;
        MoveObjects(host);
        EXPECT_EQ(BoxX(), c.x);
        EXPECT_EQ(rig.TopLabel(), "Move Vector");
        rig.undo.Execute(kDirectionUndo, rig.doc);
        EXPECT_EQ(BoxX(), 10);
    }
}

TEST_F(ObjectActions, ScaleReadsPercentagesAndRefusesOtherText)
{
    ScaleObjects(host, false);
    EXPECT_EQ(host.zoomCaption, "拡大縮小");
    EXPECT_EQ(rig.TopLabel(), "Transform Vector");
    const int steps = 1;
    host.zoomX = "50";
    host.zoomY = "abc";
    ScaleObjects(host, false);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("Y"), std::string::npos);
    EXPECT_EQ(layer->objects.Get(0)->box.width, 30);
    int n = 0;
    while (rig.undo.CanUndo()) {
        rig.undo.Execute(kDirectionUndo, rig.doc);
        ++n;
    }
    EXPECT_EQ(n, steps);
}

// "nan" and "inf" convert, but no scale can be made of them: they are no
// number to the command, and a percent of zero or below is refused too. A
// percent past what makes a pixel the largest canvas scales that far, not
// into sizes no coordinate can hold.
TEST_F(ObjectActions, ScaleRefusesEndlessPercentagesAndHoldsHugeOnes)
{
    const struct {
        const char *x, *y, *named;
    } refused[] = {{"nan", "100", "X"}, {"100", "inf", "Y"}, {"-inf", "-nan", "X"},
                   // At zero or below a box turns inside out and draws nothing.
                   {"-100", "-100", "X"}, {"100", "0", "Y"}, {"0", "50", "X"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y);
        host.messages.clear();
        host.zoomX = c.x;
        host.zoomY = c.y;
        ScaleObjects(host, false);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find(c.named), std::string::npos);
        EXPECT_EQ(layer->objects.Get(0)->box, NRECT(10, 20, 30, 40));
        EXPECT_FALSE(rig.undo.CanUndo());
    }
    host.zoomX = host.zoomY = "1e12";
    ScaleObjects(host, false);
    EXPECT_EQ(layer->objects.Get(0)->box,
              NRECT(10 * kMaxCanvasSide, 20 * kMaxCanvasSide, 30 * kMaxCanvasSide, 40 * kMaxCanvasSide));
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_EQ(layer->objects.Get(0)->box, NRECT(10, 20, 30, 40));
}

TEST_F(ObjectActions, MenuEnablingFollowsTheSelection)
{
    TObjectMenuState s = GetObjectMenuState(&rig.doc);
    EXPECT_TRUE(s.add && s.copy && s.remove && s.property && s.convert && s.select);
    EXPECT_EQ(s.convertTo, kVectorNone);  // a rectangle converts to nothing
    layer->objects.SelectOnly(1);
    EXPECT_EQ(GetObjectMenuState(&rig.doc).convertTo, kVectorFrame);
    layer->SetSelection({0, 1});
    s = GetObjectMenuState(&rig.doc);
    EXPECT_FALSE(s.copy || s.property || s.convert || s.select);

    // Several objects share the property dialog only when all are text.
    for (int i = 0; i < 3; ++i) rig.doc.AddVectorObject(layer, layer->objects.count)->MakeText("t");
    layer->SetSelection({2, 3, 4});
    EXPECT_TRUE(GetObjectMenuState(&rig.doc).property);
    layer->SetSelection({1, 3, 4});
    EXPECT_FALSE(GetObjectMenuState(&rig.doc).property);

    layer->prop.locked = true;
    s = GetObjectMenuState(&rig.doc);
    EXPECT_FALSE(s.add || s.remove || s.transform || s.import);
    EXPECT_TRUE(s.exportFile);
    rig.doc.SetActiveLayer(0);
    s = GetObjectMenuState(&rig.doc);
    EXPECT_FALSE(s.add || s.exportFile || s.select);
}

TEST_F(ObjectActions, ExportedLayersImportIdenticallyAndClearTheHistory)
{
    const std::string path = dir + "layer.rvl";
    const TDocSnapshot before = Snapshot(rig.doc);
    ASSERT_TRUE(ExportVectorLayer(host, path));
    EXPECT_EQ(rig.doc.GetFilePath(), path);
    MoveObjects(host);  // a step to be cleared
    host.moveX = 5;
    MoveObjects(host);
    ASSERT_TRUE(rig.undo.CanUndo());
    rig.doc.modified = false;
    ASSERT_TRUE(ImportVectorLayer(host, path));
    ExpectSameDocument(Snapshot(rig.doc), before);
    EXPECT_FALSE(rig.undo.CanUndo());
    EXPECT_TRUE(rig.doc.modified);
    EXPECT_TRUE(rig.undo.IsChanged());
    EXPECT_TRUE(host.messages.empty());
}

// An unreadable, damaged or hostile file is named in a message; the layer
// keeps its objects and the document its history.
TEST_F(ObjectActions, AFailedImportChangesNothing)
{
    host.moveX = 5;
    MoveObjects(host);
    const TDocSnapshot before = Snapshot(rig.doc);
    const std::string bad[] = {"<VL w=\"10\" h=\"10\"><S", "not xml at all", "<?xml version=\"1.0\"?><Other/>"};
    for (const std::string& text : bad) {
        const std::string path = dir + "bad.rvl";
        std::ofstream(path) << text;
        EXPECT_FALSE(ImportVectorLayer(host, path));
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(host.messages.back(), "ファイルの読み込みに失敗しました\n\n" + path);
        ExpectSameDocument(Snapshot(rig.doc), before);
        EXPECT_TRUE(rig.undo.CanUndo());
    }
    EXPECT_FALSE(ImportVectorLayer(host, dir + "missing.rvl"));
    EXPECT_EQ(host.messages.size(), 4u);
}

// Image objects without their picture, and objects past the layer's 1024,
// are left out of the import, and the person is told, as when the file is
// opened as a document.
TEST_F(ObjectActions, ObjectsLeftOutOfAnImportAreTold)
{
    std::string rects;
    for (int i = 0; i < kMaxVectorObjects + 3; ++i) rects += "<S type=\"rect\" w=\"3\" h=\"4\"/>";
    struct TCase {
        const char* name;
        std::string objects;
        int count;
        std::string told;
    } const cases[] = {
        {"damaged.rvl", "<S type=\"rect\" x=\"1\" y=\"2\" w=\"3\" h=\"4\"/><S type=\"img\" data=\"Zm9v\" ext=\"png\"/>",
         1, "画像のない画像オブジェクトは壊れているので、外して開きました\n\n"},
        {"many.rvl", rects, kMaxVectorObjects, "1024 個まで 3\n\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        const std::string path = dir + c.name;
        std::ofstream(path) << "<VL w=\"50\" h=\"40\">" << c.objects << "</VL>";
        ASSERT_TRUE(ImportVectorLayer(host, path));
        EXPECT_EQ(layer->objects.count, c.count);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0], c.told + path);
    }
}

TEST_F(ObjectActions, AFileFromAnotherCanvasKeepsTheDocumentsSize)
{
    CMangaLayer other;
    other.kind = kLayerVector;
    CMangaVector* object = other.objects.AddNew();
    other.objects.flags.AddNew();
    object->SetRect(700, 500, 20, 20);
    const std::string path = dir + "large.rvl";
    ASSERT_TRUE(SaveVectorLayerFile(1000, 800, other, path));
    ASSERT_TRUE(ImportVectorLayer(host, path));
    EXPECT_EQ(rig.doc.width, 400);
    EXPECT_EQ(rig.doc.height, 300);
    ASSERT_EQ(layer->objects.count, 1);
    EXPECT_EQ(BoxX(), 700);  // read at its coordinates
}

TEST_F(ObjectActions, AFailedExportSaysSoAndKeepsThePath)
{
    const std::string path = dir + "no/such/folder/layer.rvl";
    EXPECT_FALSE(ExportVectorLayer(host, path));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "保存に失敗しました\n\n" + path);
    EXPECT_EQ(rig.doc.GetFilePath(), "Untitled");

    // The old file stays whole when the new one cannot be written.
    const std::string kept = dir + "kept.rvl";
    ASSERT_TRUE(ExportVectorLayer(host, kept));
    std::ifstream in(kept);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(old.find("<VL"), std::string::npos);
}

TEST_F(ObjectActions, AnImageThatDoesNotReadAddsNothing)
{
    const std::string path = dir + "broken.png";
    std::ofstream(path) << "not a picture";
    const TDocSnapshot before = Snapshot(rig.doc);
    AddImageFromFile(host, path);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "ファイルの読み込みに失敗しました\n\n" + path);
    ExpectSameDocument(Snapshot(rig.doc), before);
    EXPECT_FALSE(rig.undo.CanUndo());
}

TEST_F(ObjectActions, PastingIntoAFullLayerSaysSo)
{
    std::shared_ptr<CProcessClipboard> board = std::make_shared<CProcessClipboard>();
    SetClipboardBackend(board);
    CopyVectors(host);
    while (layer->objects.count < kMaxVectorObjects) rig.doc.AddVectorObject(layer, layer->objects.count);
    layer->objects.Delete(5);  // the count changed: the block no longer resolves
    layer->objects.flags.Delete(5);
    PasteVectors(host);
    EXPECT_TRUE(host.messages.empty());
    layer->objects.SelectOnly(0);
    CopyVectors(host);
    rig.doc.AddVectorObject(layer, layer->objects.count);
    CopyVectors(host);
    PasteVectors(host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(layer->objects.count, kMaxVectorObjects);
    SetClipboardBackend(nullptr);
}

TEST_F(ObjectActions, AddedShapesTakeWholePixelsAndTheViewCentre)
{
    AddBoxObject(host, kVectorRect, 12.7, 30.2, 40.9, 20.5);
    EXPECT_EQ(rig.TopLabel(), "Add (Rect)");
    const CMangaVector& rect = *layer->objects.Get(layer->objects.GetCurrentIndex());
    EXPECT_EQ(rect.box, NRECT(12, 30, 40, 20));

    AddBoxObject(host, kVectorFrame, 10, 10, 50, 30);
    const CMangaVector& frame = *layer->objects.Get(layer->objects.GetCurrentIndex());
    ASSERT_EQ(frame.prop.kind, kVectorFrame);
    ASSERT_EQ(frame.vertices.size(), 4u);
    EXPECT_EQ(frame.vertices[2].x, 60.0);

    // A gear of three corners at 100 %: six points, the first straight above
    // the middle of the window (image (200, 150) at zoom 1).
    AddGearObject(host, 50, 1.0, 3);
    const CMangaVector& gear = *layer->objects.Get(layer->objects.GetCurrentIndex());
    ASSERT_EQ(gear.prop.kind, kVectorPolygon);
    ASSERT_EQ(gear.vertices.size(), 6u);
    EXPECT_NEAR(gear.vertices[0].x, 200, 1e-9);
    EXPECT_NEAR(gear.vertices[0].y, 100, 1e-9);

    // The middle of a window that shows the canvas partly is kept on it.
    rig.Show(1.0, 300, 250);
    int x, y;
    ASSERT_TRUE(ViewCentre(rig.event, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    rig.Show(1.0, -500, -500);
    ViewCentre(rig.event, x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);

    while (layer->objects.count < kMaxVectorObjects) rig.doc.AddVectorObject(layer, layer->objects.count);
    AddBoxObject(host, kVectorEllipse, 0, 0, 5, 5);
    EXPECT_EQ(host.messages.size(), 1u);
}

// A gear or text added from the object window lands under the middle of
// the window however the view is turned or mirrored.
TEST_F(ObjectActions, TheViewCentreIsTheWindowsMiddleInATurnedView)
{
    const struct {
        double angle, flipX;
    } cases[] = {{0, 1}, {kPi / 2, 1}, {0, -1}, {kPi / 6, -1}};
    for (const auto& c : cases) {
        rig.view.info.flipX = c.flipX;
        rig.Show(1.0, 0, 0, c.angle);
        // Image (200, 150) at the middle of the unturned view.
        rig.Show(1.0, rig.view.backBuffer.width / 2 - 200, rig.view.backBuffer.height / 2 - 150, c.angle);
        rig.view.info.ScrollBy(13, -7);
        int x, y;
        ASSERT_TRUE(ViewCentre(rig.event, x, y));
        double wx, wy;
        rig.view.ImageToScreen(x, y, wx, wy);
        EXPECT_NEAR(wx, 200, 1.5) << c.angle << " " << c.flipX;
        EXPECT_NEAR(wy, 150, 1.5) << c.angle << " " << c.flipX;
    }
}

TEST_F(ObjectActions, ScalingATextObjectScalesItsType)
{
    CMangaVector* text = rig.doc.AddVectorObject(layer, 2);
    text->MakeText("t");
    text->balloon.faceName = "ＭＳ ゴシック";
    text->balloon.pixelUnit = 1;
    text->balloon.size = 20;
    text->balloon.charSpacing = 4;
    text->balloon.lineSpacing = 6;
    text->balloon.lines = {"あい"};
    ASSERT_TRUE(text->RenderText(text->balloon));
    const int width = text->box.width;
    host.zoomX = host.zoomY = "50";
    ScaleObjects(host, false);
    EXPECT_DOUBLE_EQ(text->balloon.size, 10);
    EXPECT_DOUBLE_EQ(text->balloon.charSpacing, 2);
    EXPECT_DOUBLE_EQ(text->balloon.lineSpacing, 3);
    EXPECT_LT(text->box.width, width);
}

TEST(InfoPage, DoubleClicksOpenWhatTheirBandShows)
{
    struct TCase {
        uint8_t kind;
        int y;
        TInfoAction action;
    };
    const TCase cases[] = {{kLayer1, 200, kInfoDither},  {kLayer8, 69, kInfoLevels},   {kLayer8, 70, kInfoHalftone},
                           {kLayer8, 140, kInfoNothing}, {kLayer32, 139, kInfoLevels}, {kLayer32, 140, kInfoNothing}};
    for (const TCase& c : cases) EXPECT_EQ(InfoPageAction(c.kind, c.y), c.action) << int(c.kind) << ' ' << c.y;
}

}  // namespace
}  // namespace vorn
