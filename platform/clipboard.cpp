#include "platform/clipboard.h"

#include <map>
#include <new>

namespace vorn {

namespace {

class CProcessClipboard : public CClipboardBackend {
public:
    void Clear() override { formats_.clear(); }
    void Put(TClipFormat format, const std::vector<uint8_t>& data) override { formats_[format] = data; }
    bool Get(TClipFormat format, std::vector<uint8_t>& data) override
    {
        auto it = formats_.find(format);
        if (it == formats_.end()) return false;
        data = it->second;
        return true;
    }

private:
    std::map<TClipFormat, std::vector<uint8_t>> formats_;
};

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

bool PutClipboardData(TClipFormat format, const std::vector<uint8_t>& data)
{
    if (State().holds == 0) return false;
    State().backend->Put(format, data);
    return true;
}

bool GetClipboardBytes(TClipFormat format, std::vector<uint8_t>& data)
{
    if (State().holds == 0) return false;
    return State().backend->Get(format, data);
}

}  // namespace vorn
