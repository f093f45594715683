#include "platform/text_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/font_aliases.h"
#include "platform/vertical_forms.h"

namespace vorn {

namespace {

// Faces tried after the requested one, in order: a face that is not
// installed still draws Japanese text.
const char* const kFallbackFamilies[] = {"IPAPGothic", "IPAGothic", "sans-serif"};

// A font file chosen for a face name and style.
struct TFaceChoice {
    std::string file;
    int index = 0;
    std::string family;
};

// The process's FreeType library and its open faces, one per file and index.
class CFaceCache {
public:
    static CFaceCache& Get()
    {
        static CFaceCache cache;
        return cache;
    }

    FT_Library Library() const { return library_; }

    // The choice for a face name and style; null when fontconfig finds nothing.
    const TFaceChoice* Choose(const std::string& name, bool bold, bool italic)
    {
        const auto key = std::make_tuple(name, bold, italic);
        auto it = choices_.find(key);
        if (it == choices_.end()) it = choices_.emplace(key, Match(name, bold, italic)).first;
        return it->second.file.empty() ? nullptr : &it->second;
    }

    // The open face of a choice; null when FreeType cannot open the file.
    FT_Face Face(const TFaceChoice& choice)
    {
        const auto key = std::make_pair(choice.file, choice.index);
        auto it = faces_.find(key);
        if (it != faces_.end()) return it->second;
        FT_Face face = nullptr;
        if (library_ && FT_New_Face(library_, choice.file.c_str(), choice.index, &face) != 0) face = nullptr;
        faces_.emplace(key, face);
        return face;
    }

private:
    CFaceCache()
    {
        InstallFontAliases();
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~CFaceCache()
    {
        for (auto& f : faces_) {
            if (f.second) FT_Done_Face(f.second);
        }
        if (library_) FT_Done_FreeType(library_);
    }

    static TFaceChoice Match(const std::string& name, bool bold, bool italic)
    {
        TFaceChoice choice;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return choice;
        if (!name.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        for (const char* family : kFallbackFamilies)
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return choice;
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            choice.file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
                choice.family = reinterpret_cast<const char*>(family);
            choice.index = index;
        }
        FcPatternDestroy(match);
        return choice;
    }

    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, bool, bool>, TFaceChoice> choices_;
    std::map<std::pair<std::string, int>, FT_Face> faces_;
};

// The slope of a synthesised italic: FreeType's oblique shear, x grows by
// 0x0366A / 0x10000 of the height above the baseline.
constexpr double kSlantSlope = 0x0366A / 65536.0;

// 26.6 fixed point to whole pixels, rounded.
int Round26(long v) { return static_cast<int>((v + 32) >> 6); }

// The advance of a loaded glyph in whole pixels.
int SlotAdvance(const FT_GlyphSlotRec_& slot)
{
    return std::max(Round26(slot.advance.x), 0);
}

// Moves a band of `rows` rows from `top` into a cell `height` rows high,
// shortened to the cell's height when it is taller.
void KeepBandInCell(int& top, int& rows, int height)
{
    rows = std::min(rows, height);
    top = std::clamp(top, 0, height - rows);
}

}  // namespace

void CTextFace::Close()
{
    if (size_) FT_Done_Size(size_);
    size_ = nullptr;
    face_ = nullptr;
}

bool CTextFace::Open(const TFontSpec& font)
{
    Close();
    spec_ = font;
    ascent_ = descent_ = 0;
    family_.clear();
    vertical_ = IsVerticalFaceName(font.face);
    CFaceCache& cache = CFaceCache::Get();
    const TFaceChoice* choice = cache.Choose(vertical_ ? font.face.substr(1) : font.face, font.bold, font.italic);
    FT_Face face = choice ? cache.Face(*choice) : nullptr;
    const int height = std::max(font.height, 1);
    if (!face || FT_New_Size(face, &size_) != 0) {
        size_ = nullptr;
        return false;
    }
    FT_Activate_Size(size_);
    FT_Size_RequestRec request = {};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    request.height = static_cast<FT_Long>(height) << 6;
    face_ = face;
    if (FT_Request_Size(face, &request) != 0) {
        Close();
        return false;
    }
    family_ = choice->family;
    // What the file itself lacks is synthesised.
    emboldenGlyphs_ = font.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    slantGlyphs_ = font.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);

    // The cell is the requested height; the ascent is the face's share of it.
    const long units = face->ascender - face->descender;
    ascent_ = units > 0 ? static_cast<int>((static_cast<long long>(face->ascender) * height + units / 2) / units) : height;
    ascent_ = std::clamp(ascent_, 0, height);
    descent_ = height - ascent_;

    const FT_Fixed yScale = face->size->metrics.y_scale;
    const int thickness = std::max(Round26(FT_MulFix(face->underline_thickness, yScale)), 1);
    underlineRows_ = thickness;
    underlineTop_ = ascent_ - Round26(FT_MulFix(face->underline_position, yScale)) - thickness / 2;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->yStrikeoutSize > 0) {
        strikeRows_ = std::max(Round26(FT_MulFix(os2->yStrikeoutSize, yScale)), 1);
        strikeTop_ = ascent_ - Round26(FT_MulFix(os2->yStrikeoutPosition, yScale));
    } else {
        strikeRows_ = thickness;
        strikeTop_ = ascent_ - ascent_ / 3;
    }
    // Text is drawn into pictures one cell high, so the bands stay in the
    // cell: the IPA faces put their underline below the descent the cell
    // keeps of them, where it would be cut away whole.
    KeepBandInCell(underlineTop_, underlineRows_, height);
    KeepBandInCell(strikeTop_, strikeRows_, height);
    return true;
}

CTextFace::TGlyphPlace CTextFace::Place(char32_t c) const
{
    TGlyphPlace place;
    if (!face_) return place;
    place.glyph = FT_Get_Char_Index(face_, c);
    if (!vertical_) return place;
    const TVerticalStance stance = VerticalStanceOf(c);
    if (stance == TVerticalStance::kSideways) return place;
    if (const unsigned alternate = VerticalAlternateGlyph(face_, c)) {
        place.glyph = alternate;
        place.upright = true;
        return place;
    }
    place.upright = stance == TVerticalStance::kUpright;
    return place;
}

struct TDrawnGlyph {
    int advance = 0;       // whole pixels
    int left = 0, top = 0;  // the coverage's corner from the pen, up from the baseline
    int width = 0, rows = 0;
    std::vector<uint8_t> coverage;  // rows of width values 0..255
};

namespace {

// Glyphs once drawn, for the process: a ruler's or a label's characters are
// drawn again on every frame, and loading one (hinting it) and rendering it
// costs far more than copying its coverage. It holds small glyphs only and
// is emptied whole when its coverage would pass its budget.
class CGlyphCache {
public:
    using TKey = std::tuple<const void*, int, int, unsigned>;  // face, height, style bits, glyph
    using TImage = std::shared_ptr<const TDrawnGlyph>;

    static CGlyphCache& Get()
    {
        static CGlyphCache cache;
        return cache;
    }

    template <class TMake>
    TImage Find(const TKey& key, TMake make)
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            const auto it = glyphs_.find(key);
            if (it != glyphs_.end()) return it->second;
        }
        TImage image = make();
        const size_t bytes = sizeof(TDrawnGlyph) + (image ? image->coverage.size() : 0);
        if (bytes > kMaxGlyphBytes) return image;
        std::lock_guard<std::mutex> hold(lock_);
        if (bytes_ + bytes > kBudgetBytes) {
            glyphs_.clear();
            bytes_ = 0;
        }
        if (glyphs_.emplace(key, image).second) bytes_ += bytes;
        return image;
    }

    // The advance of a glyph, kept apart from the drawn glyphs: a line is
    // measured before it is drawn, and a glyph too large to keep would
    // otherwise be rendered once more only to be measured.
    template <class TMeasure>
    int FindAdvance(const TKey& key, TMeasure measure)
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            const auto it = advances_.find(key);
            if (it != advances_.end()) return it->second;
        }
        const int advance = measure();
        std::lock_guard<std::mutex> hold(lock_);
        if (advances_.size() >= kMaxAdvances) advances_.clear();
        advances_.emplace(key, advance);
        return advance;
    }

private:
    static constexpr size_t kBudgetBytes = size_t{8} << 20;
    static constexpr size_t kMaxGlyphBytes = kBudgetBytes / 64;
    static constexpr size_t kMaxAdvances = 1 << 16;
    std::mutex lock_;
    std::map<TKey, TImage> glyphs_;
    size_t bytes_ = 0;
    std::map<TKey, int> advances_;  // -1: the face cannot load the glyph
};

}  // namespace

FT_GlyphSlotRec_* CTextFace::LoadGlyph(unsigned glyph, bool slant) const
{
    // The face is shared with every size opened on it: this one first.
    FT_Activate_Size(size_);
    const FT_Int32 flags = FT_LOAD_NO_BITMAP | (spec_.antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face_, glyph, flags) != 0) return nullptr;
    FT_GlyphSlot slot = face_->glyph;
    if (slant && slantGlyphs_) FT_GlyphSlot_Oblique(slot);
    if (emboldenGlyphs_) FT_GlyphSlot_Embolden(slot);
    return slot;
}

int CTextFace::StyleBits(bool slant) const
{
    return (spec_.antialias ? 1 : 0) | (emboldenGlyphs_ ? 2 : 0) | (slant && slantGlyphs_ ? 4 : 0);
}

int CTextFace::GlyphAdvance(unsigned glyph) const
{
    if (!face_) return -1;
    // A slant leaves the advance as it is.
    return CGlyphCache::Get().FindAdvance({face_, Height(), StyleBits(false), glyph}, [&] {
        const FT_GlyphSlot slot = LoadGlyph(glyph, false);
        return slot ? SlotAdvance(*slot) : -1;
    });
}

std::shared_ptr<const TDrawnGlyph> CTextFace::Glyph(unsigned glyph, bool slant) const
{
    if (!face_) return nullptr;
    return CGlyphCache::Get().Find({face_, Height(), StyleBits(slant), glyph}, [&]() -> CGlyphCache::TImage {
        const FT_GlyphSlot slot = LoadGlyph(glyph, slant);
        if (!slot) return nullptr;
        auto image = std::make_shared<TDrawnGlyph>();
        image->advance = SlotAdvance(*slot);
        if (FT_Render_Glyph(slot, spec_.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return image;
        const FT_Bitmap& bitmap = slot->bitmap;
        image->left = slot->bitmap_left;
        image->top = slot->bitmap_top;
        image->width = static_cast<int>(bitmap.width);
        image->rows = static_cast<int>(bitmap.rows);
        image->coverage.resize(static_cast<size_t>(image->width) * image->rows);
        for (int r = 0; r < image->rows; ++r) {
            const uint8_t* src = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
            uint8_t* row = image->coverage.data() + static_cast<size_t>(r) * image->width;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (int i = 0; i < image->width; ++i) row[i] = (src[i >> 3] & (0x80 >> (i & 7))) ? 255 : 0;
            } else {
                std::copy(src, src + image->width, row);
            }
        }
        return image;
    });
}

int CTextFace::Advance(char32_t c) const
{
    const TGlyphPlace place = Place(c);
    const int advance = GlyphAdvance(place.glyph);
    if (advance < 0) return 0;
    return place.upright ? Height() : advance;
}

void CTextFace::Band(int x, int top, int width, int rows, const TCoverageRow& out) const
{
    if (width <= 0) return;
    std::unique_ptr<uint8_t[]> full(new (std::nothrow) uint8_t[width]);
    if (!full) return;
    std::fill(full.get(), full.get() + width, uint8_t{255});
    for (int r = 0; r < rows; ++r) out(x, top + r, width, full.get());
}

void CTextFace::Draw(char32_t c, int x, int y, const TCoverageRow& out) const
{
    const TGlyphPlace place = Place(c);
    // An upright glyph is slanted after it is turned (DrawUpright).
    const auto image = Glyph(place.glyph, !place.upright);
    if (image) {
        if (place.upright) {
            DrawUpright(*image, x, y, out);
        } else {
            DrawGlyph(*image, x, y, out);
        }
    }
    // The drawn glyph carries its advance: no second look-up, as Advance has.
    const int advance = !image ? 0 : place.upright ? Height() : image->advance;
    if (spec_.underline) Band(x, y + underlineTop_, advance, underlineRows_, out);
    if (spec_.strikeOut) Band(x, y + strikeTop_, advance, strikeRows_, out);
}

void CTextFace::DrawUpright(const TDrawnGlyph& image, int x, int y, const TCoverageRow& out) const
{
    const int w = std::max(image.advance, 1), h = std::max(Height(), 1);
    std::unique_ptr<uint8_t[]> cell(new (std::nothrow) uint8_t[static_cast<size_t>(w) * h]());
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[h]);
    if (!cell || !row) return;
    DrawGlyph(image, 0, 0, [&](int px, int py, int count, const uint8_t* coverage) {
        if (py < 0 || py >= h) return;
        for (int i = std::max(0, -px); i < count && px + i < w; ++i) cell[py * w + px + i] = coverage[i];
    });
    // Pixel (u, v) of the w x h cell goes to (v, w - 1 - u) of an h x w
    // one: a quarter turn counter-clockwise, which the clockwise turn of the
    // whole line undoes.
    const int top = y + (h - w) / 2, baseline = y + ascent_;
    for (int r = 0; r < w; ++r) {
        const int u = w - 1 - r;
        for (int v = 0; v < h; ++v) row[v] = cell[v * w + u];
        // Each row leans by its height above the line's baseline, at the
        // slope the face's other glyphs are slanted with.
        const int lean = slantGlyphs_ ? static_cast<int>(std::lround(kSlantSlope * (baseline - (top + r + 0.5)))) : 0;
        out(x + lean, top + r, h, row.get());
    }
}

void CTextFace::DrawGlyph(const TDrawnGlyph& image, int x, int y, const TCoverageRow& out) const
{
    const int left = x + image.left, top = y + ascent_ - image.top;
    for (int r = 0; r < image.rows && image.width > 0; ++r)
        out(left, top + r, image.width, image.coverage.data() + static_cast<size_t>(r) * image.width);
}

int DecodeUtf8Char(const char* text, char32_t& c)
{
    const auto* s = reinterpret_cast<const uint8_t*>(text);
    if (s[0] == 0) {
        c = 0;
        return 0;
    }
    if (s[0] < 0x80) {
        c = s[0];
        return 1;
    }
    int n = 0;
    char32_t v = 0;
    if ((s[0] & 0xE0) == 0xC0) {
        n = 2;
        v = s[0] & 0x1F;
    } else if ((s[0] & 0xF0) == 0xE0) {
        n = 3;
        v = s[0] & 0x0F;
    } else if ((s[0] & 0xF8) == 0xF0) {
        n = 4;
        v = s[0] & 0x07;
    }
    for (int i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            n = 0;
            break;
        }
        v = (v << 6) | (s[i] & 0x3F);
    }
    if (n == 0) {
        c = 0xFFFD;
        return 1;
    }
    c = v;
    return n;
}

}  // namespace vorn
