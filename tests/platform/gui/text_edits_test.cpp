// What the person changes in a text field, as against what the program
// writes into it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <string>

#include "platform/gui/form.h"
#include "platform/gui/text_controls.h"
#include "support/no_key_edits.h"

namespace vorn {
namespace {

TEST(TextEdits, EveryChangeOfThePersonIsTakenAndNoWriteOfTheProgram)
{
    TForm form;
    TEdit edit(&form);
    int taken = 0;
    TakeTypedText(&edit, [&] { ++taken; });
    edit.Text = "12";
    EXPECT_EQ(taken, 0);
    for (const TNoKeyEdit& way : kNoKeyEdits) {
        SCOPED_TRACE(way.name);
        taken = 0;
        way.put(edit, "600");
        EXPECT_GE(taken, 1);
    }
    // A key let go is taken even when it changed nothing.
    taken = 0;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&edit, &release);
    EXPECT_EQ(taken, 1);
}

TEST(TextEdits, AMemoTellsThePersonsChangesOnly)
{
    TForm form;
    TMemo memo(&form);
    int edited = 0, changed = 0;
    memo.OnEdited = [&](TObject*) { ++edited; };
    memo.OnChange = [&](TObject*) { ++changed; };
    memo.Text = "first";
    memo.Lines->Add("second");
    memo.Lines->Clear();
    EXPECT_EQ(edited, 0);
    EXPECT_GE(changed, 3);
    memo.insertPlainText("typed");
    EXPECT_EQ(edited, 1);
    memo.undo();
    EXPECT_EQ(edited, 2);
    EXPECT_EQ(memo.Text(), "");
}

}  // namespace
}  // namespace vorn
