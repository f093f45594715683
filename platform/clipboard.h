#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorn {

// Memory of a clipboard block: in optimised builds a block of a huge page
// or more is mapped on huge pages of its own, so that a page-sized bitmap
// written once faults in its pages a few hundred times rather than tens of
// thousands; smaller ones, and every block of debug and sanitized builds
// (where the sanitizers and the tests' stand-in for exhausted memory see
// them), come from new. Throws std::bad_alloc when there is no memory.
void* AllocateClipMemory(size_t bytes);
// Gives back memory from AllocateClipMemory of the same size.
void ReleaseClipMemory(void* memory, size_t bytes) noexcept;

// An allocator whose elements, when a container grows by size alone, are
// left unset rather than cleared: a large block that its maker then writes
// whole is written once.
template <class T>
struct TUnsetAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = TUnsetAllocator<U>;
    };
    TUnsetAllocator() = default;
    template <class U>
    TUnsetAllocator(const TUnsetAllocator<U>&) noexcept
    {}
    T* allocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(AllocateClipMemory(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { ReleaseClipMemory(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... TArgs>
    void construct(U* p, TArgs&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<TArgs>(args)...);
    }
    template <class U>
    bool operator==(const TUnsetAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const TUnsetAllocator<U>&) const noexcept
    {
        return false;
    }
};

// The bytes of one clipboard format. Resizing leaves the new bytes unset.
using TClipBytes = std::vector<uint8_t, TUnsetAllocator<uint8_t>>;
// The bytes of a format shared, unchanged, with the clipboard that holds
// them.
using TSharedClipBytes = std::shared_ptr<const TClipBytes>;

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
    // Replaces one format and keeps the others; false when the clipboard did
    // not take the data (it then holds no form of that format). The data is
    // handed over, so a large bitmap is not copied on the way.
    virtual bool Put(TClipFormat format, TClipBytes data) = 0;
    // The bytes of a format; false when the clipboard does not hold it.
    virtual bool Get(TClipFormat format, TClipBytes& data) = 0;
    // The bytes of a format without a copy where the backend holds them
    // itself; by default a copy made by Get.
    virtual bool Share(TClipFormat format, TSharedClipBytes& data);
    // Whether the clipboard holds some bytes of a format, as cheaply as the
    // backend can tell: by default whether Share gives any, counting data
    // too large to copy as held.
    virtual bool Holds(TClipFormat format);
    // Whether the clipboard still holds what this process put up last, not
    // what another program (another run of this one, say) put up since,
    // however alike the bytes. A clipboard of the process alone always does.
    virtual bool HoldsLastPut() { return true; }
};

// The clipboard of the process alone: the one in use until the window layer
// installs the desktop's. Tests may make it refuse every write.
class CProcessClipboard : public CClipboardBackend {
public:
    bool refuseWrites = false;

    void Clear() override;
    bool Put(TClipFormat format, TClipBytes data) override;
    bool Get(TClipFormat format, TClipBytes& data) override;
    bool Share(TClipFormat format, TSharedClipBytes& data) override;

private:
    std::map<TClipFormat, TSharedClipBytes> formats_;
};

// A picture as other programs exchange it: 0xAARRGGBB pixels, top row first.
struct TClipPicture {
    int32_t width = 0, height = 0;
    std::unique_ptr<uint32_t[]> pixels;  // width * height

    // Sizes the picture; false, and no pixels, when they do not fit in memory.
    bool Create(int32_t w, int32_t h);
    uint32_t* Row(int32_t y) const { return pixels.get() + static_cast<size_t>(y) * static_cast<size_t>(width); }
};

// Converts between the program's packed bitmaps and pictures, for a desktop
// backend that shows other programs a picture of what the program copies and
// takes theirs. The layer that knows packed bitmaps installs it; without one
// only the program's own bitmap form goes on and comes off the desktop.
struct TClipPictureCodec {
    // False when the block is no whole bitmap or the picture does not fit.
    bool (*toPicture)(const TClipBytes& dib, TClipPicture& picture) = nullptr;
    // Empty when the bitmap does not fit in memory.
    TClipBytes (*toDib)(const TClipPicture& picture) = nullptr;
};

void SetClipPictureCodec(const TClipPictureCodec& codec);
const TClipPictureCodec& GetClipPictureCodec();

// Installs a backend (null puts back the process-private one) and returns the
// one it replaces.
std::shared_ptr<CClipboardBackend> SetClipboardBackend(std::shared_ptr<CClipboardBackend> backend);

// The clipboard is held between open and close. A nested open succeeds, and
// the first close ends the hold. Every other call works only while the
// clipboard is held.
bool OpenClipboardHold();
void CloseClipboardHold();
bool EmptyClipboardData();
// False when the clipboard is not held or did not take the data.
bool PutClipboardData(TClipFormat format, TClipBytes data);
bool GetClipboardBytes(TClipFormat format, TClipBytes& data);
// GetClipboardBytes without a copy where the clipboard is the process's own.
bool ShareClipboardBytes(TClipFormat format, TSharedClipBytes& data);
// Whether the held clipboard has some bytes of a format; another program's
// picture is looked at, not converted.
bool ClipboardHoldsFormat(TClipFormat format);
// Whether the held clipboard still holds this process's last put.
bool ClipboardHoldsLastPut();

// Told when another program takes the clipboard (or the desktop drops what
// this process put there), so that what rests on the process's own data can
// let go of it; an empty handler tells nobody.
void SetClipboardTakenHandler(std::function<void()> handler);
void NotifyClipboardTaken();

// How a read of the clipboard's picture ended: read; no picture the program
// takes (none, or one that fails its checks); or no memory for it.
enum class TClipRead { kDone, kRefused, kNoMemory };

}  // namespace vorn
