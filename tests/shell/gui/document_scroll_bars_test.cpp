// The scroll bars of a document window of the running program, used with
// the mouse as a person does: the view follows the bar, and the bar shows
// where the view is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>

#include <vector>

#include "document/manga_engine.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "program_forms_fixture.h"
#include "support/mouse_drag.h"
#include "toolpanels/gui/navi_win.h"
#include "view/gui/input_compression.h"

namespace vorn {
namespace {

class DocumentScrollBarsTest : public ProgramFormsTest {
protected:
    void SetUp() override
    {
        DisableInputCompression();
        ProgramFormsTest::SetUp();
        MainForm->SetBounds(0, 0, 900, 700);
        MainForm->Show();
        QApplication::processEvents();
    }
    // A page wider and taller than its window, taken in by the first watch tick.
    TMDIChild* NewDocument()
    {
        TMDIChild* child = ProgramFormsTest::NewDocument(1200, 1000, kLayer32);
        QApplication::processEvents();
        MainForm->TimerWatchTimer(MainForm);
        return child;
    }
    // Where the bar's style draws one of its parts, in the bar's coordinates.
    static QRect PartOf(QScrollBar* bar, QStyle::SubControl part)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.subControls = QStyle::SC_All;
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    }
    // The view's scroll as its bars stand: position = client size - scroll.
    static void ExpectBarsShowTheView(TMDIChild* child)
    {
        EXPECT_EQ(child->View.GetClientWidth() - int(child->ScrollBarX->Position), child->View.info.scrollX);
        EXPECT_EQ(child->View.GetClientHeight() - int(child->ScrollBarY->Position), child->View.info.scrollY);
    }
};

TEST_F(DocumentScrollBarsTest, DraggingTheThumbScrollsTheView)
{
    TMDIChild* child = NewDocument();
    ASSERT_NE(child, nullptr);
    TScrollBar* bar = child->ScrollBarX;
    const double before = child->View.info.scrollX;
    const QPoint thumb = PartOf(bar, QStyle::SC_ScrollBarSlider).center();
    DragMouseOver(bar, {QPointF(thumb), QPointF(thumb + QPoint(20, 0)), QPointF(thumb + QPoint(40, 0))});
    EXPECT_LT(child->View.info.scrollX, before) << "the canvas moves left as the thumb moves right";
    ExpectBarsShowTheView(child);
}

// Each click of an arrow or beside the thumb moves the view at once by the
// bar's small or large step, in the direction of the click.
TEST_F(DocumentScrollBarsTest, EachClickOfABarMovesTheViewByItsStep)
{
    TMDIChild* child = NewDocument();
    ASSERT_NE(child, nullptr);
    const struct {
        QStyle::SubControl part;
        bool horizontal;
        double move;  // of the scroll: the canvas moves against the bar
    } clicks[] = {{QStyle::SC_ScrollBarAddLine, true, -16},
                  {QStyle::SC_ScrollBarSubLine, true, 16},
                  {QStyle::SC_ScrollBarAddPage, true, -32},
                  {QStyle::SC_ScrollBarAddLine, false, -16},
                  {QStyle::SC_ScrollBarSubPage, false, 32}};
    for (const auto& c : clicks) {
        TScrollBar* bar = c.horizontal ? child->ScrollBarX : child->ScrollBarY;
        const double before = c.horizontal ? child->View.info.scrollX : child->View.info.scrollY;
        const QPointF at(PartOf(bar, c.part).center());
        DragMouseOver(bar, {at, at});
        const double after = c.horizontal ? child->View.info.scrollX : child->View.info.scrollY;
        EXPECT_EQ(after - before, c.move) << c.part << (c.horizontal ? " across" : " down");
        ExpectBarsShowTheView(child);
    }
}

// The navigator's frame marks the part of the page in view: a scroll by
// the bars moves it as a scroll by the hand does.
TEST_F(DocumentScrollBarsTest, TheNavigatorFrameFollowsTheBars)
{
    TMDIChild* child = NewDocument();
    ASSERT_NE(child, nullptr);
    FormNavi->Show();
    MainForm->TimerWatchTimer(MainForm);
    FormNavi->PaintThumbnail();
    const CImageView& picture = FormNavi->view.Picture();
    ASSERT_GT(picture.width, 0);
    const std::vector<TBpp32> before(picture.pixels, picture.pixels + picture.width * picture.height);
    const QPointF at(PartOf(child->ScrollBarX, QStyle::SC_ScrollBarAddPage).center());
    for (int i = 0; i < 4; ++i) DragMouseOver(child->ScrollBarX, {at, at});
    const std::vector<TBpp32> after(picture.pixels, picture.pixels + picture.width * picture.height);
    EXPECT_NE(after, before);
}

// A zoom by a drag in the navigator gives the bars the range of the new
// zoom, so that the position they show is the view's and the next click
// steps from it.
TEST_F(DocumentScrollBarsTest, ANavigatorZoomDragGivesTheBarsTheNewRange)
{
    TMDIChild* child = NewDocument();
    ASSERT_NE(child, nullptr);
    CMangaNaviView& navi = FormNavi->view;
    CDeviceContext* window = child->PaintBoxView->Surface();
    navi.MouseDown(nullptr, window, &child->Event, 50, 150, CMangaNaviView::kModeZoom);
    navi.MouseMove(nullptr, window, &child->Event, 50, 100, CMangaNaviView::kModeZoom);  // halves the zoom
    navi.MouseUp(nullptr, window, &child->Event);
    ASSERT_EQ(child->View.info.zoom, 0.5);
    const int w = child->View.GetClientWidth();
    EXPECT_EQ(int(child->ScrollBarX->Max), static_cast<int>(0.5 * child->Engine->width + 2.0 * w));
    ExpectBarsShowTheView(child);
}

// The View menu's mirror and rotation end keep the picture's centre, which
// moves the scroll: the bars follow, so that the next click steps from there.
TEST_F(DocumentScrollBarsTest, ViewMenuMirrorAndRotationEndMoveTheBarsWithTheView)
{
    TMDIChild* child = NewDocument();
    ASSERT_NE(child, nullptr);
    MainForm->ViewMirrorItem->Click();
    ASSERT_TRUE(child->View.info.IsMirrored());
    ExpectBarsShowTheView(child);
    MainForm->ViewMirrorItem->Click();
    child->View.SetRotationCentered(child->View.window, 0.5, true);
    child->View.UpdateScrollPositions();
    MainForm->ViewRotEndItem->Click();
    ASSERT_FALSE(child->View.info.IsTransformed());
    ExpectBarsShowTheView(child);
}

// A long page scrolled to its far end and turned a quarter: the view shows
// the turned page, not the empty place where its end was, and the bars
// show the view; likewise when the turn is undone and redone.
TEST_F(DocumentScrollBarsTest, ATurnOfALongPageScrolledToItsEndKeepsThePageInView)
{
    TMDIChild* child = ProgramFormsTest::NewDocument(3000, 300, kLayer32);
    ASSERT_NE(child, nullptr);
    QApplication::processEvents();
    MainForm->TimerWatchTimer(MainForm);
    CMangaView& view = child->View;
    auto pageInView = [&] {
        const double x = view.info.scrollX, y = view.info.scrollY, z = view.info.zoom;
        return x < view.GetClientWidth() && x + z * child->Engine->width > 0 && y < view.GetClientHeight() &&
               y + z * child->Engine->height > 0;
    };
    view.CenterOn(2950, 150);
    view.UpdateScrollRanges();
    ASSERT_TRUE(pageInView());
    for (TMenuItem* item : {MainForm->EditRotateRightItem, MainForm->EditUndoItem, MainForm->EditRedoItem}) {
        SCOPED_TRACE(item->Caption());
        MainForm->EditItem->Click();
        item->Click();
        EXPECT_TRUE(pageInView());
        ExpectBarsShowTheView(child);
    }
    EXPECT_EQ(child->Engine->width, 300);
}

}  // namespace
}  // namespace vorn
