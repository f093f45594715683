#include "document/ants.h"

#include <algorithm>

namespace vorn {

namespace {


// Appends the edges at (x, y) from the selected state of the pixel and of its
// left and upper neighbours.
void AddEdges(std::vector<TAntsData>& out, int32_t x, int32_t y, bool here, bool left, bool up)
{
    if (here != left) out.push_back({x, y, true});
    if (here != up) out.push_back({x, y, false});
}

bool IsUniformTile(const CImage8* tile, uint8_t& value) { return tile && tile->IsUniform(value); }

// Tiles whose edges all lie elsewhere: the tile and both neighbours present,
// uniform, and all empty or all selected.
bool SkipsTile(const CImage8* cur, const CImage8* left, const CImage8* up)
{
    uint8_t a = 0, b = 0, c = 0;
    if (!IsUniformTile(cur, a) || !IsUniformTile(left, b) || !IsUniformTile(up, c)) return false;
    return (a == 0 && b == 0 && c == 0) || (a != 0 && b != 0 && c != 0);
}

// The tile's pixels with those past the canvas (from `columns` and `rows`
// on) read as 0: the tile's own when it lies inside, else a copy in
// `buffer`. Select All and Inverse fill whole border tiles, and an edge
// against what lies past the canvas is no edge of the selection.
const uint8_t* CanvasPart(const CImage8& tile, int32_t columns, int32_t rows, std::vector<uint8_t>& buffer)
{
    if (columns >= kTileSide && rows >= kTileSide) return tile.pixels;
    buffer.assign(static_cast<size_t>(kTileSide) * kTileSide, 0);
    const int32_t w = std::min(columns, kTileSide), h = std::min(rows, kTileSide);
    for (int32_t y = 0; y < h; ++y) std::copy_n(tile.pixels + y * kTileSide, w, buffer.data() + y * kTileSide);
    return buffer.data();
}

}  // namespace

void CAnts::Clear() { std::vector<TAntsData>().swap(segments); }

void CAnts::BuildRect(const CImageTile8& mask, int32_t x, int32_t y, int32_t w, int32_t h)
{
    Clear();
    maskWidth = mask.width;
    maskHeight = mask.height;
    for (int32_t i = x; i < x + w; ++i) {
        segments.push_back({i, y, false});
        segments.push_back({i, y + h, false});
    }
    for (int32_t j = y; j < y + h; ++j) {
        segments.push_back({x, j, true});
        segments.push_back({x + w, j, true});
    }
}

void CAnts::Build(const CImageTile8& mask)
{
    Clear();
    maskWidth = mask.width;
    maskHeight = mask.height;
    const NRECT bounds = mask.GetTileBounds();
    if (bounds.IsEmpty()) return;

    auto selected = [&mask](int32_t x, int32_t y) { return mask.GetPixel(x, y) != 0; };
    std::vector<uint8_t> clipped;
    const int32_t c0 = bounds.x / kTileSide, r0 = bounds.y / kTileSide;
    const int32_t c1 = c0 + bounds.width / kTileSide + 1, r1 = r0 + bounds.height / kTileSide + 1;
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            const CImage8* cur = mask.PeekTile(c, r);
            const CImage8* left = mask.PeekTile(c - 1, r);
            const CImage8* up = mask.PeekTile(c, r - 1);
            if (!cur && !left && !up) continue;
            if (SkipsTile(cur, left, up)) continue;
            const int32_t X0 = c * kTileSide, Y0 = r * kTileSide;
            // Inside the tile, from the tile's own pixels; those of a
            // border tile past the canvas edge count as unselected.
            const uint8_t* pixels = cur ? CanvasPart(*cur, mask.width - X0, mask.height - Y0, clipped) : nullptr;
            for (int32_t py = 1; py < kTileSide && pixels; ++py) {
                const uint8_t* row = pixels + py * kTileSide;
                for (int32_t px = 1; px < kTileSide; ++px)
                    AddEdges(segments, X0 + px, Y0 + py, row[px] != 0, row[px - 1] != 0, row[px - kTileSide] != 0);
            }
            // The left column and the top row, through the whole mask.
            for (int32_t py = 0; py < kTileSide; ++py) {
                const int32_t X = X0, Y = Y0 + py;
                AddEdges(segments, X, Y, selected(X, Y), selected(X - 1, Y), selected(X, Y - 1));
            }
            for (int32_t px = 1; px < kTileSide; ++px) {
                const int32_t X = X0 + px, Y = Y0;
                AddEdges(segments, X, Y, selected(X, Y), selected(X - 1, Y), selected(X, Y - 1));
            }
        }
    }

    // The canvas border, where the tile walk sees no change of value.
    const int32_t w = mask.width, h = mask.height;
    for (int32_t x = 0; x < w; ++x) {
        if (selected(x, 0)) segments.push_back({x, 0, false});
        if (selected(x, h - 1)) segments.push_back({x, h, false});
    }
    for (int32_t y = 0; y < h; ++y) {
        if (selected(0, y)) segments.push_back({0, y, true});
        if (selected(w - 1, y)) segments.push_back({w, y, true});
    }
}

}  // namespace vorn
