#include "platform/clipboard.h"

#include <cstring>
#include <new>
#include <utility>

namespace vorn {

namespace {

struct TClipboardState {
    std::shared_ptr<CClipboardBackend> backend = std::make_shared<CProcessClipboard>();
    int holds = 0;
    TClipPictureCodec codec;
};

TClipboardState& State()
{
    static TClipboardState state;
    return state;
}

}  // namespace

void CProcessClipboard::Clear() { formats_.clear(); }

bool CProcessClipboard::Put(TClipFormat format, TClipBytes data)
{
    if (refuseWrites) {
        formats_.erase(format);
        return false;
    }
    formats_[format] = std::move(data);
    return true;
}

bool CProcessClipboard::Get(TClipFormat format, TClipBytes& data)
{
    auto it = formats_.find(format);
    if (it == formats_.end()) return false;
    // Sized unset and copied whole: an element-wise copy of a large bitmap
    // would be many times slower.
    const TClipBytes& held = it->second;
    data.resize(held.size());
    if (!held.empty()) std::memcpy(data.data(), held.data(), held.size());
    return true;
}

bool TClipPicture::Create(int32_t w, int32_t h)
{
    width = height = 0;
    pixels.reset();
    if (w <= 0 || h <= 0) return false;
    pixels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(w) * static_cast<size_t>(h)]);
    if (!pixels) return false;
    width = w;
    height = h;
    return true;
}

void SetClipPictureCodec(const TClipPictureCodec& codec) { State().codec = codec; }

const TClipPictureCodec& GetClipPictureCodec() { return State().codec; }

std::shared_ptr<CClipboardBackend> SetClipboardBackend(std::shared_ptr<CClipboardBackend> backend)
{
    if (!backend) backend = std::make_shared<CProcessClipboard>();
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

}  // namespace vorn
