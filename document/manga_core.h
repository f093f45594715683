#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/image32.h"
#include "foundation/image_tile.h"
#include "vector/canvas_info.h"

namespace vorn {

class CDocumentClient;
class CMangaSelect;

constexpr int kMinCanvasSide = 1;
constexpr int kMaxCanvasSide = 32760;

// Clamps both values into 1..32760 in place.
void ClampCanvasSize(int& width, int& height);

// What a document is apart from its layers and selections: path, flags, size,
// resolution, the navigator thumbnail and the work images the tools share.
class CMangaCore : public TCanvasInfo {
public:
    bool modified = false;
    std::string filePath = "Untitled";
    int32_t createTime = 0;   // calendar seconds of the first native save; 0 never saved
    int32_t revision = 0;     // native saves
    int32_t layerSerial = 0;  // layers created so far; never decreases
    std::unique_ptr<CImage32> thumbnail;     // what the navigator shows
    std::unique_ptr<CImage32> scaledRender;  // the document at renderScale; thumbnail is reduced from it
    double renderScale = 0.25;
    CImageTile8 coverageMask;    // coverage of the current stroke's dabs
    CImageTile8 coverageMask2;   // the edge pen's inner dabs
    CImageTile32 workImage32;    // colour dabs of the current stroke
    CImageTile32 preEdit32;      // the active layer before the current edit, by depth
    CImageTile8 preEdit8;
    CImageTile1 preEdit1;
    CImageTile8 rangeMask;       // the colour-range selection's work mask

    CMangaCore();
    virtual ~CMangaCore();
    CMangaCore(const CMangaCore&) = delete;
    CMangaCore& operator=(const CMangaCore&) = delete;

    // Size, resolution, layer serial, path and modified flag of another document.
    void CopyProperties(const CMangaCore& source);
    std::string GetFilePath() const { return filePath; }
    void SetFilePath(const std::string& path) { filePath = path; }

    // Change notification of a new selection that lies wholly inside the rectangle.
    void NotifySelectionChanged(CMangaSelect* selection, int x, int y, int w, int h);

    // The windows that show the document hear its changes until they leave.
    // A client is added once and must leave before it is destroyed.
    void AddClient(CDocumentClient* client);
    void RemoveClient(CDocumentClient* client);
    // Tells every client: `tell` is called with each.
    template <class TTell>
    void TellClients(TTell tell) const
    {
        for (CDocumentClient* client : clients) tell(*client);
    }

private:
    std::vector<CDocumentClient*> clients;  // not owned; a copy of the document has none
};

// Bytes of a plain image's pixels: 0 for an image without pixels.
int64_t ImageBytes(const CImage32& image);

// Bytes of the present tiles of a tiled image: whole tiles of its depth.
template <class TTiled>
int64_t TiledImageBytes(const TTiled& image)
{
    return int64_t{TTiled::kTileBytes} * image.CountTiles();
}

// Bytes of the present tiles of levels 1 .. 7 of a mip chain.
template <class TChain>
int64_t LevelBytes(const TChain& chain)
{
    int64_t bytes = 0;
    for (int k = 1; k <= 7; ++k)
        if (chain.levels[k]) bytes += TiledImageBytes(*chain.levels[k]);
    return bytes;
}

}  // namespace vorn
