#pragma once
#include <QObject>

namespace vorn {

// Esc in an open drop-down list or menu closes that list or menu and does
// nothing more. A drop-down list closes itself while the key is still only
// offered to it, so the shortcuts of the window behind it are tried next and
// a dialog's Esc button (Cancel) would run at once, throwing away everything
// set in the dialog. The guard swallows that Esc shortcut.
class TPopupEscapeGuard : public QObject {
public:
    explicit TPopupEscapeGuard(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool escapeOfferedToPopup_ = false;
};

}  // namespace vorn
