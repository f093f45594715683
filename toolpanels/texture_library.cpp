/*
 * Keeps the texture list of one set in step with its folder and with two cache pictures per
 * texture, a thumbnail and a repeated strip. Scan lists the files and, for each, loads both caches
 * or builds them from the texture, which is decoded only when a cache has to be built. Files that
 * fail to decode are remembered across scans by their stamp. AddFile copies a file in and builds
 * its caches from the image it is given, while Delete and Move change the list and keep the
 * selection within it. Failures are gathered in the problem list.
 */
#include "toolpanels/texture_library.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/blit_desc.h"
#include "foundation/blit_mode.h"
#include "foundation/file_enum.h"
#include "foundation/image_view.h"
#include "foundation/rect.h"
#include "foundation/text_convert.h"
#include "imageio/bmp_file.h"
#include "imageio/image_import.h"
#include "platform/file_status.h"
#include "platform/tick_clock.h"
#include "toolpanels/list_grid.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFFu, kCheckerGrey = 0xFFE8E8E8u, kBlack = 0xFF000000u;
// Indexed by set number. The parent folder comes first, which EnsureFolders relies on when it
// makes them in this order.
constexpr const char* kSetFolders[kTextureSets] = {"texture/", "texture/A/", "texture/B/",
                                                   "texture/C/", "texture/D/", "texture/E/"};
constexpr const char* kListedExtensions[] = {".bmp", ".tga", ".jpg", ".jpeg", ".png", ".psd"};

bool MakeFolder(const std::string& path)
{
    if (IsDirectory(path)) return true;
    std::error_code error;
    // Makes one level only, so the parent must exist. The error is not examined: the directory
    // test below decides the result.
    std::filesystem::create_directory(path, error);
    return IsDirectory(path);
}

std::string WithoutSlash(const std::string& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

}  // namespace

std::string TextureFolder(const std::string& programFolder, int set)
{
    if (programFolder.empty()) return std::string();
    // A set number out of range falls back to the first folder.
    if (set < 0 || set >= kTextureSets) set = 0;
    return AppendPathDelimiter(programFolder) + kSetFolders[set];
}

std::string ThumbFileName(const std::string& fileName)
{
    const std::string extension = ExtensionOf(fileName);
    // Keeping the extension in the cache name separates wood.png from wood.jpg, which would
    // otherwise share one cache file. A name without an extension, such as wood, gives wood_.bmp.
    const std::string stem = fileName.substr(0, fileName.size() - extension.size());
    return stem + "_" + (extension.empty() ? std::string() : extension.substr(1)) + ".bmp";
}

bool EnsureTextureFolder(const std::string& folder)
{
    const std::string base = WithoutSlash(folder);
    bool made = MakeFolder(base);
    // The call stands before the && so that this folder is still tried when an earlier one failed.
    made = MakeFolder(base + "/thumb") && made;
    made = MakeFolder(base + "/loop") && made;
    return made;
}

bool LoadTextureImage(CImage32& image, const std::string& path)
{
    int resolution = 0;
    return ImportImageFile(image, path, LowerCase(ExtensionOf(path)), &resolution);
}

void FillTextureChecker(CImage32& image) { image.FillChecker(kWhite, kCheckerGrey, kCheckerPeriod); }

void TileImage32(CImage32& target, const CImage32& source)
{
    // An empty source would make the remainders below divide by zero.
    if (source.width <= 0 || source.height <= 0) return;
    for (int32_t y = 0; y < target.height; ++y) {
        const int32_t sy = y % source.height;
        for (int32_t x = 0; x < target.width; ++x) {
            const TBpp32 s = source.GetPixel(x % source.width, sy);
            TBpp32* d = target.GetPixelAddress(x, y);
            const uint32_t a = AlphaOf(s);
            TBpp32 mixed = *d & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t dc = (*d >> shift) & 0xFFu, sc = (s >> shift) & 0xFFu;
                // Adding 127 rounds to the nearest value: 255 under a source of 0 at alpha 128
                // gives (255 * 127 + 127) / 255 = 127. Alpha 0 returns the target's value exactly
                // and alpha 255 the source's.
                mixed |= ((dc * (255 - a) + sc * a + 127) / 255) << shift;
            }
            *d = mixed;
        }
    }
}

void MakeThumbnail(const CImage32& texture, CImage32& thumbnail)
{
    // Without memory the picture stays 0 x 0 and shows nothing.
    static_cast<void>(thumbnail.Create(kTextureThumbSide, kTextureThumbSide));
    FillTextureChecker(thumbnail);
    if (texture.width <= 0 || texture.height <= 0) return;
    NRECT fit;
    FitAspect(kTextureThumbSide, kTextureThumbSide, texture.width, texture.height, fit);
    // A texture far thinner than long keeps a line of one pixel, not none.
    fit.width = std::max(fit.width, 1);
    fit.height = std::max(fit.height, 1);
    CImage32 fitted(fit.width, fit.height);
    fitted.ResampleFrom(texture, 1, nullptr);
    // Each half is rounded down on its own: a fit of 50 x 25 lands at x = 25 - 25 = 0 and y = 25 -
    // 12 = 13.
    const int32_t x = kTextureThumbSide / 2 - fit.width / 2, y = kTextureThumbSide / 2 - fit.height / 2;
    TBltDesc blend;
    blend.mode = kBlitMixByAlpha;
    BlendImage32(thumbnail, blend, x, y, fitted);
    DrawRectOutline32(thumbnail, x, y, fit.width, fit.height, kBlack, 128);
}

void MakeStrip(const CImage32& texture, CImage32& strip)
{
    static_cast<void>(strip.Create(kTextureStripWidth, kTextureStripHeight));  // as the thumbnail
    FillTextureChecker(strip);
    TileImage32(strip, texture);
}

void CTextureLibrary::EnsureFolders()
{
    for (int s = 0; s < kTextureSets && !programFolder.empty(); ++s) {
        const std::string folder = TextureFolder(programFolder, s);
        if (!EnsureTextureFolder(folder)) problems.push_back(folder);
    }
}

std::string CTextureLibrary::CachePath(const char* kind, const std::string& fileName) const
{
    return TextureFolder(programFolder, set) + kind + "/" + ThumbFileName(fileName);
}

// Scan calls this twice per texture, for the thumbnail and then the strip, and passes the same
// texture and flags to both. The second call can therefore reuse a decoded texture, and a failure
// in the first spares the second. The progress flag is shared by the whole scan, so the progress
// window begins once, and not at all when every cache loads.
void CTextureLibrary::ReadOrBuildCache(CTextureInfo& info, const std::string& cachePath, bool thumb,
                                       CImage32& texture, bool& textureRead, bool& textureFailed,
                                       bool& progressStarted, const TTextureScanHooks& hooks)
{
    CImage32& picture = thumb ? info.thumbnail : info.strip;
    const int w = thumb ? kTextureThumbSide : kTextureStripWidth;
    const int h = thumb ? kTextureThumbSide : kTextureStripHeight;
    // The size is tested after the load, since the picture has its dimensions only then. A cache
    // that passes ends the work here, without touching the texture file.
    if (PathExists(cachePath) && LoadBmpImage32(picture, cachePath) && picture.width == w && picture.height == h)
        return;
    // Missing, unreadable or of the wrong size: built again from the
    // texture, unless the texture is known not to read.
    if (!textureRead && IsKnownRefused(info.path)) textureFailed = true;
    if (textureFailed) return;
    if (!progressStarted) {
        progressStarted = true;
        if (hooks.beginProgress) hooks.beginProgress();
    }
    if (!textureRead) {
        textureRead = ReadTexture(info.path, texture);
        textureFailed = !textureRead;
    }
    if (textureRead) {
        if (thumb) MakeThumbnail(texture, picture);
        else MakeStrip(texture, picture);
        // A cache that cannot be written is reported, but the picture stays in memory and is still
        // shown.
        if (!SaveBmpImage32(picture, cachePath, nullptr)) problems.push_back(cachePath);
    }
    if (hooks.pumpMessages) hooks.pumpMessages();
}

bool CTextureLibrary::IsKnownRefused(const std::string& path) const
{
    const auto known = refused_.find(path);
    TFileStamp stamp;
    // A file whose stamp cannot be read now, or differs from the stored one, does not count as
    // refused and gets another try.
    return known != refused_.end() && GetFileStamp(path, stamp) && stamp == known->second;
}

bool CTextureLibrary::ReadTexture(const std::string& path, CImage32& texture)
{
    TFileStamp stamp;
    // The stamp is taken before the read. If the file changes while it is being read, the stored
    // stamp is the older one and the next scan tries again. Without a stamp a failure is not
    // remembered.
    const bool stamped = GetFileStamp(path, stamp);
    if (LoadTextureImage(texture, path)) {
        refused_.erase(path);
        return true;
    }
    if (stamped) refused_[path] = stamp;
    return false;
}

CTextureLibrary::TResult CTextureLibrary::Scan(int newSet, const TTextureScanHooks& hooks)
{
    if (scanning_) return kBusy;
    // Set before any hook can run, because a hook that pumps messages may call Scan or AddFile
    // again. Both then return kBusy.
    scanning_ = true;
    // The set must be stored before the loop, since CachePath builds its paths from it.
    set = newSet >= 0 && newSet < kTextureSets ? newSet : 0;
    CFileEnum lister;
    for (const char* extension : kListedExtensions) lister.AddFilter(extension);
    if (!programFolder.empty())
        lister.Enumerate(TextureFolder(programFolder, set), false, GetTickMs(), kListingBudgetMs);

    textures.clear();
    selected = -1;
    problems.clear();
    bool progressStarted = false;
    const int n = lister.GetCount();
    for (int i = 0; i < n; ++i) {
        auto entry = std::make_unique<CTextureInfo>();
        CTextureInfo& info = *entry;
        info.path = lister.GetFile(i);
        info.name = FileNameOf(info.path);
        CImage32 texture;
        bool textureRead = false, textureFailed = false;
        ReadOrBuildCache(info, CachePath("thumb", info.name), true, texture, textureRead, textureFailed,
                         progressStarted, hooks);
        if (!textureFailed)
            ReadOrBuildCache(info, CachePath("loop", info.name), false, texture, textureRead, textureFailed,
                             progressStarted, hooks);
        // One failure hides both pictures, even if the thumbnail came from its cache and only the
        // strip had to be built.
        info.hasPictures = !textureFailed;
        if (textureFailed) problems.push_back(info.name);
        textures.push_back(std::move(entry));
        // Steps count from 0 to n - 1. Textures finished before the first build are not reported,
        // so the first step may be above 0.
        if (progressStarted && hooks.progressStep) hooks.progressStep(i, n);
    }
    if (progressStarted && hooks.endProgress) hooks.endProgress();
    selected = textures.empty() ? -1 : 0;
    scanning_ = false;
    return kDone;
}

CTextureLibrary::TResult CTextureLibrary::AddFile(const CImage32& image, const std::string& sourcePath)
{
    if (scanning_) return kBusy;
    problems.clear();
    const std::string name = FileNameOf(sourcePath);
    if (programFolder.empty()) {
        problems.push_back(name);
        return kCopyFailed;
    }
    const std::string target = TextureFolder(programFolder, set) + name;
    // The test looks at the folder, not the list, so a file that is present but unlisted also
    // counts as a duplicate.
    if (PathExists(target)) return kDuplicate;
    std::error_code error;
    std::filesystem::copy_file(sourcePath, target, error);
    // The list is still unchanged here, so a failed copy adds no entry.
    if (error || !IsRegularFile(target)) {
        problems.push_back(target);
        return kCopyFailed;
    }
    auto entry = std::make_unique<CTextureInfo>();
    CTextureInfo& info = *entry;
    info.name = name;
    info.path = target;
    MakeThumbnail(image, info.thumbnail);
    MakeStrip(image, info.strip);
    info.hasPictures = true;
    TResult result = kDone;
    for (const char* kind : {"thumb", "loop"}) {
        const std::string cache = CachePath(kind, name);
        // The first letter of the folder name picks the picture. Both caches are tried even if the
        // first cannot be written.
        if (!SaveBmpImage32(*kind == 't' ? info.thumbnail : info.strip, cache, nullptr)) {
            problems.push_back(cache);
            result = kCacheFailed;
        }
    }
    textures.push_back(std::move(entry));
    selected = static_cast<int>(textures.size()) - 1;
    return result;
}

CTextureLibrary::TResult CTextureLibrary::Delete(int index)
{
    if (index < 0 || index >= static_cast<int>(textures.size())) return kDone;
    // A file already gone from the folder counts as deleted.
    const std::string& path = textures[index]->path;
    std::error_code error;
    std::filesystem::remove(path, error);
    // Whether the file is still there decides the result, not the error from the removal. The path
    // is a reference into the entry, so it must not be used after the erase below.
    if (PathExists(path)) {
        problems.assign(1, path);
        return kDeleteFailed;
    }
    textures.erase(textures.begin() + index);
    // With three textures and the last selected, deleting it leaves 2 entries, so index 2 is out
    // of range and becomes 0. Deleting the sole texture gives -1.
    if (selected >= static_cast<int>(textures.size())) selected = textures.empty() ? -1 : 0;
    return kDone;
}

const CTextureInfo* CTextureLibrary::Selected() const
{
    return selected >= 0 && selected < static_cast<int>(textures.size()) ? textures[selected].get() : nullptr;
}

void CTextureLibrary::Select(int index)
{
    if (index >= 0 && index < static_cast<int>(textures.size())) selected = index;
}

void CTextureLibrary::Move(int to, int from)
{
    const int n = static_cast<int>(textures.size());
    if (to == from || to < 0 || from < 0 || to >= n || from >= n) return;
    // MoveListItem takes the old place first, the reverse of this method's own parameters. The
    // moved texture becomes the selected one.
    MoveListItem(textures, from, to);
    selected = to;
}

}  // namespace vorn
