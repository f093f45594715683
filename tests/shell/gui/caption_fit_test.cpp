// Every caption, label, check box, button and list text of every window of
// the program shows whole, in Japanese and in English: each is measured
// with its control's own font against the room the control gives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

#include <functional>
#include <string>
#include <vector>

#include "foundation/engine_env.h"
#include "foundation/ui_text_id.h"
#include "layerpanels/gui/layer_window_host.h"
#include "layerpanels/object_window_host.h"
#include "platform/gui/form.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/modal_script.h"
#include "program_forms_fixture.h"
#include "shell/gui/align_win.h"
#include "shell/gui/main.h"
#include "shell/gui/resample_win.h"
#include "shell/gui/resize_win.h"
#include "shell/gui/select_border_win.h"
#include "shell/gui/select_extend_win.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"

namespace vorn {
namespace {

constexpr uint8_t kStartLanguage = 0;  // Japanese

// Room a push button keeps round its text (its frame and padding).
constexpr int kButtonPadding = 6;
// Room a status bar panel keeps round its text.
constexpr int kPanelPadding = 6;
// Clear pixels between the end of a text and a neighbour right of it.
constexpr int kNeighbourGap = 2;

// One text that does not fit: where, what, and how many pixels are missing.
struct TCutText {
    std::string where;
    std::string text;
    int missing;
};

int Advance(const QWidget& w, const QString& text)
{
    return w.fontMetrics().horizontalAdvance(text);
}

// The pixels the control's text needs beyond the room it has; 0 when it
// fits or the control shows no text of its own.
int Missing(QWidget& w, QString& text)
{
    // Mnemonic ampersands are not drawn.
    auto plain = [](QString t) { return t.remove(QRegularExpression("&(?!&)")); };
    if (auto* box = qobject_cast<QCheckBox*>(&w)) {
        text = plain(box->text());
        return box->sizeHint().width() - box->width();
    }
    if (auto* radio = qobject_cast<QRadioButton*>(&w)) {
        text = plain(radio->text());
        return radio->sizeHint().width() - radio->width();
    }
    if (auto* button = qobject_cast<QPushButton*>(&w)) {
        text = plain(button->text());
        return Advance(w, text) + 2 * kButtonPadding - button->width();
    }
    if (auto* label = qobject_cast<QLabel*>(&w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText) return 0;
        text = plain(label->text());
        return Advance(w, text) - label->contentsRect().width();
    }
    if (auto* group = qobject_cast<QGroupBox*>(&w)) {
        text = plain(group->title());
        QStyleOptionGroupBox option;
        option.initFrom(group);
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return Advance(w, text) - (group->width() - 2 * std::max(title.left(), 0));
    }
    if (auto* bar = dynamic_cast<TStatusBar*>(&w)) {
        // The panel texts, each within the part of its panel on the bar.
        int start = 0, worst = 0;
        for (int i = 0; i < bar->PanelCount(); ++i) {
            const QString panel = QString::fromStdString(bar->Panels(i)->Text());
            const int room = std::min(bar->PanelExtent(i), bar->width() - start);
            if (Advance(w, panel) + kPanelPadding - room > worst) {
                worst = Advance(w, panel) + kPanelPadding - room;
                text = panel;
            }
            start += bar->PanelExtent(i);
        }
        return worst;
    }
    if (auto* combo = qobject_cast<QComboBox*>(&w)) {
        // The shown item within the field, beside the drop-down arrow.
        text = combo->currentText();
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return Advance(w, text) - field.width();
    }
    return 0;
}

// The texts of the shown controls of every window that do not fit.
std::vector<TCutText> CutTexts()
{
    std::vector<TCutText> cut;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* form = dynamic_cast<TForm*>(top);
        if (!form || form == MainForm) continue;
        // Laid out as shown: some windows place their controls on showing.
        const bool shown = form->isVisible();
        if (!shown) {
            form->Show();
            QApplication::processEvents();
        }
        const QString name = QString::fromStdString(form->Name);
        // Title bars draw their caption in bold. The tool palette is two
        // buttons wide: its title bar holds the window buttons alone.
        const QString caption = form->windowTitle();
        const int titleMissing = form->TitleFitWidth() - form->Width();  // the frame is the title bar's width
        if (form->FormStyle() != fsMDIChild && form->Name != "FormToolbar" && titleMissing > 0)
            cut.push_back({name.toStdString() + " title", caption.toStdString(), titleMissing});
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(form) || w->width() <= 0) continue;
            QString text;
            const int missing = Missing(*w, text);
            const std::string where = name.toStdString() + "." + w->metaObject()->className();
            if (text.isEmpty()) continue;
            if (missing > 0) cut.push_back({where, text.toStdString(), missing});
            // A neighbour standing on the text hides its end; one touching it
            // makes the two read as one.
            const QRect shown(w->pos(), QSize(std::min(w->width(), Advance(*w, text)), w->height()));
            for (QWidget* other : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect reach = shown.adjusted(0, 0, kNeighbourGap, 0);
                if (other == w || !other->isVisibleTo(form) || !other->geometry().intersects(reach)) continue;
                const int covered = reach.right() + 1 - other->x();
                if (other->x() > w->x() && covered > 0)
                    cut.push_back({where + " under a neighbour", text.toStdString(), covered});
            }
        }
        if (!shown) form->Hide();
    }
    return cut;
}

class CaptionFitTest : public ProgramFormsTest {
protected:
    void TearDown() override
    {
        ProgramFormsTest::TearDown();
        GetEngineEnv().language = kStartLanguage;
    }
    static void ExpectWhole(const char* language)
    {
        for (const TCutText& c : CutTexts())
            ADD_FAILURE() << language << ": " << c.where << " \"" << c.text << "\" needs " << c.missing << " px more";
    }
};

// The tool-option window shows one panel of options per kind of tool.
void ExpectEveryToolPanelWhole(const char* language)
{
    for (int panel = 0; panel < kToolPanelCount; ++panel) {
        FormControl->ShowPanel(static_cast<TToolPanel>(panel));
        for (const TCutText& c : CutTexts()) {
            if (c.where.rfind("FormControl", 0) == 0)
                ADD_FAILURE() << language << ", panel " << panel << ": " << c.where << " \"" << c.text << "\" needs "
                              << c.missing << " px more";
        }
    }
    FormControl->ShowToolPanel();
}

TEST_F(CaptionFitTest, EveryWindowShowsItsTextsWholeInBothLanguages)
{
    // Some texts tell of the active document (the brush size in millimetres).
    NewDocument(2000, 2000, kLayer32);
    MainForm->UpdateWindows(~0u);
    ExpectWhole("Japanese");
    ExpectEveryToolPanelWhole("Japanese");
    MainForm->SwitchToEnglish();
    MainForm->UpdateWindows(~0u);
    ExpectWhole("English");
    ExpectEveryToolPanelWhole("English");
}

// The snap window's status line names both snap modes in full: every pair
// shows whole in either language ("Brush: Y(Column) / Shape: Ruler(mm" lost
// its end).
TEST_F(CaptionFitTest, SnapStatusShowsEveryPairOfModesWhole)
{
    TStatusBar& bar = *FormAlign->StatusBar;
    for (const char* language : {"Japanese", "English"}) {
        if (std::string(language) == "English") MainForm->SwitchToEnglish();
        for (uint8_t brush = kBrushSnapOff; brush <= kBrushSnapCircle; ++brush) {
            for (uint8_t shape = kShapeSnapOff; shape <= kShapeSnapMm; ++shape) {
                FormAlign->snap.brushSnap = brush;
                FormAlign->snap.shapeSnap = shape;
                FormAlign->UpdateStatus();
                const QString text = QString::fromStdString(bar.SimpleText());
                EXPECT_LE(Advance(bar, text) + kPanelPadding, bar.width()) << language << ": " << text.toStdString();
            }
        }
    }
}

// Dialogs that serve several commands take their caption as they open:
// each caption, in either language, shows whole in the title bar ("Change
// Image Resolution" read "Change...olution").
TEST_F(CaptionFitTest, CaptionsSetAsADialogOpensShowWhole)
{
    NewDocument(2000, 2000, kLayer32);
    const struct {
        const char* form;
        int text;
        std::function<void()> open;
    } openings[] = {
        {"FormResize2", kTextImageSize, ShowImageResize},
        {"FormResample", kTextImageResolution, ShowImageResolution},
        {"FormResample", kTextLayerResize,
         [] {
             double w = 10, h = 10;
             GetLayerWindowHost()->AskLayerSize(600, w, h);
         }},
        {"FormSelectExtend", kTextExtendSelection, ShowSelectExtend},
        {"FormSelectExtend", kTextShrinkSelection, ShowSelectShrink},
        {"FormSelectExtend", kTextBlurSelection, ShowSelectGauss},
        {"FormSelectExtend", kTextExtendImage,
         [] {
             int32_t px = 0;
             GetLayerWindowHost()->AskAreaRadius(kTextExtendImage, px);
         }},
        {"FormSelectBorder", kTextSelectionBorder, ShowSelectBorder},
        {"FormZoom", kTextStretchFixed,
         [] {
             std::string x = "100", y = "100";
             GetObjectWindowHost()->AskZoom(GetUIText(kTextStretchFixed), x, y);
         }},
    };
    for (const char* language : {"Japanese", "English"}) {
        if (std::string(language) == "English") MainForm->SwitchToEnglish();
        for (const auto& o : openings) {
            bool checked = false;
            Answer(o.form, mrCancel, [&] {
                TForm* form = nullptr;
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    auto* f = dynamic_cast<TForm*>(top);
                    if (f && f->Name == o.form) form = f;
                }
                ASSERT_NE(form, nullptr) << o.form;
                checked = true;
                EXPECT_EQ(form->windowTitle().toStdString(), GetUIText(static_cast<uint8_t>(o.text)));
                EXPECT_GE(form->Width(), form->TitleFitWidth())
                    << language << ": " << GetUIText(static_cast<uint8_t>(o.text));
            });
            o.open();
            EXPECT_TRUE(checked) << o.form << " " << o.text;
            ClearModalAnswers();
        }
    }
}

// The colour window paints its field beside its labels: the longest
// colour text ends before it.
TEST_F(CaptionFitTest, ColourTextsEndBeforeThePaintedField)
{
    const TLabel& label = *FormColor->LabelRGB;
    EXPECT_LE(label.x() + label.fontMetrics().horizontalAdvance(QString("#FFFFFF")), TFormColor::kFieldLeft);
}

}  // namespace
}  // namespace vorn
