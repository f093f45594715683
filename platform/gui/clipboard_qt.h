#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>

#include "platform/clipboard.h"

namespace vorn {

// MIME types of the program's formats on the desktop clipboard.
extern const char kMimeDib[];
extern const char kMimePrivate[];

// The desktop clipboard through Qt. A packed bitmap goes up under the
// program's own type and, for other programs, as a PNG; a picture that
// another program put up reads back as a packed bitmap (24-bit when opaque,
// 32-bit with alpha). Text is UTF-8 text with a terminating zero byte, as
// the program's text format carries it.
class CQtClipboard : public CClipboardBackend {
public:
    void Clear() override;
    void Put(TClipFormat format, const std::vector<uint8_t>& data) override;
    bool Get(TClipFormat format, std::vector<uint8_t>& data) override;
};

// A packed bitmap (40-byte header, palette, bottom-up rows; 1, 8, 24 or 32
// bits, uncompressed) as a Qt image; a null image when the bytes do not
// hold a whole, valid bitmap.
QImage ImageFromPackedDib(const std::vector<uint8_t>& dib);
// A Qt image as a packed bitmap: 32-bit when it has alpha, 24-bit otherwise.
std::vector<uint8_t> PackedDibFromImage(const QImage& image);

}  // namespace vorn
