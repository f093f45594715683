#include "platform/gui/clipboard_qt.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <utility>

#include "foundation/dib.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"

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

// Converts a checked DIB into the plain image of its depth and paints that
// into a picture, one colour per pixel.
template <class TPlain, class TColourOf>
QImage Picture(const CDIB& dib, bool (CDIB::*convert)(TPlain&) const, TColourOf colourOf)
{
    TPlain image;
    if (!image.Create(dib.width, dib.height) || !(dib.*convert)(image)) return QImage();
    QImage picture(dib.width, dib.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) row[x] = colourOf(image, x, y);
    }
    return picture;
}

// The picture of a packed DIB as other programs get it: ink black on white
// at 1 bit, ink as grey at 8 bits, the colours themselves above. Null when
// the block fails the DIB reader's checks or the picture does not fit in
// memory.
QImage PictureOfDib(const std::vector<uint8_t>& block)
{
    CDIB dib(block.data(), block.size());
    if (!dib.IsValid()) return QImage();
    switch (dib.bitCount) {
    case 1:
        return Picture(dib, &CDIB::ToImage1,
                       [](const CImage1& i, int x, int y) { return i.GetPixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu; });
    case 8:
        return Picture(dib, &CDIB::ToImage8,
                       [](const CImage8& i, int x, int y) { return 0xFF000000u | 0x010101u * (255 - i.GetPixel(x, y)); });
    default:
        return Picture(dib, &CDIB::ToImage32, [](const CImage32& i, int x, int y) { return i.GetPixel(x, y); });
    }
}

// Another program's picture as a 32-bit packed DIB; empty when it does not
// fit in memory.
std::vector<uint8_t> DibOfPicture(const QImage& picture)
{
    QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    CImage32 image;
    if (argb.isNull() || !image.Create(argb.width(), argb.height())) return {};
    for (int y = 0; y < argb.height(); ++y) {
        std::memcpy(image.GetPixelAddress(0, y), argb.constScanLine(y), static_cast<size_t>(argb.width()) * 4);
    }
    std::vector<uint8_t> block(PackedDibSize(image));
    if (!block.empty()) PackImage32AsDib(image, block.data());
    return block;
}

}  // namespace

void CQtClipboard::Clear() { QApplication::clipboard()->clear(); }

void CQtClipboard::Put(TClipFormat format, const std::vector<uint8_t>& data)
{
    QMimeData* mime = CopyWithout(format);
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    switch (format) {
    case CF_TEXT: {
        // The text ends at its first zero byte.
        qsizetype end = bytes.indexOf('\0');
        mime->setText(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
        break;
    }
    case CF_DIB: {
        mime->setData(kMimeDib, bytes);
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
}

bool CQtClipboard::Get(TClipFormat format, std::vector<uint8_t>& data)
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
        } else if (mime->hasImage()) {
            std::vector<uint8_t> dib = DibOfPicture(qvariant_cast<QImage>(mime->imageData()));
            if (dib.empty()) return false;
            data = std::move(dib);
            return true;
        } else {
            return false;
        }
        break;
    default:
        if (!mime->hasFormat(kMimePrivate)) return false;
        bytes = mime->data(kMimePrivate);
        break;
    }
    data.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace vorn
