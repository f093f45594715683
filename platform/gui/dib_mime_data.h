#pragma once
#include <QByteArray>
#include <QMimeData>

#include <memory>
#include <optional>

namespace vorn {

// The program's packed bitmap on the desktop clipboard, under its own type
// and, for other programs, as "image/png". The PNG is made when it is first
// asked for, by another program or by Qt, and kept: the program pastes its
// own bitmap, and encoding a large layer at every copy held the window for
// seconds. Where the PNG cannot be made (no memory, no picture codec) the
// request gets empty data and a later one tries again.
class CDibMimeData : public QMimeData {
public:
    explicit CDibMimeData(const QByteArray& dib);
    // The same bitmap, and its PNG if made, shared rather than copied; the
    // other formats are left to the caller.
    std::unique_ptr<CDibMimeData> CopyBitmap() const;
    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType kind) const override;

private:
    mutable std::optional<QByteArray> png_;
};

}  // namespace vorn
