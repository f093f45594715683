#pragma once
#include <QObject>

#include <cstdint>

namespace vorn {

// A window that a modal window blocks gets no mouse events and forgets the
// press it had: the release of a button held as a progress window, a box or
// a dialog came up reaches it neither while that window shows nor after, and
// the press would be held for good. The watch counts the blocks, so that a
// press can tell whether a modal window came up under it.
class TModalBlockWatch : public QObject {
public:
    explicit TModalBlockWatch(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The blocks counted so far: a mark taken at a press.
uint32_t ModalBlockCount();
// True when a modal window has blocked the windows since `mark` and is gone
// again: the press marked then will see no release.
bool PressCutOffByModal(uint32_t mark);

}  // namespace vorn
