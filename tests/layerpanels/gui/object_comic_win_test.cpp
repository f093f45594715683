#include "layerpanels/gui/object_comic_win.h"

#include <gtest/gtest.h>

#include "foundation/ui_text_id.h"
#include "object_dialog_fixture.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"

namespace vorn {
namespace {

struct ComicGuideDialog : testing::Test, TObjectDialogFixture {
    TFormObjectComic form;
    CMangaVector& AddGuide()
    {
        CMangaVector& guide = Add();
        guide.MakeComicGuide("page");
        guide.prop.comic.cutSize = 0.25;
        return guide;
    }
};

TEST_F(ComicGuideDialog, ATemplateFillsTheFieldsAndOkStoresThemAsOneStep)
{
    CMangaVector& guide = AddGuide();
    const std::string before = Objects();
    for (int round = 0; round < 2; ++round) {
        Answer("FormObjectComic", mrOk, [&] {
            // Opening clears the template, so the same one fills again.
            EXPECT_EQ(form.ComboBoxTemplate->ItemIndex(), -1);
            EXPECT_EQ(form.EditCut->Text(), "3");  // 2.5 mm rounds up, then the template's 3
            EXPECT_EQ(form.EditName->Text(), round == 0 ? "page" : "同人誌用");
            form.ComboBoxTemplate->ItemIndex = 1;
            form.ComboBoxTemplateSelect(nullptr);
        });
        ASSERT_TRUE(EditComicGuide(&form, Target(0)));
    }
    EXPECT_EQ(guide.GetName(), "同人誌用");
    const TComicGuide& g = guide.prop.comic;
    EXPECT_DOUBLE_EQ(g.innerWidth, 15.0);
    EXPECT_DOUBLE_EQ(g.innerHeight, 22.0);
    EXPECT_DOUBLE_EQ(g.outerWidth, 18.8);
    EXPECT_DOUBLE_EQ(g.outerHeight, 26.3);
    EXPECT_DOUBLE_EQ(g.cutSize, 0.3);
    EXPECT_EQ(undo.GetUndoRecord()->label, "Comic Template");
    undo.Execute(kDirectionUndo, doc);
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(Objects(), before);
}

// The fields show frames to two decimals of a centimetre and the bleed in
// whole millimetres from 1 to 100; a file may give a guide any other sizes.
// OK with the fields as they opened (here to rename the guide) keeps them.
TEST_F(ComicGuideDialog, UntouchedSizesAreKept)
{
    const TComicGuide guides[] = {
        {18.2045, 25.7175, 21.0, 29.7, 0.25},  // bleed 2.5 mm shows 3
        {1234.5, 0.001, 18.0, 27.0, 0.0},      // frame beyond the typed limit, no bleed
        {15.0, 22.0, 18.8, 26.3, 12.5},        // bleed beyond the field's 100 mm
    };
    for (const TComicGuide& sizes : guides) {
        CMangaVector& guide = AddGuide();
        guide.prop.comic = sizes;
        Answer("FormObjectComic", mrOk, [&] { form.EditName->Text = "renamed"; });
        ASSERT_TRUE(EditComicGuide(&form, Target(layer->objects.count - 1)));
        EXPECT_EQ(guide.GetName(), "renamed");
        const TComicGuide& g = guide.prop.comic;
        EXPECT_EQ(g.innerWidth, sizes.innerWidth);
        EXPECT_EQ(g.innerHeight, sizes.innerHeight);
        EXPECT_EQ(g.outerWidth, sizes.outerWidth);
        EXPECT_EQ(g.outerHeight, sizes.outerHeight);
        EXPECT_EQ(g.cutSize, sizes.cutSize);
    }
}

TEST_F(ComicGuideDialog, AFrameSizeThatIsNoNumberKeepsItAndEveryLaterValue)
{
    CMangaVector& guide = AddGuide();
    const TComicGuide old = guide.prop.comic;
    Answer("FormObjectComic", mrOk, [&] {
        EXPECT_EQ(form.EditInnerWidth->Text(), "18.00");
        form.EditInnerWidth->Text = "wide";
        form.EditOuterWidth->Text = "30";
        form.EditCut->Text = "9";
    });
    ASSERT_TRUE(EditComicGuide(&form, Target(0)));
    EXPECT_DOUBLE_EQ(guide.prop.comic.innerWidth, old.innerWidth);
    EXPECT_DOUBLE_EQ(guide.prop.comic.outerWidth, old.outerWidth);
    EXPECT_DOUBLE_EQ(guide.prop.comic.cutSize, old.cutSize);
    EXPECT_NE(form.StatusBar->SimpleText().find("基本枠 幅"), std::string::npos);

    // The second field bad: the first applies, the rest keep.
    Answer("FormObjectComic", mrOk, [&] {
        form.EditInnerWidth->Text = "12";
        form.EditInnerHeight->Text = "";
    });
    ASSERT_TRUE(EditComicGuide(&form, Target(0)));
    EXPECT_DOUBLE_EQ(guide.prop.comic.innerWidth, 12);
    EXPECT_DOUBLE_EQ(guide.prop.comic.innerHeight, old.innerHeight);
}

TEST_F(ComicGuideDialog, ThePropertyCommandPicksTheDialogOfTheKindUnlessTheLayerIsLocked)
{
    AddGuide();
    FormObjectComic = &form;
    layer->prop.locked = true;
    TModalAnswer seen;
    seen.kind = TModalKind::MessageBox;
    seen.result = kAnswerOk;
    PushModalAnswer(seen);
    Answer("FormObjectComic", mrOk);
    EXPECT_FALSE(EditVectorObjectProperty(Target(0)));
    EXPECT_EQ(GetLastMessageBox().text, "text " + std::to_string(kTextLayerLocked));
    EXPECT_EQ(PendingModalAnswers(), 1u);

    layer->prop.locked = false;
    EXPECT_FALSE(EditVectorObjectProperty(Target(1)));  // no such object
    EXPECT_TRUE(EditVectorObjectProperty(Target(0)));
    EXPECT_EQ(undo.GetUndoRecord()->label, "Comic Template");
    FormObjectComic = nullptr;
}

}  // namespace
}  // namespace vorn
