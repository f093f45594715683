#pragma once
#include <QObject>

namespace vorn {

// Feeds the program's key table (IsKeyDown) from the key events of every
// window of the program: a press sets the key, a release clears it,
// auto-repeated presses change nothing, a press that a menu takes or a Tab
// that leaves a field that takes typing is not recorded (its release still
// clears the key), and every key is released when the
// program loses the focus (a release then goes to another program) or a modal
// window blocks a window (a release then reaches nobody).
class TKeyStateFilter : public QObject {
public:
    explicit TKeyStateFilter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vorn
