#pragma once
// The ways a person changes a one-line field's text with no key pressed in
// it: Delete and Paste or Undo from the field's menu, a middle-click paste
// of the selection, a word committed by an input method, a dropped text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>

#include <functional>
#include <string>

namespace vorn {

struct TNoKeyEdit {
    const char* name;
    std::function<void(QLineEdit&, const std::string&)> change;
    // Changes the field to show `text`, and checks that it does.
    void put(QLineEdit& e, const std::string& text) const
    {
        change(e, text);
        EXPECT_EQ(e.text().toStdString(), text) << name;
    }
};

inline const TNoKeyEdit kNoKeyEdits[] = {
    {"Delete from the menu, then a middle-click paste",
     [](QLineEdit& e, const std::string& text) {
         e.selectAll();
         e.del();
         e.insert(QString::fromStdString(text));
     }},
    {"Paste from the menu over the selection",
     [](QLineEdit& e, const std::string& text) {
         QGuiApplication::clipboard()->setText(QString::fromStdString(text));
         e.selectAll();
         e.paste();
     }},
    {"Undo from the menu brings the text back",
     [](QLineEdit& e, const std::string& text) {
         e.selectAll();
         e.insert(QString::fromStdString(text));
         e.selectAll();
         e.del();
         e.undo();
     }},
    {"a word committed by the input method",
     [](QLineEdit& e, const std::string& text) {
         e.selectAll();
         QInputMethodEvent commit;
         commit.setCommitString(QString::fromStdString(text));
         QCoreApplication::sendEvent(&e, &commit);
     }},
    {"a text dropped into the emptied field",
     [](QLineEdit& e, const std::string& text) {
         e.selectAll();
         e.del();
         QMimeData dropped;
         dropped.setText(QString::fromStdString(text));
         // A drop goes to the field that took the drag's entry.
         QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(&e, &enter);
         QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(&e, &drop);
     }},
};

}  // namespace vorn
