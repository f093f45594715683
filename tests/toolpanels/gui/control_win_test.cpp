// The tool-option window over a stand-in main window: its panel per tool,
// the opacity's three controls, the copy into the tool settings and its
// settings section.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "fake_tool_window_host.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "support/no_key_edits.h"
#include "toolpanels/gui/control_win.h"

namespace vorn {
namespace {

class ControlWindowTest : public ::testing::Test {
protected:
    CFakeToolWindowHost host;
    std::unique_ptr<TFormControl> form;

    void Start()
    {
        form = std::make_unique<TFormControl>();
        FormControl = form.get();
        form->DoCreate();
    }
    void TearDown() override
    {
        form.reset();
        FormControl = nullptr;
    }
    void Choose(uint8_t category, uint8_t sub)
    {
        host.tools.category = category;
        host.tools.SetSubTool(sub);
        form->ShowToolPanel();
    }
    void TypeOpacity(const char* text)
    {
        form->EditFillAlpha->Text = text;
        form->EditFillAlphaKeyUp();
    }
};

TEST_F(ControlWindowTest, ThePanelOfTheToolIsShownAlone)
{
    Start();
    Choose(kToolSelect, 5);
    EXPECT_EQ(form->ShownPanel(), kPanelNone);
    EXPECT_TRUE(form->LabelNoToolOption->isVisibleTo(form.get()));
    EXPECT_EQ(form->ClientHeight(), 33 + TFormControl::kTopStrip);
    Choose(kToolFill, 0);
    EXPECT_EQ(form->ShownPanel(), kPanelFill);
    EXPECT_FALSE(form->Panels[kPanelNone]->Visible());
    // At least the panel's size, and wide enough for each of its check boxes.
    EXPECT_GE(form->ClientWidth(), 185);
    for (const QCheckBox* box : form->Panels[kPanelFill]->findChildren<QCheckBox*>()) {
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_LE(box->x() + box->width(), form->ClientWidth());
    }
    form->UpdateOptionEnables();
    EXPECT_FALSE(form->EditFillWidth->Enabled());  // the rectangle has no line width
    EXPECT_TRUE(form->CheckBoxFillRound->Enabled());
    Choose(kToolFill, 3);
    form->UpdateOptionEnables();
    EXPECT_TRUE(form->EditFillWidth->Enabled());
    EXPECT_FALSE(form->CheckBoxFillRound->Enabled());
}

// Typed numbers outside an edit's range take its nearest end and text that
// is no whole number changes nothing; the status bar says which happened.
TEST_F(ControlWindowTest, OpacityTextsClampAndBadTextChangesNothing)
{
    Start();
    struct TCase {
        const char* text;
        int position, alpha;
        const char* status;  // a part of the status text; "" for none
    } cases[] = {{"250", 100, 255, "1 - 100"}, {"0", 1, 3, "1 にしました"}, {"50", 50, 128, ""},
                 {"x", 50, 128, "前の値"},     {"", 50, 128, "前の値"},     {"7.5", 50, 128, "前の値"}};
    for (const TCase& c : cases) {
        host.statusText = "untouched";
        TypeOpacity(c.text);
        EXPECT_EQ(form->UpDownFillAlpha->Position(), c.position) << c.text;
        EXPECT_EQ(host.control.fillAlpha, c.alpha) << c.text;
        EXPECT_DOUBLE_EQ(form->fillAlphaBar.GetValue(0), c.position) << c.text;
        if (*c.status) EXPECT_NE(host.statusText.find(c.status), std::string::npos) << c.text << ": " << host.statusText;
        else EXPECT_EQ(host.statusText, "") << c.text;  // the earlier complaint is taken back
    }

    form->EditWandThre->Text = "300";
    uint16_t key = 0;
    form->EditWandThre->OnKeyUp(form->EditWandThre, key, {});
    EXPECT_NE(host.statusText.find("255"), std::string::npos) << host.statusText;
    form->TimerUpdateTimer(form.get());
    EXPECT_EQ(host.control.wandThreshold, 255);
    // A slip after a number keeps that number, not the one the edit started with.
    form->EditWandThre->Text = "200";
    form->TimerUpdateTimer(form.get());
    form->EditWandThre->Text = "2x0";
    form->TimerUpdateTimer(form.get());
    EXPECT_EQ(host.control.wandThreshold, 200);
    form->EditWandThre->OnKeyUp(form->EditWandThre, key, {});
    EXPECT_NE(host.statusText.find("前の値"), std::string::npos) << host.statusText;
    // The arrows put a number in the edit again: the complaint goes with it.
    form->UpDownWandThre->Step(1);
    EXPECT_EQ(form->EditWandThre->Text(), "201");
    EXPECT_EQ(host.statusText, "");
    form->EditFillWidth->Text = "wide";
    form->EditFillWidth->OnKeyUp(form->EditFillWidth, key, {});
    EXPECT_NE(host.statusText.find("線幅"), std::string::npos) << host.statusText;
}

TEST_F(ControlWindowTest, TheTimerCopiesEveryControl)
{
    Start();
    form->ComboBoxFillRound->Text = "80";
    form->ComboBoxFillRound->OnSelect(form->ComboBoxFillRound);
    EXPECT_TRUE(form->CheckBoxFillRound->Checked());
    form->ComboBoxSelectRound->Text = "35";  // typed, not chosen
    form->ComboBoxSelectRound->OnChange(form->ComboBoxSelectRound);
    form->ComboBoxStamp->ItemIndex = 0;
    form->StepBrushCorrection();
    form->StepBrushCorrection();
    form->TimerUpdateTimer(form.get());
    EXPECT_DOUBLE_EQ(host.control.fillRoundingRate, 0.8);
    EXPECT_TRUE(host.control.fillRounding);
    EXPECT_DOUBLE_EQ(host.control.selectRoundingRate, 0.35);
    EXPECT_FALSE(host.control.selectRounding);
    EXPECT_EQ(host.control.stabiliser, 2);
    EXPECT_FALSE(host.control.stamp.softEdge);
    EXPECT_DOUBLE_EQ(host.control.fillLineWidth, 15);
    for (int i = 0; i < 2; ++i) form->StepBrushCorrection();
    EXPECT_EQ(form->ComboBoxBrushCorrect->ItemIndex(), 0);  // after the last, the first

    form->EditFillWidth->Text = "abc";  // not a number: the stored width stays
    form->ApplyLineWidth();
    form->TimerUpdateTimer(form.get());
    EXPECT_DOUBLE_EQ(host.control.fillLineWidth, 15);
}

TEST_F(ControlWindowTest, SettingsComeBackAndWrongKindsAreIgnored)
{
    Start();
    form->ComboBoxBrushCorrect->ItemIndex = 3;
    form->CheckBoxFillAA->Checked = false;
    form->EditFillWidth->Text = "15.9";
    form->ApplyLineWidth();
    form->SavePlacement();
    int32_t width = 0;
    ASSERT_TRUE(host.config.GetNum("ControlWindow", "FillWidth", width));
    EXPECT_EQ(width, 15);
    form.reset();
    Start();
    EXPECT_EQ(form->ComboBoxBrushCorrect->ItemIndex(), 3);
    EXPECT_FALSE(form->CheckBoxFillAA->Checked());

    host.config.SetString("ControlWindow", "BrushCorrection", "2");
    host.config.SetNum("ControlWindow", "FillAA", 1);
    host.config.SetNum("ControlWindow", "GradType", 99);
    form.reset();
    Start();
    EXPECT_EQ(form->ComboBoxBrushCorrect->ItemIndex(), 0);
    EXPECT_TRUE(form->CheckBoxFillAA->Checked());
    EXPECT_EQ(form->ComboBoxGradType->ItemIndex(), 0);
}

// The width entry takes any number; one past the 32-bit range is stored
// as the largest whole width and comes back as that.
TEST_F(ControlWindowTest, AHugeLineWidthIsStoredAsTheLargestWholeWidth)
{
    Start();
    form->EditFillWidth->Text = "1e30";
    form->ApplyLineWidth();
    form->SavePlacement();
    int32_t width = 0;
    ASSERT_TRUE(host.config.GetNum("ControlWindow", "FillWidth", width));
    EXPECT_EQ(width, INT32_MAX);
    form.reset();
    Start();
    EXPECT_EQ(form->lineWidth.ValueX, INT32_MAX);
}

TEST_F(ControlWindowTest, WithoutATabletThePressureBoxesKeepTheirTicks)
{
    Start();
    form->EnablePressureOptions(false);
    EXPECT_FALSE(form->CheckBoxBrushPress->Enabled());
    EXPECT_TRUE(form->CheckBoxBrushPress->Checked());
    form->TimerUpdateTimer(form.get());
    EXPECT_TRUE(host.control.pressure);
}

TEST_F(ControlWindowTest, AnOpacityPutInWithoutAKeyIsTaken)
{
    Start();
    Choose(kToolFill, 0);
    for (const TNoKeyEdit& way : kNoKeyEdits) {
        SCOPED_TRACE(way.name);
        TypeOpacity("100");
        way.put(*form->EditFillAlpha, "40");
        EXPECT_EQ(form->UpDownFillAlpha->Position(), 40);
        EXPECT_EQ(host.control.fillAlpha, 102);  // 40 x 2.55
    }
}

// The opacity is taken as it is typed, and the caret stays where the
// person types.
TEST_F(ControlWindowTest, TypingInsideTheOpacityKeepsTheCaret)
{
    Start();
    Choose(kToolFill, 0);
    TypeOpacity("25");
    form->EditFillAlpha->setCursorPosition(1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(form->EditFillAlpha, &press);
    EXPECT_EQ(form->EditFillAlpha->Text(), "5");
    EXPECT_EQ(host.control.fillAlpha, 13);  // 5 x 2.55, taken before the key is let go
    EXPECT_EQ(form->EditFillAlpha->cursorPosition(), 0);
}

}  // namespace
}  // namespace vorn
