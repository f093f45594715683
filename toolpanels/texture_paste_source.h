#pragma once
#include <string>

#include "foundation/image32.h"
#include "foundation/image_tile.h"
#include "foundation/mipmap.h"
#include "foundation/rect.h"
#include "toolpanels/texture_paste_settings.h"

namespace vorn {

class CMangaEngine;
class CMangaView;

// The texture a paste draws from: the picture as read from its file, its
// tiled copy with a mip chain (level 0 the tiled copy) for the reduced
// previews, whose levels repeat with the texture's period, the path it came
// from, and the dialog's picture of it (the texture tiled over the
// checkerboard).
class CTexturePasteSource {
public:
    static constexpr int kPictureWidth = 300, kPictureHeight = 200;

    CImage32 image;
    CImageTile32 tiled;
    CMipmapTile32 levels;
    std::string path;  // empty until a texture has loaded
    CImage32 picture{kPictureWidth, kPictureHeight};

    CTexturePasteSource() { levels.levels[0] = &tiled; }
    CTexturePasteSource(const CTexturePasteSource&) = delete;
    CTexturePasteSource& operator=(const CTexturePasteSource&) = delete;

    bool Loaded() const { return !path.empty(); }
    // Reads the texture file unless it is the one loaded already. False when
    // it does not read (or memory runs out): the texture loaded before stays.
    bool Load(const std::string& texturePath);
    // The file at the path is another picture now (a texture added under
    // the name of one deleted): when it is the loaded one, nothing counts as
    // loaded until Load reads it again.
    void FileReplaced(const std::string& texturePath)
    {
        if (texturePath == path) path.clear();
    }

    // The paste drawn into the view's filter preview of the active layer,
    // at the level of the display zoom from the texture level of the same
    // scale; quick previews sample the nearest texture pixel. False, drawing
    // nothing, without a texture, a document or a level (zoom 1/128 or
    // less), or on a vector layer.
    bool DrawPreview(CMangaView& view, const TTexturePasteSettings& settings, bool quick) const;
};

// The size a paste fills: the active layer's image, or the bounds of the
// selected pixels when the active selection has an outline; 0 x 0 without a
// layer.
NRECT TexturePasteArea(const CMangaEngine& document);

}  // namespace vorn
