#pragma once
#include <QObject>

class QWidget;

namespace vorn {

// Tool windows keep no keyboard focus: once a click in one is over (the
// buttons up, no menu or drop-down list open), the main window is made the
// active window again, so that the document's keys act at once; unless the
// click put the focus into a field that takes typing (a line edit, a spin
// box, an editable list, a text), which keeps it. A window made active
// while hidden gives the keys to the main window too, and a key that still
// reaches a hidden window goes on to the main window.
class TToolWindowFocus : public QObject {
public:
    explicit TToolWindowFocus(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Whether the widget is a field that takes typing.
bool TakesTyping(const QWidget* widget);

}  // namespace vorn
