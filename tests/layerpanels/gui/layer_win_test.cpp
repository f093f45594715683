// The layer window driven through its handlers, as its controls call them,
// on a document behind the layer window host.
#include "layerpanels/gui/layer_win.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRect>

#include <cstdio>
#include <string>

#include "document/refresh_flags.h"
#include "layer_gui_fixture.h"
#include "layerpanels/layer_list.h"
#include "layerpanels/layer_window_texts.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "support/doc_fixture.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

TEST(LayerWindow, OpacitySliderRecordsOneStepPerReleaseAfterAPress)
{
    TLayerWindowRig rig;
    TFormLayer& w = rig.Window();
    w.SyncLayerControls();
    w.PaintBoxAlphaMouseUp(nullptr, mbLeft, TShiftState(), 10, 5);  // no press before it
    EXPECT_EQ(rig.UndoSteps(), 0);

    const int x = w.PaintBoxAlpha->Width() - 1;
    w.PaintBoxAlphaMouseDown(nullptr, mbLeft, TShiftState(), x, 8);  // the thumb at its end: unchanged
    w.PaintBoxAlphaMouseMove(nullptr, TShiftState(), x + 50, 8);
    w.PaintBoxAlphaMouseUp(nullptr, mbLeft, TShiftState(), x + 50, 8);
    EXPECT_EQ(rig.UndoSteps(), 1);
    EXPECT_EQ(rig.TopLabel(), "Layer Property (Opacity)");
    EXPECT_EQ(rig.Active().prop.alpha, 255);

    const int half = static_cast<int>(w.AlphaBar.ValueToPixel(128));
    w.PaintBoxAlphaMouseDown(nullptr, mbLeft, TShiftState(), x, 8);
    w.PaintBoxAlphaMouseMove(nullptr, TShiftState(), half, 8);
    EXPECT_EQ(rig.Active().prop.alpha, 255);  // the layer waits for the release
    w.PaintBoxAlphaMouseUp(nullptr, mbLeft, TShiftState(), half, 8);
    EXPECT_EQ(rig.UndoSteps(), 2);
    EXPECT_NEAR(rig.Active().prop.alpha, 128, 2);
    EXPECT_EQ(w.LabelAlphaValue->Caption(), OpacityText(static_cast<int>(w.AlphaBar.GetValue(0))));
    rig.Undo();
    EXPECT_EQ(rig.Active().prop.alpha, 255);
}

TEST(LayerWindow, ControlsFollowTheActiveLayer)
{
    TLayerWindowRig rig;
    TFormLayer& w = rig.Window();
    rig.doc.SetActiveLayer(0);  // 32-bit
    rig.Active().prop.protectAlpha = true;
    rig.Active().prop.mode = kLayerAdd;
    w.SyncLayerControls();
    EXPECT_TRUE(w.CheckBoxProtect->Enabled());
    EXPECT_TRUE(w.CheckBoxProtect->Checked());
    EXPECT_EQ(w.ComboBoxMode->Items->Count(), 4);
    EXPECT_EQ(w.ComboBoxMode->ItemIndex(), kLayerAdd);

    rig.doc.SetActiveLayer(1);  // 8-bit, its flag set by some older file
    rig.Active().prop.protectAlpha = true;
    w.SyncLayerControls();
    EXPECT_FALSE(w.CheckBoxProtect->Enabled());
    EXPECT_FALSE(w.CheckBoxProtect->Checked());
    EXPECT_FALSE(rig.Active().prop.protectAlpha);

    w.ComboBoxMode->ItemIndex = kLayerMultiply;
    w.ComboBoxModeSelect(nullptr);
    EXPECT_EQ(rig.Active().prop.mode, kLayerMultiply);
    EXPECT_EQ(rig.TopLabel(), "Layer Property (Mode)");

    rig.undo.MarkSaved();
    w.CheckBoxLock->Checked = true;  // the box's click writes the flag, no step
    EXPECT_TRUE(rig.Active().prop.locked);
    EXPECT_EQ(rig.UndoSteps(), 1);
    EXPECT_TRUE(rig.undo.IsChanged());  // but closing asks to save it

    rig.program.active = nullptr;
    w.SyncLayerControls();
    EXPECT_FALSE(w.ComboBoxMode->Enabled());
    EXPECT_EQ(w.ComboBoxMode->Items->Count(), 0);
    EXPECT_FALSE(w.LabelAlphaValue->Visible());
    EXPECT_FALSE(w.CheckBoxLock->Enabled());
    w.UpdateMemoryStatus();
    EXPECT_EQ(w.StatusBar->SimpleText(), "");
}

// Only a double click of the left button, whose first press made the row
// active, opens the row's property dialog: the dialog shows its changes on
// the active layer, and Cancel gives back the row's layer.
// A double click of the button as the window system delivers it: a move
// there, a click, then the second press as a double click and its release.
void DoubleClickAt(QWidget* surface, QPointF p, TMouseButton button)
{
    const Qt::MouseButton qt = button == mbRight ? Qt::RightButton : button == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
    const auto send = [&](QEvent::Type type, Qt::MouseButton changed, Qt::MouseButtons held) {
        QMouseEvent event(type, p, surface->mapToGlobal(p), changed, held, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, qt, qt);
    send(QEvent::MouseButtonRelease, qt, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, qt, qt);
    send(QEvent::MouseButtonRelease, qt, Qt::NoButton);
}

TEST(LayerWindow, OnlyALeftDoubleClickOpensTheRowsProperties)
{
    TLayerWindowRig rig;
    TFormLayer& w = rig.Window();
    const int baseRowY = w.Panel->Height() + 3 * CMangaViewLayer::kRowHeight + 25;  // "Base", under "Tone"
    for (TMouseButton button : {mbRight, mbMiddle, mbLeft}) {
        SCOPED_TRACE(button);
        rig.doc.SetActiveLayer(1);
        bool opened = false;
        rig.Answer("FormLayerProperty", mrCancel, [&] {
            opened = true;
            rig.property.ComboBoxMode->ItemIndex = kLayerInverse;
            rig.property.ComboBoxModeSelect(nullptr);
        });
        const TDocSnapshot before = Snapshot(rig.doc);
        DoubleClickAt(w.ClientWidget(), QPointF(100, baseRowY), button);
        EXPECT_EQ(opened, button == mbLeft);
        ExpectSameDocument(Snapshot(rig.doc), before);
        EXPECT_EQ(rig.UndoSteps(), 0);
        ClearModalAnswers();
    }
}

// A press on a row whose release never reaches the window (a question
// asked under the press, about a pending transform, took it) leaves no drag
// behind: the first move without a button ends it, so that neither the
// pointer drags the row about nor a later press in the eye column drops it.
TEST(LayerWindow, APressWhoseReleaseWentElsewhereEndsAtTheNextMove)
{
    TLayerWindowRig rig;
    TFormLayer& w = rig.Window();
    QWidget* surface = w.ClientWidget();
    const auto send = [&](QEvent::Type type, int x, int row, Qt::MouseButton changed, Qt::MouseButtons held) {
        const QPointF p(x, w.Panel->Height() + row * CMangaViewLayer::kRowHeight + 25);
        QMouseEvent event(type, p, surface->mapToGlobal(p), changed, held, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    const auto names = [&] {
        std::string order;
        for (int i = 0; i < rig.doc.layers.count; ++i) order += rig.doc.GetLayer(i)->prop.name + " ";
        return order;
    };
    const std::string before = names();
    send(QEvent::MouseMove, 100, 0, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, 100, 0, Qt::LeftButton, Qt::LeftButton);  // "Frames", never released
    send(QEvent::MouseMove, 100, 2, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(w.List.IsPressed());
    send(QEvent::MouseMove, 10, 3, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, 10, 3, Qt::LeftButton, Qt::LeftButton);  // the eye of "Base"
    send(QEvent::MouseMove, 10, 1, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 10, 1, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(rig.UndoSteps(), 0);
}

TEST(LayerWindow, MemoryLineCountsDocumentUndoAndView)
{
    TLayerWindowRig rig;
    TFormLayer& w = rig.Window();
    w.UpdateMemoryStatus();
    EXPECT_EQ(w.StatusBar->SimpleText(), "Undo 0MB / Total 0MB");
}

TEST(LayerWindow, MenusEnableByTheActiveLayer)
{
    TLayerWindowRig rig;
    TFormLayer& w = rig.Window();
    rig.doc.SetActiveLayer(3);  // vector
    w.LayerItemClick(nullptr);
    w.EditItemClick(nullptr);
    w.ConvertItemClick(nullptr);
    EXPECT_TRUE(w.LayerRasterItem->Enabled());
    EXPECT_FALSE(w.EditRotateItem->Enabled());
    EXPECT_FALSE(w.Convert1bppItem->Enabled());
    rig.view.transforming = true;
    w.LayerItemClick(nullptr);
    EXPECT_FALSE(w.LayerAdd32Item->Enabled());
    rig.view.transforming = false;

    // Nor under a gesture that awaits its release (it went to a menu): a
    // layer changed first would keep the pixels painted so far when every
    // step is undone.
    rig.doc.SetActiveLayer(0);
    TMenuItem* const waiting[] = {w.LayerAdd32Item, w.LayerDeleteItem, w.EditRotateMirrorItem, w.Convert8bppItem};
    for (const bool down : {false, true, false}) {
        rig.event.buttonDown = down;
        w.LayerItemClick(nullptr);
        w.EditItemClick(nullptr);
        w.ConvertItemClick(nullptr);
        for (TMenuItem* item : waiting) EXPECT_EQ(item->Enabled(), !down) << item->Caption() << " down " << down;
    }
}

TEST(LayerWindow, ConvertAsksWithTheLayerNameAndCancelChangesNothing)
{
    TLayerWindowRig rig;
    TFormLayer& w = rig.Window();
    rig.doc.SetActiveLayer(0);
    rig.AnswerMessage(kAnswerCancel);
    w.ConvertLayerItemClick(kLayer8);
    EXPECT_EQ(GetLastMessageBox().text, "Base\n\nを 8bppレイヤーに変換しますか？");
    EXPECT_EQ(rig.Active().kind, kLayer32);
    EXPECT_EQ(rig.UndoSteps(), 0);

    rig.AnswerMessage(kAnswerOk);
    w.ConvertLayerItemClick(kLayer8);
    EXPECT_EQ(rig.Active().kind, kLayer8);
    EXPECT_EQ(rig.TopLabel(), "Layer (to 8bpp)");
}

TEST(LayerWindow, AFullDocumentSaysSoAndAddsNothing)
{
    TLayerWindowRig rig;
    TFormLayer& w = rig.Window();
    while (rig.doc.layers.count < kMaxLayers) w.AddLayerItemClick(kLayer1);
    const int steps = rig.UndoSteps();
    const int shown = GetLastMessageBox().shownCount;
    rig.AnswerMessage(kAnswerOk);
    w.LayerCopyItemClick(nullptr);
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_NE(GetLastMessageBox().text.find("64"), std::string::npos);
    EXPECT_EQ(rig.doc.layers.count, kMaxLayers);
    EXPECT_EQ(rig.UndoSteps(), steps);
}

// The resize asks the host's dialog for the size; sizes are clamped, an
// enlargement is asked about first, and the same size records nothing.
TEST(LayerWindow, ResizeTakesTheDialogSizeAndAsksBeforeEnlarging)
{
    TLayerWindowRig rig;
    TFormLayer& w = rig.Window();
    double askedW = 0, askedH = 0;
    int askedDpi = 0;
    double answerW = 0, answerH = 0;
    rig.program.askLayerSize = [&](int dpi, double& width, double& height) {
        askedDpi = dpi;
        askedW = width;
        askedH = height;
        width = answerW;
        height = answerH;
        return true;
    };
    rig.doc.SetActiveLayer(0);
    answerW = 200;
    answerH = 100;
    w.EditZoomItemClick(nullptr);
    EXPECT_EQ(askedW, 200);
    EXPECT_EQ(askedH, 100);
    EXPECT_EQ(askedDpi, rig.doc.dpi);
    EXPECT_EQ(rig.UndoSteps(), 0);

    answerW = 0.2;  // clamped to 1
    answerH = 50.5;
    rig.Active().image32.SetPixel(199, 99, 0xFF000000);
    w.EditZoomItemClick(nullptr);
    EXPECT_EQ(rig.TopLabel(), "Layer (Resize)");
    // The picture went to 1 x 51 at the top-left; the image keeps its size.
    EXPECT_EQ(rig.Active().GetWidth(), 200);
    EXPECT_EQ(rig.Active().GetHeight(), 100);
    EXPECT_EQ(rig.Active().image32.GetPixel(199, 99), 0u);

    const int shown = GetLastMessageBox().shownCount;
    rig.AnswerMessage(kAnswerCancel);
    answerW = 300;
    answerH = 100;
    w.EditZoomItemClick(nullptr);
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_EQ(GetLastMessageBox().text, "拡大処理をしますが宜しいですか？\n\n300 px * 100 px");
    EXPECT_EQ(rig.Active().GetWidth(), 200);
    EXPECT_EQ(rig.UndoSteps(), 1);
}

TEST(LayerWindow, GrowingOrShrinkingWithoutMemorySaysSoAndChangesNothing)
{
    TLayerWindowRig rig;
    TFormLayer& w = rig.Window();
    CImageTile8& tone = rig.doc.GetLayer(1)->image8;
    TSpanOp fill;
    fill.value = 200;
    ASSERT_TRUE(tone.SpanFillRect(fill, 40, 30, 50, 20));
    rig.program.askAreaRadius = [](uint8_t, int32_t& pixels) {
        pixels = 4;
        return true;
    };
    const NRECT before = tone.GetOpaqueBounds8();
    const int shown = GetLastMessageBox().shownCount;
    for (TMenuItem* item : {w.EditExtendItem, w.EditShrinkItem}) {
        CFailingAllocation noMemory;
        item->OnClick(item);
        EXPECT_EQ(GetLastMessageBox().text, "メモリが足りません");
    }
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 2);
    EXPECT_EQ(tone.GetOpaqueBounds8(), before);
    EXPECT_EQ(rig.UndoSteps(), 0);

    w.EditExtendItem->OnClick(w.EditExtendItem);
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 2);
    EXPECT_EQ(rig.UndoSteps(), 1);
}

TEST(LayerWindow, PlacementRoundTripsAndFallsBackToTheDefault)
{
    TLayerWindowRig rig;
    {
        TFormLayer& w = rig.Window();  // no section: the default place beside the main window
        // Five rows of the list high.
        const int height =
            w.Height() - w.ClientHeight() + w.Panel->Height() + w.StatusBar->Height() + 5 * CMangaViewLayer::kRowHeight;
        EXPECT_EQ(w.Bounds(), QRect(100 + 800 - 244 - 2, 50 + 600 - height - 20 - 4, 244, height));
        EXPECT_TRUE(w.WantVisible);
        w.SetPlace(QRect(40, 60, 250, 300));
        w.WantVisible = false;
        w.SavePlacement();
        rig.window.reset();
    }
    {
        TFormLayer& w = rig.Window();
        EXPECT_EQ(w.Place(), QRect(40, 60, 250, 300));
        EXPECT_FALSE(w.WantVisible);
        EXPECT_FALSE(w.Visible());
        rig.window.reset();
    }
    // Sections as a damaged or hand-edited settings file holds them.
    const struct {
        const char* what;
        const char* keys;
    } broken[] = {
        {"no Left", R"(<Top type="num" value="60"/><Width type="num" value="250"/><Visible type="bool" value="false"/>)"},
        {"Left no number", R"(<Left type="num" value="abc"/><Top type="num" value="60"/>)"},
        {"off every monitor", R"(<Left type="num" value="-100000"/><Top type="num" value="-100000"/>)"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.what);
        const std::string path = testing::TempDir() + "layer_window_config.xml";
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Config><LayerWindow>%s</LayerWindow></Config>\n",
                     b.keys);
        std::fclose(f);
        rig.config = CConfigFile();
        rig.config.Load(path);  // the store may refuse a damaged file whole
        std::remove(path.c_str());
        TFormLayer& w = rig.Window();
        EXPECT_EQ(w.Bounds().x(), 100 + 800 - 244 - 2);
        EXPECT_TRUE(w.WantVisible);
        EXPECT_TRUE(w.Visible());
        rig.window.reset();
    }
}

}  // namespace
}  // namespace vorn
