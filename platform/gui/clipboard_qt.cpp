#include "platform/gui/clipboard_qt.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>

#include <cstring>

namespace vorn {

const char kMimeDib[] = "application/x-kelpad-dib";
const char kMimePrivate[] = "application/x-kelpad-private";

namespace {

constexpr size_t kHeaderSize = 40;

uint32_t Read32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t Read16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

void Write32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

size_t RowBytes(int64_t width, int bits) { return static_cast<size_t>((width * bits + 31) / 32 * 4); }

// A copy of the mime data so far, so that putting one format keeps the others.
QMimeData* CopyOfCurrent()
{
    auto* copy = new QMimeData;
    if (const QMimeData* current = QApplication::clipboard()->mimeData()) {
        for (const QString& f : current->formats()) copy->setData(f, current->data(f));
    }
    return copy;
}

}  // namespace

QImage ImageFromPackedDib(const std::vector<uint8_t>& dib)
{
    if (dib.size() < kHeaderSize || Read32(dib, 0) < kHeaderSize) return QImage();
    uint32_t headerSize = Read32(dib, 0);
    int32_t width = static_cast<int32_t>(Read32(dib, 4)), height = static_cast<int32_t>(Read32(dib, 8));
    int bits = Read16(dib, 14);
    uint32_t compression = Read32(dib, 16), used = Read32(dib, 32);
    if (width <= 0 || height <= 0 || width > 32760 || height > 32760 || compression != 0) return QImage();
    if (bits != 1 && bits != 8 && bits != 24 && bits != 32) return QImage();
    uint32_t paletteCount = bits <= 8 ? (used ? used : (1u << bits)) : 0;
    if (paletteCount > 256 || headerSize > dib.size()) return QImage();
    size_t paletteAt = headerSize, rowsAt = paletteAt + paletteCount * 4;
    size_t stride = RowBytes(width, bits);
    if (rowsAt > dib.size() || stride * static_cast<size_t>(height) > dib.size() - rowsAt) return QImage();

    uint32_t palette[256] = {};
    for (uint32_t i = 0; i < paletteCount; ++i) palette[i] = 0xFF000000u | (Read32(dib, paletteAt + 4 * i) & 0xFFFFFF);
    QImage image(width, height, bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = dib.data() + rowsAt + stride * static_cast<size_t>(height - 1 - y);
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            case 1: out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 8: out[x] = palette[row[x]]; break;
            case 24: out[x] = 0xFF000000u | (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x]; break;
            default: std::memcpy(&out[x], row + 4 * x, 4); break;
            }
        }
    }
    return image;
}

std::vector<uint8_t> PackedDibFromImage(const QImage& source)
{
    bool alpha = source.hasAlphaChannel();
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    int bits = alpha ? 32 : 24;
    size_t stride = RowBytes(image.width(), bits);
    std::vector<uint8_t> dib(kHeaderSize + stride * image.height(), 0);
    Write32(dib, 0, kHeaderSize);
    Write32(dib, 4, image.width());
    Write32(dib, 8, image.height());
    dib[12] = 1;
    dib[14] = static_cast<uint8_t>(bits);
    Write32(dib, 20, static_cast<uint32_t>(stride * image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        uint8_t* row = dib.data() + kHeaderSize + stride * (image.height() - 1 - y);
        for (int x = 0; x < image.width(); ++x) {
            if (alpha) {
                std::memcpy(row + 4 * x, &in[x], 4);
            } else {
                row[3 * x] = static_cast<uint8_t>(in[x]);
                row[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(in[x] >> 16);
            }
        }
    }
    return dib;
}

void CQtClipboard::Clear() { QApplication::clipboard()->clear(); }

void CQtClipboard::Put(TClipFormat format, const std::vector<uint8_t>& data)
{
    QMimeData* mime = CopyOfCurrent();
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
        QImage image = ImageFromPackedDib(data);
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
            QImage image = qvariant_cast<QImage>(mime->imageData());
            if (image.isNull()) return false;
            data = PackedDibFromImage(image);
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
