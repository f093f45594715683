/*
 * Runs the colour window and the fill window inside the whole program and checks when they show
 * and what they hold. The first test changes the tool colour, toggles the window through its menu
 * item and closes the main form to see the places saved. The second gives a vector object a
 * gradient and deletes it again. In both, the program's state is changed first and a refresh or
 * timer handler is then called by hand, since the windows are read straight afterwards without
 * waiting for events.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "brush/manga_control.h"
#include "document/refresh_flags.h"
#include "document/undo_records.h"
#include "layerpanels/gui/filler_property_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/toolbar_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "view/view_change.h"

namespace vorn {
namespace {

using PaintPanelsTest = ProgramFormsTest;

TEST_F(PaintPanelsTest, ColourWindowFollowsTheToolColourAndTheWindowMenu)
{
    ASSERT_NE(FormColor, nullptr);
    EXPECT_TRUE(FormColor->Visible());
    // The tool palette stands two pixels left of the colour window and of the
    // brush windows below it.
    EXPECT_EQ(FormToolbar->Bounds().right() + 3,
              std::min(FormColor->Bounds().left(), FormBrush->Bounds().left()));
    EXPECT_EQ(FormToolbar->Bounds().top(), FormColor->Bounds().top());

    MainForm->MangaControl->SetForeColor(0xFF0A0B0C);
    MainForm->UpdateWindows(RefreshForView(kViewPalette));
    // The caption leaves out the alpha byte FF and shows red, green and blue in that order.
    EXPECT_EQ(static_cast<std::string>(FormColor->LabelRGB->Caption), "#0A0B0C");

    ASSERT_TRUE(MainForm->WindowColorItem->Enabled());
    MainForm->WindowColorItem->OnClick(MainForm->WindowColorItem);
    EXPECT_FALSE(FormColor->Visible());
    EXPECT_FALSE(FormColor->wantVisible);
    // Runs the Window menu's own handler, after which the item's check mark has to match the
    // hidden window.
    MainForm->WindowItemClick(MainForm);
    EXPECT_FALSE(MainForm->WindowColorItem->Checked());
    MainForm->WindowColorItem->OnClick(MainForm->WindowColorItem);
    EXPECT_TRUE(FormColor->wantVisible);

    // Its place is kept in its own section at close.
    TCloseAction action = caHide;
    MainForm->FormClose(MainForm, action);
    int32_t left = 0;
    // Only the presence of the key is checked; the number read is not looked at, so the same
    // variable serves both sections.
    EXPECT_TRUE(MainForm->Config.GetNum("ColorWindow", "Left", left));
    EXPECT_TRUE(MainForm->Config.GetNum("ObjectFillerWindow", "ClientHeight", left));
}

TEST_F(PaintPanelsTest, FillWindowShowsForAnObjectWithFillsAndHidesWithout)
{
    ASSERT_NE(FormObjectFiller, nullptr);
    ASSERT_NE(FormFillerProperty, nullptr);
    EXPECT_EQ(FormObjectFiller->ClientHeight(), TFormObjectFiller::kDefaultClientHeight);
    TMDIChild* child = NewDocument(64, 64, kLayerVector);
    ASSERT_NE(child, nullptr);
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    CMangaVector* object = child->Engine->AddVectorObject(layer, 0);
    object->prop.kind = kVectorRect;
    // Calling the timer's handler directly spares the test the wait for a tick. The object has a
    // kind but no fill yet, so the window has to stay hidden.
    FormObjectFiller->TimerVisibleTimer(FormObjectFiller);
    EXPECT_FALSE(FormObjectFiller->Visible());

    object->filler.AddGradient(0, 0, 0xFF000000u, 10, 10, 0xFFFFFFFFu, TFillerGradient::kLinear,
                               TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    FormObjectFiller->TimerVisibleTimer(FormObjectFiller);
    EXPECT_TRUE(FormObjectFiller->Visible());
    MainForm->UpdateWindows(UPDATE_FILLER_RESIZE | UPDATE_FILLER_LIST);

    // Runs the menu's handler first, so that the state of the delete item is worked out for the
    // fill just added.
    FormObjectFiller->FillItemClick(FormObjectFiller);
    EXPECT_TRUE(FormObjectFiller->FillDeleteItem->Enabled());
    FormObjectFiller->FillDeleteItemClick(FormObjectFiller);
    EXPECT_EQ(object->filler.entries.count, 0);
    ASSERT_TRUE(child->Undo.CanUndo());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Vector ()");
    // Deleting the last fill leaves the object without any, and the next tick has to hide the
    // window again.
    FormObjectFiller->TimerVisibleTimer(FormObjectFiller);
    EXPECT_FALSE(FormObjectFiller->Visible());
}

}  // namespace
}  // namespace vorn
