/*
 * Holds the parts of a document that need no layers: the limits of its size, the byte count of a
 * plain image, the copying of properties and the list of clients.
 */
#include "document/manga_core.h"

#include <algorithm>

namespace vorn {

void ClampCanvasSize(int& width, int& height)
{
    width = std::clamp(width, kMinCanvasSide, kMaxCanvasSide);
    height = std::clamp(height, kMinCanvasSide, kMaxCanvasSide);
}

int64_t ImageBytes(const CImage32& image)
{
    if (!image.pixels) return 0;
    // The product is formed in double because it can pass the int range: 32760 x 32760 pixels at 4
    // bytes are 4,292,870,400.
    return static_cast<int64_t>(static_cast<double>(image.width) * 4 * image.height);
}

CMangaCore::CMangaCore() : thumbnail(new CImage32), scaledRender(new CImage32)
{
    thumbnail->Free();
    scaledRender->Free();
}

CMangaCore::~CMangaCore() = default;

void CMangaCore::CopyProperties(const CMangaCore& source)
{
    width = source.width;
    height = source.height;
    dpi = source.dpi;
    layerSerial = source.layerSerial;
    filePath = source.filePath;
    modified = source.modified;
}

void CMangaCore::AddClient(CDocumentClient* client)
{
    if (std::find(clients.begin(), clients.end(), client) == clients.end()) clients.push_back(client);
}

void CMangaCore::RemoveClient(CDocumentClient* client)
{
    clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
}

}  // namespace vorn
