/*
 * Routes clipboard calls to a replaceable backend and supplies the in-process one, together with
 * the memory for its blocks. A single state object holds the backend, the hold count, the codec
 * and the handler. Calls that read or change contents check the hold count first and fail without
 * an open. The in-process backend keeps each format as shared constant bytes, so Share can hand
 * out the block itself while Get copies it.
 */
#include "platform/clipboard.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/huge_pages.h"

namespace vorn {

namespace {

struct TClipboardState {
    std::shared_ptr<CClipboardBackend> backend = std::make_shared<CProcessClipboard>();
    int holds = 0;
    TClipPictureCodec codec;
    std::function<void()> taken;
};

TClipboardState& State()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static TClipboardState state;
    return state;
}

}  // namespace

void CProcessClipboard::Clear() { formats_.clear(); }

bool CProcessClipboard::Put(TClipFormat format, TClipBytes data)
{
    // The old data goes first, so a refused or failed put cannot leave stale bytes under the
    // format.
    formats_.erase(format);
    if (refuseWrites) return false;
    try {
        formats_[format] = std::make_shared<const TClipBytes>(std::move(data));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CProcessClipboard::Get(TClipFormat format, TClipBytes& data)
{
    auto it = formats_.find(format);
    if (it == formats_.end()) return false;
    // Sized unset and copied whole: an element-wise copy of a large bitmap
    // would be many times slower.
    const TClipBytes& held = *it->second;
    data.resize(held.size());
    // An empty vector may give a null pointer, which memcpy must not receive even for zero bytes.
    if (!held.empty()) std::memcpy(data.data(), held.data(), held.size());
    return true;
}

bool CProcessClipboard::Share(TClipFormat format, TSharedClipBytes& data)
{
    auto it = formats_.find(format);
    if (it == formats_.end()) return false;
    // A later Put or Clear drops only the map's reference; bytes already handed out stay valid for
    // their holder.
    data = it->second;
    return true;
}

bool CClipboardBackend::Share(TClipFormat format, TSharedClipBytes& data)
{
    // Filled apart from the caller's pointer, which therefore stays unchanged when Get fails.
    auto copy = std::make_shared<TClipBytes>();
    if (!Get(format, *copy)) return false;
    data = std::move(copy);
    return true;
}

#ifdef VORN_PLAIN_MEMORY
void* AllocateClipMemory(size_t bytes)
{
    return ::operator new(bytes);
}
void ReleaseClipMemory(void* memory, size_t) noexcept
{
    ::operator delete(memory);
}
#else
void* AllocateClipMemory(size_t bytes)
{
    if (bytes < kHugePageBytes) return ::operator new(bytes);
    const size_t mapped = RoundToHugePages(bytes);
    void* memory = mapped ? MapHugePages(mapped) : nullptr;
    if (!memory) throw std::bad_alloc();
    return memory;
}
void ReleaseClipMemory(void* memory, size_t bytes) noexcept
{
    // Threshold and rounding must match AllocateClipMemory, since only the size tells how the
    // block was obtained.
    if (bytes < kHugePageBytes) {
        ::operator delete(memory);
    } else {
        UnmapHugePages(memory, RoundToHugePages(bytes));
    }
}
#endif

bool TClipPicture::Create(int32_t w, int32_t h)
{
    // Emptied before the checks, so a failure leaves a 0 x 0 picture rather than the former one.
    width = height = 0;
    pixels.reset();
    if (w <= 0 || h <= 0) return false;
    // Widened before multiplying, as 65536 x 65536 would overflow 32 bits. The pixels start unset.
    pixels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(w) * static_cast<size_t>(h)]);
    if (!pixels) return false;
    width = w;
    height = h;
    return true;
}

bool CClipboardBackend::Holds(TClipFormat format)
{
    TSharedClipBytes data;
    try {
        return Share(format, data) && data && !data->empty();
    } catch (const std::bad_alloc&) {
        return true;  // there, only too large to copy
    }
}

void SetClipPictureCodec(const TClipPictureCodec& codec) { State().codec = codec; }

const TClipPictureCodec& GetClipPictureCodec() { return State().codec; }

void SetClipboardTakenHandler(std::function<void()> handler)
{
    State().taken = std::move(handler);
}

void NotifyClipboardTaken()
{
    if (State().taken) State().taken();
}

std::shared_ptr<CClipboardBackend> SetClipboardBackend(std::shared_ptr<CClipboardBackend> backend)
{
    if (!backend) backend = std::make_shared<CProcessClipboard>();
    // After the swap the parameter holds the former backend, which is what goes back to the
    // caller.
    State().backend.swap(backend);
    return backend;
}

bool OpenClipboardHold()
{
    ++State().holds;
    return true;
}

void CloseClipboardHold()
{
    // Like the system's clipboard, the first close ends the hold however many
    // opens came before it.
    State().holds = 0;
}

bool EmptyClipboardData()
{
    if (State().holds == 0) return false;
    State().backend->Clear();
    return true;
}

bool PutClipboardData(TClipFormat format, TClipBytes data)
{
    if (State().holds == 0) return false;
    return State().backend->Put(format, std::move(data));
}

bool GetClipboardBytes(TClipFormat format, TClipBytes& data)
{
    if (State().holds == 0) return false;
    return State().backend->Get(format, data);
}

bool ShareClipboardBytes(TClipFormat format, TSharedClipBytes& data)
{
    if (State().holds == 0) return false;
    return State().backend->Share(format, data);
}

bool ClipboardHoldsFormat(TClipFormat format)
{
    // The backend is not asked at all outside a hold.
    return State().holds != 0 && State().backend->Holds(format);
}

bool ClipboardHoldsLastPut()
{
    return State().holds != 0 && State().backend->HoldsLastPut();
}

}  // namespace vorn
