#pragma once
#include <QMimeData>
#include <QPointer>

#include <cstdint>
#include <vector>

#include "platform/clipboard.h"

namespace vorn {

// MIME types of the program's formats on the desktop clipboard.
extern const char kMimeDib[];
extern const char kMimePrivate[];

// The desktop clipboard through Qt. A packed bitmap goes up under the
// program's own type and, for other programs, as a PNG made when first asked
// for (CDibMimeData); a picture that another program put up reads back as a
// 32-bit packed bitmap, as large as the largest canvas where the memory
// holds it (else std::bad_alloc). Text is UTF-8 text with a terminating zero
// byte, as the program's text format carries it.
class CQtClipboard : public CClipboardBackend {
public:
    // Tells NotifyClipboardTaken when the clipboard changes to data that is
    // not this backend's last put.
    CQtClipboard();
    ~CQtClipboard() override;
    CQtClipboard(const CQtClipboard&) = delete;
    CQtClipboard& operator=(const CQtClipboard&) = delete;

    void Clear() override;
    // True when the data is on the desktop clipboard afterwards.
    bool Put(TClipFormat format, TClipBytes data) override;
    bool Get(TClipFormat format, TClipBytes& data) override;
    // Another program's picture by its header alone: converting it is left
    // to the paste.
    bool Holds(TClipFormat format) override;
    // Whether the desktop clipboard still shows the data of the last put:
    // Qt lets go of it when another program takes the clipboard.
    bool HoldsLastPut() override;

private:
    QPointer<QMimeData> lastPut_;
    QMetaObject::Connection changed_;
};

}  // namespace vorn
