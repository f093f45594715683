#include "platform/gui/clipboard_qt.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/gui/dib_mime_data.h"
#include "platform/memory_status.h"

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

// The mime data that goes up with a put: the program's bitmap for a bitmap;
// else, where the program's bitmap is up now, that bitmap with its PNG still
// unmade; else nothing yet.
std::unique_ptr<QMimeData> NewMimeData(TClipFormat format, const QByteArray& bytes)
{
    if (format == CF_DIB) return std::make_unique<CDibMimeData>(bytes);
    if (const auto* bitmap = dynamic_cast<const CDibMimeData*>(QApplication::clipboard()->mimeData()))
        return bitmap->CopyBitmap();
    return std::make_unique<QMimeData>();
}

// Adds what the mime data so far holds beside the format that is being put,
// so that putting one format keeps the others and leaves no older form of the
// one it replaces (a picture of the bitmap before, say).
void KeepOtherFormats(TClipFormat format, QMimeData& mime)
{
    const QMimeData* current = QApplication::clipboard()->mimeData();
    if (!current) return;
    for (const QString& f : current->formats()) {
        if (!Carries(format, f) && !mime.hasFormat(f)) mime.setData(f, current->data(f));
    }
}

// No bitmap of the program is larger than its largest canvas.
constexpr int kLargestSide = 32760;
// The most bytes a pixel of a picture takes at once on its way to a packed
// bitmap: at 16 bits a channel the eight of the decoded picture beside the
// four of its conversion and four of the picture handed to the codec; after
// them the codec's image and bitmap take four each.
constexpr uint64_t kWorkingBytesPerPixel = 16;
constexpr uint64_t kMegabyte = uint64_t{1} << 20;
// The most bytes a decoded pixel takes in Qt (16 bits a channel).
constexpr uint64_t kDecodedBytesPerPixel = 8;

bool IsTakenSize(const QSize& size)
{
    return size.isValid() && !size.isEmpty() && size.width() <= kLargestSide && size.height() <= kLargestSide;
}

// Qt's own cap on what one decode allocates, raised for one read to what a
// picture of a stated size needs: the program takes pictures as large as its
// largest canvas where the memory holds them, and the cap would turn away a
// single page at print resolution.
class CDecodeAllowance {
public:
    explicit CDecodeAllowance(const QSize& size) : previous_(QImageReader::allocationLimit())
    {
        const uint64_t bytes = uint64_t(size.width()) * uint64_t(size.height()) * kDecodedBytesPerPixel;
        const int needed = static_cast<int>(bytes / kMegabyte + 1);
        if (previous_ != 0 && needed > previous_) QImageReader::setAllocationLimit(needed);
    }
    ~CDecodeAllowance() { QImageReader::setAllocationLimit(previous_); }
    CDecodeAllowance(const CDecodeAllowance&) = delete;
    CDecodeAllowance& operator=(const CDecodeAllowance&) = delete;

private:
    int previous_;
};

// The size a picture's header states, without decoding it; invalid when Qt
// reads no header in the bytes.
QSize StatedSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// Another program's picture as a packed bitmap; empty when no codec is
// installed or the picture is no whole one. Throws std::bad_alloc when it
// does not fit in memory, so that the paste can say so.
TClipBytes DibOfPicture(QImage source)
{
    const TClipPictureCodec& codec = GetClipPictureCodec();
    if (!codec.toDib || source.isNull() || !IsTakenSize(source.size())) return {};
    TClipPicture picture;
    {
        const QImage argb = std::move(source).convertToFormat(QImage::Format_ARGB32);
        source = QImage();
        if (argb.isNull() || !picture.Create(argb.width(), argb.height())) throw std::bad_alloc();
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(picture.Row(y), argb.constScanLine(y), static_cast<size_t>(picture.width) * 4);
    }
    TClipBytes dib = codec.toDib(picture);
    if (dib.empty()) throw std::bad_alloc();
    return dib;
}

// The picture types another program offers, PNG first: it alone is sure to
// carry the alpha, whatever order the program lists its types in.
QStringList PictureTypes(const QMimeData& mime)
{
    QStringList types;
    for (const QString& type : mime.formats()) {
        if (!type.startsWith("image/")) continue;
        if (type == "image/png") {
            types.prepend(type);
        } else {
            types.append(type);
        }
    }
    return types;
}

// Another program's picture: that of the first picture type whose header Qt
// reads, else the image the platform decoded (one handed over inside the
// program); null when there is none. A size the program does not take gives
// null before anything is decoded, and one the memory cannot hold throws
// std::bad_alloc.
QImage ForeignPicture(const QMimeData& mime)
{
    for (const QString& type : PictureTypes(mime)) {
        const QByteArray bytes = mime.data(type);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!size.isValid()) continue;
        if (!IsTakenSize(size)) return QImage();
        if (uint64_t(size.width()) * uint64_t(size.height()) * kWorkingBytesPerPixel >= GetAvailableMemoryBytes())
            throw std::bad_alloc();
        const CDecodeAllowance allowance(size);
        return reader.read();
    }
    if (mime.hasImage()) return qvariant_cast<QImage>(mime.imageData());
    return QImage();
}

// Whether another program's picture is there for ForeignPicture, judged by
// its header alone.
bool HasForeignPicture(const QMimeData& mime)
{
    for (const QString& type : PictureTypes(mime)) {
        const QSize size = StatedSize(mime.data(type));
        if (size.isValid()) return IsTakenSize(size);
    }
    return mime.hasImage() && IsTakenSize(qvariant_cast<QImage>(mime.imageData()).size());
}

}  // namespace

CQtClipboard::CQtClipboard()
{
    changed_ = QObject::connect(QApplication::clipboard(), &QClipboard::changed, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !HoldsLastPut()) NotifyClipboardTaken();
    });
}

CQtClipboard::~CQtClipboard()
{
    QObject::disconnect(changed_);
}

void CQtClipboard::Clear() { QApplication::clipboard()->clear(); }

bool CQtClipboard::Put(TClipFormat format, TClipBytes data)
{
    // Qt throws std::bad_alloc where memory for its copy of a large bitmap
    // runs out: the put fails, and the program, with the open documents,
    // goes on.
    try {
        const char* carrier = kMimePrivate;
        QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
        std::unique_ptr<QMimeData> mime = NewMimeData(format, bytes);
        KeepOtherFormats(format, *mime);
        switch (format) {
        case CF_TEXT: {
            // The text ends at its first zero byte.
            qsizetype end = bytes.indexOf('\0');
            mime->setText(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
            carrier = "text/plain";
            break;
        }
        case CF_DIB: carrier = kMimeDib; break;
        default:
            mime->setData(kMimePrivate, bytes);
            break;
        }
        lastPut_ = mime.get();
        QApplication::clipboard()->setMimeData(mime.release());
        // The desktop may refuse or lose the data (no clipboard owner, a full
        // session bus); only what reads back counts as written.
        const QMimeData* now = QApplication::clipboard()->mimeData();
        return now && now->hasFormat(carrier);
    } catch (const std::bad_alloc&) {
        // Rather nothing than an older form of the format.
        if (const QMimeData* now = QApplication::clipboard()->mimeData()) {
            for (const QString& type : now->formats()) {
                if (!Carries(format, type)) continue;
                QApplication::clipboard()->clear();
                break;
            }
        }
        return false;
    }
}

bool CQtClipboard::Holds(TClipFormat format)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (format != CF_DIB || !mime) return CClipboardBackend::Holds(format);
    try {
        // Our own bitmap is shared with the clipboard, not copied.
        return mime->hasFormat(kMimeDib) ? !mime->data(kMimeDib).isEmpty() : HasForeignPicture(*mime);
    } catch (const std::bad_alloc&) {
        return true;  // there, only too large to copy
    }
}

bool CQtClipboard::HoldsLastPut()
{
    return lastPut_ && QApplication::clipboard()->mimeData() == lastPut_.data();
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
