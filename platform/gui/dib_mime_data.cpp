#include "platform/gui/dib_mime_data.h"

#include <QBuffer>
#include <QImage>

#include <cstring>
#include <new>

#include "platform/clipboard.h"
#include "platform/gui/clipboard_qt.h"

namespace vorn {

namespace {

const char kMimePng[] = "image/png";

// The picture of a packed bitmap as other programs get it; null when no
// codec is installed or the bitmap is refused.
QImage PictureOfDib(const QByteArray& dib)
{
    const TClipPictureCodec& codec = GetClipPictureCodec();
    TClipPicture picture;
    if (!codec.toPicture || !codec.toPicture(TClipBytes(dib.begin(), dib.end()), picture)) return QImage();
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.Row(y), static_cast<size_t>(picture.width) * 4);
    return image;
}

// The PNG of a packed bitmap; empty when there is no picture of it or the
// PNG cannot be written whole. Throws std::bad_alloc where memory runs out.
QByteArray PngOfDib(const QByteArray& dib)
{
    const QImage image = PictureOfDib(dib);
    if (image.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? png : QByteArray();
}

}  // namespace

CDibMimeData::CDibMimeData(const QByteArray& dib)
{
    setData(kMimeDib, dib);
}

std::unique_ptr<CDibMimeData> CDibMimeData::CopyBitmap() const
{
    auto copy = std::make_unique<CDibMimeData>(QMimeData::data(kMimeDib));
    copy->png_ = png_;
    return copy;
}

QStringList CDibMimeData::formats() const
{
    QStringList types = QMimeData::formats();
    if (!types.contains(kMimePng)) types.append(kMimePng);
    return types;
}

bool CDibMimeData::hasFormat(const QString& type) const
{
    return type == kMimePng || QMimeData::hasFormat(type);
}

QVariant CDibMimeData::retrieveData(const QString& type, QMetaType kind) const
{
    if (type != kMimePng) return QMimeData::retrieveData(type, kind);
    if (!png_) {
        // Called from Qt's event loop, where nothing may be thrown: memory
        // that runs out gives nothing rather than half a picture.
        try {
            QByteArray png = PngOfDib(QMimeData::data(kMimeDib));
            if (png.isEmpty()) return QByteArray();
            png_ = std::move(png);
        } catch (const std::bad_alloc&) {
            return QByteArray();
        }
    }
    return *png_;
}

}  // namespace vorn
