#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/image32.h"
#include "platform/file_status.h"

namespace vorn {

// Sizes of the two cache pictures of a texture.
constexpr int kTextureThumbSide = 50;
constexpr int kTextureStripWidth = 512, kTextureStripHeight = 128;
constexpr int kTextureSets = 6;

// One texture of the current set: the file name with its extension, the
// full path of the file, and the two cache pictures, which are shown only
// when `hasPictures` (not when the texture did not read).
struct CTextureInfo {
    std::string name;
    std::string path;
    CImage32 thumbnail;
    CImage32 strip;
    bool hasPictures = false;
};

// The folder of a texture set (0..5) under the program's folder, ending in
// "/": "texture/" and "texture/A/" to "texture/E/". Without a program folder
// there is none: "".
std::string TextureFolder(const std::string& programFolder, int set);
// The cache file name of a texture file: stem, "_", extension without its
// dot (case kept), ".bmp": wood.png gives wood_png.bmp.
std::string ThumbFileName(const std::string& fileName);
// Makes the folder (ending in "/") and its "thumb" and "loop" folders where
// missing; false when one of them cannot be made.
bool EnsureTextureFolder(const std::string& folder);
// Reads a texture file by its lower-cased extension; false when it does
// not read.
bool LoadTextureImage(CImage32& image, const std::string& path);

// The checkerboard under textures: 4 x 4-pixel cells, white at the top left
// and light grey.
void FillTextureChecker(CImage32& image);
// Every pixel of the target takes the source pixel at (x mod w, y mod h),
// mixed in by the source's alpha; the target keeps its alpha.
void TileImage32(CImage32& target, const CImage32& source);
// The 50 x 50 thumbnail: the texture fitted, centred and laid over the
// checkerboard, outlined in half-transparent black.
void MakeThumbnail(const CImage32& texture, CImage32& thumbnail);
// The 512 x 128 strip: the texture repeated over the checkerboard.
void MakeStrip(const CImage32& texture, CImage32& strip);

// What a texture scan tells the window around it: a progress window at the
// first cache it has to build, each step, and a chance to keep the windows
// painted after each cache built. Every callback may stay empty.
struct TTextureScanHooks {
    std::function<void()> beginProgress;
    std::function<void(int step, int steps)> progressStep;
    std::function<void()> endProgress;
    std::function<void()> pumpMessages;
};

// The textures of one set, read from its folder with their cache pictures,
// and the adding and deleting of texture files.
class CTextureLibrary {
public:
    static constexpr uint32_t kListingBudgetMs = 10000;

    enum TResult { kDone, kDuplicate, kUnreadable, kCopyFailed, kCacheFailed, kDeleteFailed, kBusy };

    std::string programFolder;  // ending in "/"
    int set = 0;
    // Each texture owns pictures that are not copied when the list changes.
    std::vector<std::unique_ptr<CTextureInfo>> textures;
    int selected = -1;  // -1 for none
    // Problems of the last scan or add, one line each, for the status bar:
    // texture files that did not read and cache files not written.
    std::vector<std::string> problems;

    // Makes the folders of every set; the sets whose folder cannot be made
    // are named in `problems`.
    void EnsureFolders();
    // Rebuilds the list from the set's folder, building missing or
    // unreadable caches, and selects the first texture. A texture file that
    // did not read is remembered by its size and time and not read again
    // while both stay the same. kBusy, changing
    // nothing, while a scan already runs (the hooks may pump messages that
    // ask for another).
    TResult Scan(int newSet, const TTextureScanHooks& hooks = {});
    bool Scanning() const { return scanning_; }
    // Copies an already read texture file into the current set with fresh
    // caches and selects it. kDuplicate when the set holds that name;
    // kCopyFailed or kCacheFailed (the texture still listed) on a write
    // failure.
    TResult AddFile(const CImage32& image, const std::string& sourcePath);
    // Deletes the texture file (its caches stay), removes the entry and
    // keeps a valid selection; a file already gone is only unlisted.
    // kDeleteFailed, when the file stays, leaves the list as it was.
    TResult Delete(int index);
    const CTextureInfo* Selected() const;
    void Select(int index);
    // Moves a texture to another place in the list (the folder listing
    // decides the order again at the next scan).
    void Move(int to, int from);

private:
    // Reads a cache picture of the expected size, else builds it from the
    // texture (read at most once per entry) and writes it.
    void ReadOrBuildCache(CTextureInfo& info, const std::string& cachePath, bool thumb, CImage32& texture,
                          bool& textureRead, bool& textureFailed, bool& progressStarted, const TTextureScanHooks& hooks);
    std::string CachePath(const char* kind, const std::string& fileName) const;
    // Whether the file did not read at an earlier scan and has not changed since.
    bool IsKnownRefused(const std::string& path) const;
    // Reads a texture file and remembers the outcome: a refused file by its
    // stamp, a read one forgotten.
    bool ReadTexture(const std::string& path, CImage32& texture);

    bool scanning_ = false;
    std::map<std::string, TFileStamp> refused_;
};

}  // namespace vorn
