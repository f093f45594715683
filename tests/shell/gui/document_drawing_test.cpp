// A stroke drawn with the mouse over a document window of the running
// program: real window-system events reach the canvas, the input controller
// paints the active layer and records one undo step, and undo restores it.
#include <gtest/gtest.h>

#include <vector>

#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "platform/app_folder.h"
#include "platform/gui/paint_box.h"
#include "platform/tick_clock.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "support/mouse_drag.h"
#include "support/temp_folder.h"
#include "support/tile_pixels.h"
#include "view/gui/input_compression.h"

namespace vorn {
namespace {

class DocumentDrawingTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetAppFolder(dir);
        DisableInputCompression();
        CreateProgramForms();
        MainForm->SetBounds(0, 0, 900, 700);
        MainForm->Show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        DestroyProgramForms();
        SetAppFolder("");
        TempFolderTest::TearDown();
    }
};

TEST_F(DocumentDrawingTest, MouseStrokeOverTheCanvasPaintsOneUndoStepThatUndoRestores)
{
    CFakeTickClock clock(10000);
    auto document = std::make_unique<CMangaEngine>();
    document->InitDocument(256, 256, kLayer32);
    TMDIChild* child = MainForm->AddDocumentWindow(std::move(document));
    ASSERT_NE(child, nullptr);
    QApplication::processEvents();
    MainForm->TimerWatchTimer(MainForm);  // the first tick takes the new window in
    MainForm->MangaControl->brush.size = MainForm->MangaControl->brush.R = 6;
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    const std::vector<TBpp32> before = Pixels(layer->image32);

    // Across the middle of the view, where the centred canvas lies.
    QWidget* canvas = child->PaintBoxView->Widget();
    const double cx = canvas->width() / 2.0, cy = canvas->height() / 2.0;
    std::vector<QPointF> points;
    for (int i = 0; i <= 10; ++i) points.emplace_back(cx - 80 + 16 * i, cy - 20 + 4 * i);
    DragMouseOver(canvas, points, [&] { clock.Advance(30); });

    int ink = 0;
    for (TBpp32 p : Pixels(layer->image32)) ink += (p >> 24) != 0;
    EXPECT_GT(ink, 300);
    EXPECT_FALSE(child->Event.stroking);
    const TUndoData* step = child->Undo.GetUndoRecord();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->label, "Brush (" + layer->prop.name + ")");
    EXPECT_TRUE(child->Undo.IsChanged());

    MainForm->EditUndoItemClick(MainForm);
    EXPECT_EQ(Pixels(layer->image32), before);
    EXPECT_EQ(child->Undo.GetUndoRecord(), nullptr);
}

}  // namespace
}  // namespace vorn
