#include "platform/gui/clipboard_qt.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <utility>


namespace vorn {

const char kMimeDib[] = "application/x-kelpad-dib";
const char kMimePrivate[] = "application/x-kelpad-private";

namespace {

// Whether a MIME type carries one of the program's formats: text as any text
// type, a bitmap as the program's own type or any picture.
bool Carries(TClipFormat format, const QString& type)
{
    switch (format) {
    case CF_TEXT: return type.startsWith("text/");
    case CF_DIB: return type == kMimeDib || type.startsWith("image/") || type == "application/x-qt-image";
    default: return type == kMimePrivate;
    }
}

// A copy of the mime data so far without what carries the format that is
// being put, so that putting one format keeps the others and leaves no older
// form of the one it replaces (a picture of the bitmap before, say).
QMimeData* CopyWithout(TClipFormat format)
{
    auto* copy = new QMimeData;
    if (const QMimeData* current = QApplication::clipboard()->mimeData()) {
        for (const QString& f : current->formats()) {
            if (!Carries(format, f)) copy->setData(f, current->data(f));
        }
    }
    return copy;
}

// The picture of a packed bitmap as other programs get it; null when no
// codec is installed or the bitmap is refused.
QImage PictureOfDib(const TClipBytes& block)
{
    const TClipPictureCodec& codec = GetClipPictureCodec();
    TClipPicture picture;
    if (!codec.toPicture || !codec.toPicture(block, picture)) return QImage();
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.Row(y), static_cast<size_t>(picture.width) * 4);
    return image;
}

// Another program's picture as a packed bitmap; empty when no codec is
// installed or it does not fit in memory.
TClipBytes DibOfPicture(const QImage& source)
{
    const TClipPictureCodec& codec = GetClipPictureCodec();
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    // No bitmap of the program is larger than its largest canvas.
    constexpr int kLargestSide = 32760;
    if (!codec.toDib || argb.isNull() || argb.width() > kLargestSide || argb.height() > kLargestSide) return {};
    TClipPicture picture;
    if (!picture.Create(argb.width(), argb.height())) return {};
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.Row(y), argb.constScanLine(y), static_cast<size_t>(picture.width) * 4);
    return codec.toDib(picture);
}

// Another program's picture: the image the platform decoded, else the first
// picture type Qt can read (PNG, BMP and the like, as a program in the same
// session hands them over); null when there is none.
QImage ForeignPicture(const QMimeData& mime)
{
    if (mime.hasImage()) return qvariant_cast<QImage>(mime.imageData());
    for (const QString& type : mime.formats()) {
        if (!type.startsWith("image/")) continue;
        QImage image = QImage::fromData(mime.data(type));
        if (!image.isNull()) return image;
    }
    return QImage();
}

}  // namespace

void CQtClipboard::Clear() { QApplication::clipboard()->clear(); }

bool CQtClipboard::Put(TClipFormat format, TClipBytes data)
{
    QMimeData* mime = CopyWithout(format);
    const char* carrier = kMimePrivate;
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    switch (format) {
    case CF_TEXT: {
        // The text ends at its first zero byte.
        qsizetype end = bytes.indexOf('\0');
        mime->setText(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
        carrier = "text/plain";
        break;
    }
    case CF_DIB: {
        mime->setData(kMimeDib, bytes);
        carrier = kMimeDib;
        QImage image = PictureOfDib(data);
        if (!image.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            mime->setData("image/png", png);
        }
        break;
    }
    default:
        mime->setData(kMimePrivate, bytes);
        break;
    }
    QApplication::clipboard()->setMimeData(mime);
    // The desktop may refuse or lose the data (no clipboard owner, a full
    // session bus); only what reads back counts as written.
    const QMimeData* now = QApplication::clipboard()->mimeData();
    return now && now->hasFormat(carrier);
}

bool CQtClipboard::Get(TClipFormat format, TClipBytes& data)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime) return false;
    QByteArray bytes;
    switch (format) {
    case CF_TEXT:
        if (!mime->hasText()) return false;
        bytes = mime->text().toUtf8();
        bytes.append('\0');
        break;
    case CF_DIB:
        if (mime->hasFormat(kMimeDib)) {
            bytes = mime->data(kMimeDib);
        } else {
            TClipBytes dib = DibOfPicture(ForeignPicture(*mime));
            if (dib.empty()) return false;
            data = std::move(dib);
            return true;
        }
        break;
    default:
        if (!mime->hasFormat(kMimePrivate)) return false;
        bytes = mime->data(kMimePrivate);
        break;
    }
    data.resize(static_cast<size_t>(bytes.size()));
    if (!bytes.isEmpty()) std::memcpy(data.data(), bytes.constData(), data.size());
    return true;
}

}  // namespace vorn
