#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/refresh_flags.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_win.h"
#include "layerpanels/layer_list.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/tick_clock.h"
#include "program_forms_fixture.h"
#include "shell/gui/align_win.h"
#include "shell/gui/toolbar_win.h"
#include "shell/timer_rules.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"
#include "toolpanels/list_grid.h"

namespace vorn {
namespace {

using ToolWindowLayoutTest = ProgramFormsTest;

struct TNamedPlace {
    const char* name;
    QRect place;
};

std::vector<TNamedPlace> RightColumn()
{
    return {{"navigator", FormNavi->Bounds()}, {"snap", FormAlign->Bounds()},   {"layer", FormLayer->Bounds()},
            {"object", FormObject->Bounds()},  {"colour", FormColor->Bounds()}, {"tool palette", FormToolbar->Bounds()},
            {"brush", FormBrush->Bounds()},   {"brush control", FormBrushControl->Bounds()},
            {"tool options", FormControl->Bounds()}, {"palette", FormPalette->Bounds()}};
}

void ExpectNoWindowCoversAnother(int panel = -1)
{
    const std::vector<TNamedPlace> column = RightColumn();
    for (size_t i = 0; i < column.size(); ++i)
        for (size_t j = i + 1; j < column.size(); ++j)
            EXPECT_FALSE(column[i].place.intersects(column[j].place))
                << column[i].name << " covers " << column[j].name << " (tool panel " << panel << ")";
}

// The first start lays the tool windows out as one column on the right of the
// main window: each stands beside or below the one it leans on, and none
// covers another.
void ExpectDefaultLayout()
{
    const QRect navi = FormNavi->Bounds();
    const QRect colour = FormColor->Bounds();
    EXPECT_EQ(colour.right() + 1, navi.left());
    EXPECT_EQ(colour.top(), navi.top());
    // Two pixels left of the colour window and of the brush windows below it.
    EXPECT_EQ(FormToolbar->Bounds().right() + 3, std::min(colour.left(), FormBrush->Bounds().left()));
    EXPECT_EQ(FormAlign->Bounds().left(), navi.left());
    EXPECT_EQ(FormAlign->Bounds().top(), navi.bottom() + 1);
    EXPECT_EQ(FormObject->Bounds().right() + 1, FormLayer->Bounds().left());
    EXPECT_EQ(FormBrush->Bounds().bottom() + 1, FormObject->Bounds().top());
    EXPECT_EQ(FormBrushControl->Bounds().bottom() + 1, FormBrush->Bounds().top());
    // The column is too short for the tool options and five layer rows: the
    // room of the tool options' largest panel stands right above the palette.
    const QRect options(FormControl->Bounds().topLeft(), FormControl->LargestSize());
    EXPECT_EQ(options.bottomRight(), FormPalette->Bounds().topRight() - QPoint(0, 1));
    const int list = FormLayer->ClientHeight() - FormLayer->StatusBar->Height() - FormLayer->Panel->Height();
    EXPECT_EQ(list, 5 * CMangaViewLayer::kRowHeight);
    // A screen under 1024 pixels high puts the palette low on the left.
    EXPECT_EQ(FormPalette->Bounds().right() + 1, std::min(colour.left(), FormObject->Bounds().left()));
    EXPECT_EQ(FormPalette->Bounds().bottom(), FormObject->Bounds().bottom());
    EXPECT_EQ(FormPalette->Bounds().width(), colour.width());
    ExpectNoWindowCoversAnother();
    // Nor does any tool's panel, sized to it, reach over a neighbour.
    const TToolPanel shown = FormControl->ShownPanel();
    for (int panel = 0; panel < kToolPanelCount; ++panel) {
        FormControl->ShowPanel(static_cast<TToolPanel>(panel));
        ExpectNoWindowCoversAnother(panel);
    }
    FormControl->ShowPanel(shown);
}

// The fill window shows only for an object with fills; shown, it stands
// frame on frame above the object window, as wide inside.
void ExpectFillWindowOnTheObjectWindow()
{
    FormObjectFiller->Show();
    EXPECT_EQ(FormObjectFiller->Bounds().left(), FormObject->Bounds().left());
    EXPECT_EQ(FormObjectFiller->Bounds().bottom() + 1, FormObject->Bounds().top());
    EXPECT_EQ(FormObjectFiller->ClientWidth(), FormObject->ClientWidth());
    FormObjectFiller->Hide();
}

TEST_F(ToolWindowLayoutTest, FirstStartAndResetLayTheToolWindowsOutSideBySide)
{
    ExpectDefaultLayout();
    ExpectFillWindowOnTheObjectWindow();  // placed before its frame was known
    const std::vector<TNamedPlace> fresh = RightColumn();

    for (TForm* form : {static_cast<TForm*>(FormNavi), static_cast<TForm*>(FormColor), static_cast<TForm*>(FormLayer),
                        static_cast<TForm*>(FormControl), static_cast<TForm*>(FormPalette)})
        form->SetPlace(QRect(QPoint(10, 10), form->Place().size()));
    MainForm->WindowInitItemClick(MainForm);
    const std::vector<TNamedPlace> reset = RightColumn();
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(reset[i].place, fresh[i].place) << reset[i].name;
    ExpectFillWindowOnTheObjectWindow();  // placed by its own frame
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// Where the colour window reaches far down, the brush window's default
// place gives up its top rows only down to one row of brushes, and then
// reaches down over the window below: shrunk to nothing it would not show at
// all, and moved up it would hide the colour window.
TEST_F(ToolWindowLayoutTest, TheBrushWindowKeepsARowOfBrushesWhereTheRoomRunsShort)
{
    const QRect brush(300, 200, 236, 220);
    for (const int colourBottom : {100, 250, 420, 2000}) {
        FormBrush->SetBounds(brush.x(), brush.y(), brush.width(), brush.height());
        FormColor->SetBounds(brush.x(), 10, 218, colourBottom - 10);
        FormBrushControl->ResetPlacement();
        const QRect control = FormBrushControl->Bounds(), placed = FormBrush->Bounds();
        EXPECT_EQ(control.bottom() + 1, placed.top()) << colourBottom;
        EXPECT_GT(control.top(), FormColor->Bounds().bottom()) << colourBottom;
        const int list = FormBrush->ClientHeight() - FormBrush->PanelBrush->Height() - FormBrush->StatusBar->Height();
        EXPECT_GE(list, CListGrid::kRowPitch) << colourBottom;
        if (placed.height() > FormBrush->MinimumLayoutHeight()) EXPECT_EQ(placed.bottom(), brush.bottom()) << colourBottom;
    }
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// A reset beside a small main window leaves the column no room for the
// layer window under the tool options: it keeps a row of layers, where
// shrunk to nothing it would not show at all.
TEST_F(ToolWindowLayoutTest, AResetBesideASmallMainWindowKeepsARowOfLayers)
{
    for (const QSize size : {QSize(500, 400), QSize(400, 300)}) {
        MainForm->SetPlace(QRect(QPoint(100, 100), size));
        MainForm->WindowInitItemClick(MainForm);
        const int list = FormLayer->ClientHeight() - FormLayer->StatusBar->Height() - FormLayer->Panel->Height();
        EXPECT_GE(list, CMangaViewLayer::kRowHeight) << size.width();
    }
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

std::vector<TBpp32> PicturePixels(const CImage32& image)
{
    return std::vector<TBpp32>(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height);
}

// Tool windows hidden with Tab draw nothing while the documents change:
// shown again, the object window and the navigator show the active
// document, as a fresh layout of them does, not the one they last drew.
TEST_F(ToolWindowLayoutTest, ToolWindowsShownAgainShowTheActiveDocument)
{
    auto toggle = [] {
        MainForm->ToolWindowsToggleTick = GetTickMs() - 2 * kToolWindowToggleGuardMs;
        MainForm->ToggleToolWindows();
    };
    NewDocument(300, 100, kLayerVector);
    MainForm->UpdateWindows(UPDATE_OBJECT_RESIZE | UPDATE_NAVI_RESIZE);
    ASSERT_TRUE(FormObject->Visible());
    toggle();
    ASSERT_FALSE(FormObject->Visible());
    NewDocument(100, 300, kLayer32);
    MainForm->UpdateWindows(UPDATE_OBJECT_RESIZE | UPDATE_NAVI_RESIZE);
    toggle();
    ASSERT_TRUE(FormObject->Visible());

    const std::vector<TBpp32> list = PicturePixels(FormObject->List.image);
    const std::vector<TBpp32> navi = PicturePixels(FormNavi->view.Picture());
    const std::string caption = FormObject->Caption();
    FormObject->FormResize(FormObject);
    FormNavi->FormResize(FormNavi);
    EXPECT_EQ(PicturePixels(FormObject->List.image), list);
    EXPECT_EQ(PicturePixels(FormNavi->view.Picture()), navi);
    EXPECT_EQ(FormObject->Caption(), caption);
}

}  // namespace
}  // namespace vorn
