#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

// The clipboard formats the program exchanges: plain text (UTF-8), the
// program's private block, and packed device-independent bitmaps. The numbers
// are the ones the program's data records use for them.
enum TClipFormat : uint32_t {
    CF_TEXT = 1,
    CF_DIF = 5,
    CF_DIB = 8,
};

// Where clipboard contents really live. The window layer installs one over
// the desktop's clipboard; without it a clipboard private to the process
// serves (tests, runs without a display).
class CClipboardBackend {
public:
    virtual ~CClipboardBackend() = default;
    // Removes every format, also those of other programs.
    virtual void Clear() = 0;
    // Replaces one format and keeps the others.
    virtual void Put(TClipFormat format, const std::vector<uint8_t>& data) = 0;
    // The bytes of a format; false when the clipboard does not hold it.
    virtual bool Get(TClipFormat format, std::vector<uint8_t>& data) = 0;
};

// Installs a backend (null puts back the process-private one) and returns the
// one it replaces.
std::shared_ptr<CClipboardBackend> SetClipboardBackend(std::shared_ptr<CClipboardBackend> backend);

// The clipboard is held between open and close. A nested open succeeds, and
// the first close ends the hold. Every other call works only while the
// clipboard is held.
bool OpenClipboardHold();
void CloseClipboardHold();
bool EmptyClipboardData();
bool PutClipboardData(TClipFormat format, const std::vector<uint8_t>& data);
bool GetClipboardBytes(TClipFormat format, std::vector<uint8_t>& data);

}  // namespace vorn
