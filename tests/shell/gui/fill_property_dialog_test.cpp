// The fill property dialog opened by a double click on an entry of the
// object fill window: a gradient entry takes its three choices on OK as one
// step; Cancel, and any answer for a texture entry, keep the object as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <sstream>
#include <string>
#include <vector>

#include "document/refresh_flags.h"
#include "document/undo_history.h"
#include "foundation/engine_env.h"
#include "layerpanels/filler_list.h"
#include "layerpanels/gui/filler_property_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/page_control.h"
#include "platform/gui/text_controls.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"

namespace vorn {
namespace {

class FillPropertyDialogTest : public ProgramFormsTest {
protected:
    static constexpr int kGradientEntry = 0, kTextureEntry = 1;

    TMDIChild* child = nullptr;
    CMangaVector* object = nullptr;

    // A rectangle whose fill holds a circular, repeating two-colour gradient
    // and a texture entry, shown in the fill window.
    void SetUp() override
    {
        ProgramFormsTest::SetUp();
        child = NewDocument(64, 64, kLayerVector);
        ASSERT_NE(child, nullptr);
        object = child->Engine->AddVectorObject(child->Engine->GetActiveLayer(), 0);
        ASSERT_NE(object, nullptr);
        object->prop.kind = kVectorRect;
        ASSERT_NE(object->filler.AddGradient(2, 3, 0xFF102030u, 40, 50, 0xFFA0B0C0u, TFillerGradient::kCircle,
                                             TFillerGradient::kRepeat, TFillerGradient::kTwoColours),
                  nullptr);
        CFillerInfo* texture = object->filler.AddEntry();
        ASSERT_NE(texture, nullptr);
        texture->kind = CFillerInfo::kTexture;
        ASSERT_TRUE(texture->texture.texture.Create(8, 8));
        texture->texture.texture.Fill(0xFF336699u);
        texture->texture.RebuildLevels();
        FormObjectFiller->TimerVisibleTimer(FormObjectFiller);
        MainForm->UpdateWindows(UPDATE_FILLER_RESIZE | UPDATE_FILLER_LIST);
    }

    // Every entry's kind, flag and gradient record, as text.
    std::string Fills() const
    {
        std::ostringstream out;
        for (int i = 0; i < object->filler.entries.count; ++i) {
            const CFillerInfo& e = *object->filler.entries.Get(i);
            const TFillerGradient& g = e.gradient;
            out << int(e.kind) << ' ' << int(e.enabled) << ' ' << int(g.shape) << ' ' << int(g.wrap) << ' '
                << int(g.source) << ' ' << g.p0.x << ',' << g.p0.y << ' ' << g.p1.x << ',' << g.p1.y << ' ' << g.c0
                << ' ' << g.c1 << ';';
        }
        return out.str();
    }

    // The fill window's list as painted.
    static std::vector<TBpp32> Shown()
    {
        const CImageView& image = FormObjectFiller->list->listImage;
        std::vector<TBpp32> pixels;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) pixels.push_back(image.GetPixel(x, y));
        return pixels;
    }

    // Double-clicks the entry's row right of the on/off column, as the mouse
    // does; the last entry stands on the top row.
    void DoubleClickEntry(int entry)
    {
        const int row = object->filler.entries.count - 1 - entry;
        const QPointF at(CMangaViewFiller::kLeftColumn + 30, row * CMangaViewFiller::kRowHeight + 20);
        QWidget* widget = FormObjectFiller->InputWidget();
        const QPointF global = widget->mapToGlobal(at);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
    }

    // Picks an item of a drop-down list as a person does.
    static void Pick(TComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Answers the dialog with `result` after picking a circle 2, mirrored,
    // foreground-only gradient; `seen` gets the choices it was opened with.
    static void AnswerWithNewChoices(int result, std::string* seen = nullptr)
    {
        Answer("FormFillerProperty", result, [seen] {
            TFormFillerProperty& d = *FormFillerProperty;
            if (seen) {
                *seen = std::to_string(d.ComboBoxGradType->ItemIndex) + std::to_string(d.ComboBoxGradWrap->ItemIndex) +
                        std::to_string(d.ComboBoxGradFill->ItemIndex);
            }
            Pick(d.ComboBoxGradType, TFillerGradient::kCircle2);
            Pick(d.ComboBoxGradWrap, TFillerGradient::kMirror);
            Pick(d.ComboBoxGradFill, TFillerGradient::kFore);
        });
    }
};

TEST_F(FillPropertyDialogTest, OkStoresTheGradientChoicesAsOneStep)
{
    const std::string before = Fills();
    std::string seen;
    AnswerWithNewChoices(mrOk, &seen);
    DoubleClickEntry(kGradientEntry);
    ASSERT_EQ(PendingModalAnswers(), 0u);  // the dialog was shown
    EXPECT_EQ(seen, "110");                // opened with the entry's choices
    EXPECT_EQ(FormFillerProperty->PageControl->ActivePageIndex, 0);
    EXPECT_EQ(FormFillerProperty->previewColor0, 0xFF102030u);
    EXPECT_EQ(FormFillerProperty->previewColor1, 0xFFA0B0C0u);

    const TFillerGradient& g = object->filler.entries.Get(kGradientEntry)->gradient;
    EXPECT_EQ(g.shape, TFillerGradient::kCircle2);
    EXPECT_EQ(g.wrap, TFillerGradient::kMirror);
    EXPECT_EQ(g.source, TFillerGradient::kFore);
    ASSERT_TRUE(child->Undo.CanUndo());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Vector ()");

    MainForm->EditUndoItemClick(MainForm);
    EXPECT_EQ(Fills(), before);
    EXPECT_FALSE(child->Undo.CanUndo());  // the one step
}

TEST_F(FillPropertyDialogTest, CancelAndTextureEntriesKeepTheObject)
{
    const std::string before = Fills();
    const struct {
        int entry, result;
    } cases[] = {
        {kGradientEntry, mrCancel},
        {kTextureEntry, mrCancel},
        {kTextureEntry, mrOk},  // the dialog holds nothing of a texture
    };
    for (const auto& c : cases) {
        AnswerWithNewChoices(c.result);
        DoubleClickEntry(c.entry);
        EXPECT_EQ(PendingModalAnswers(), 0u) << c.entry << ' ' << c.result;
        EXPECT_EQ(Fills(), before) << c.entry << ' ' << c.result;
        EXPECT_FALSE(child->Undo.CanUndo()) << c.entry << ' ' << c.result;
    }
}

// The fill window lists the fills of the active document's object, which
// its rows and Delete act on: another document becoming active with an
// object of other fills (one linear entry here) shows those, and the first
// one's come back with it.
TEST_F(FillPropertyDialogTest, TheFillWindowShowsTheFillsOfTheDocumentThatBecomesActive)
{
    MainForm->TimerWatchTimer(MainForm);
    const std::vector<TBpp32> first = Shown();

    TMDIChild* other = NewDocument(64, 64, kLayerVector);
    ASSERT_NE(other, nullptr);
    CMangaVector* rect = other->Engine->AddVectorObject(other->Engine->GetActiveLayer(), 0);
    ASSERT_NE(rect, nullptr);
    rect->prop.kind = kVectorRect;
    ASSERT_NE(rect->filler.AddGradient(0, 0, 0xFF000000u, 60, 0, 0xFFFFFFFFu, TFillerGradient::kLinear,
                                       TFillerGradient::kClamp, TFillerGradient::kTwoColours),
              nullptr);
    MainForm->TimerWatchTimer(MainForm);
    EXPECT_NE(Shown(), first);

    other->Close();
    QApplication::processEvents();
    MainForm->TimerWatchTimer(MainForm);
    EXPECT_EQ(Shown(), first);
}

TEST_F(FillPropertyDialogTest, EachChoiceRedrawsTheSwatch)
{
    TFormFillerProperty& d = *FormFillerProperty;
    const auto swatch = [&d] {
        std::vector<TBpp32> pixels;
        for (int y = 0; y < d.preview.height; ++y)
            for (int x = 0; x < d.preview.width; ++x) pixels.push_back(d.preview.GetPixel(x, y));
        return pixels;
    };
    Pick(d.ComboBoxGradType, TFillerGradient::kLinear);
    Pick(d.ComboBoxGradWrap, TFillerGradient::kClamp);
    Pick(d.ComboBoxGradFill, TFillerGradient::kTwoColours);
    const std::vector<TBpp32> linear = swatch();
    ASSERT_EQ(linear.size(), size_t{TFormFillerProperty::kPreviewSide * TFormFillerProperty::kPreviewSide});
    const struct {
        TComboBox* TFormFillerProperty::*combo;
        int index;
    } choices[] = {
        {&TFormFillerProperty::ComboBoxGradType, TFillerGradient::kCircle},
        {&TFormFillerProperty::ComboBoxGradType, TFillerGradient::kCircle2},
        {&TFormFillerProperty::ComboBoxGradWrap, TFillerGradient::kRepeat},
        {&TFormFillerProperty::ComboBoxGradWrap, TFillerGradient::kMirror},
        {&TFormFillerProperty::ComboBoxGradFill, TFillerGradient::kFore},
    };
    for (const auto& c : choices) {
        TComboBox* combo = d.*c.combo;
        Pick(combo, c.index);
        EXPECT_NE(swatch(), linear) << combo->currentText().toStdString();
        Pick(combo, 0);
        EXPECT_EQ(swatch(), linear) << combo->currentText().toStdString();
    }
}

// The rows name each fill's shape and wrap in the interface language: the
// switch to English paints them again, as any later redraw would.
TEST_F(FillPropertyDialogTest, TheFillRowsReadEnglishRightAfterTheSwitch)
{
    const std::vector<TBpp32> japanese = Shown();
    MainForm->HelpEnglishItem->Click();
    const std::vector<TBpp32> switched = Shown();
    FormObjectFiller->RedrawList();
    const std::vector<TBpp32> redrawn = Shown();
    GetEngineEnv().language = 0;  // a new start begins in Japanese
    EXPECT_NE(switched, japanese);
    EXPECT_EQ(switched, redrawn);
}

// A fill row dragged in the fill window belongs to the document it was
// pressed on: with another document come in front under the held button
// (a file handed over by a second start opens in front), the release moves
// none of the fills of the object in front.
TEST_F(FillPropertyDialogTest, ADragOfAFillRowEndsWhenAnotherDocumentComesInFront)
{
    MainForm->TimerWatchTimer(MainForm);
    QWidget* widget = FormObjectFiller->InputWidget();
    const auto send = [&](QEvent::Type type, int row, Qt::MouseButton changed, Qt::MouseButtons held) {
        const QPointF at(CMangaViewFiller::kLeftColumn + 30, row * CMangaViewFiller::kRowHeight + 20);
        QMouseEvent event(type, at, widget->mapToGlobal(at), changed, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);  // the texture entry
    send(QEvent::MouseMove, 1, Qt::NoButton, Qt::LeftButton);
    ASSERT_NE(FormObjectFiller->list->pressed, -1);

    TMDIChild* other = NewDocument(64, 64, kLayerVector);
    ASSERT_NE(other, nullptr);
    CMangaVector* rect = other->Engine->AddVectorObject(other->Engine->GetActiveLayer(), 0);
    ASSERT_NE(rect, nullptr);
    rect->prop.kind = kVectorRect;
    for (uint32_t colour : {0xFF000000u, 0xFFFFFFFFu}) {
        ASSERT_NE(rect->filler.AddGradient(0, 0, colour, 60, 0, colour, TFillerGradient::kLinear,
                                           TFillerGradient::kClamp, TFillerGradient::kTwoColours),
                  nullptr);
    }
    QApplication::processEvents();
    ASSERT_EQ(MainForm->ActiveChild(), other);
    MainForm->TimerWatchTimer(MainForm);
    send(QEvent::MouseMove, 1, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 1, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rect->filler.entries.Get(0)->gradient.c0, 0xFF000000u);
    EXPECT_EQ(rect->filler.entries.Get(1)->gradient.c0, 0xFFFFFFFFu);
    EXPECT_FALSE(other->Undo.CanUndo());
}

}  // namespace
}  // namespace vorn
