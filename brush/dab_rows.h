#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "brush/dab_geometry.h"

namespace vorn {

// Whether a dab target is a tiled image.
template <class T, class = void>
struct THasTiles : std::false_type {};
template <class T>
struct THasTiles<T, std::void_t<typename T::TTile>> : std::true_type {};

// Paints row py of a dab straight into the target's tiles when every tile
// under the row's span is present: the span is cut at the tile edges and
// row(py, row, selection) runs on each piece with the geometry narrowed to
// it and `row` addressing the tile's pixels by the layer's x. False, with
// nothing painted, when a tile is missing or the target has no tiles.

template <class TTiled, class TRow>
bool PaintDabRowInPlace(CDabGeometry& g, TTiled& target, int32_t py, const uint8_t* selection, TRow& row)
{
    if constexpr (!THasTiles<TTiled>::value) {
        (void)g, (void)target, (void)py, (void)selection, (void)row;
        return false;
    } else {
        constexpr int32_t kSide = TTiled::kSide;
        using TStored = typename TTiled::TStored;
        const int32_t firstColumn = g.anyFirst / kSide, lastColumn = g.anyLast / kSide;
        for (int32_t c = firstColumn; c <= lastColumn; ++c)
            if (!target.PeekTile(c, py / kSide)) return false;
        const int32_t anyFirst = g.anyFirst, anyLast = g.anyLast, fullFirst = g.fullFirst, fullLast = g.fullLast;
        for (int32_t c = firstColumn; c <= lastColumn; ++c) {
            const int32_t left = std::max(anyFirst, c * kSide), right = std::min(anyLast, c * kSide + kSide - 1);
            g.anyFirst = left;
            g.anyLast = right;
            g.fullFirst = std::max(fullFirst, left);
            g.fullLast = std::min(fullLast, right);
            if (g.fullLast < g.fullFirst) g.fullLast = g.fullFirst - 1;
            // The tile row, addressed from the layer's x 0.
            TStored* pixels = reinterpret_cast<TStored*>(TTiled::TileRow(target.GetTile(c, py / kSide), py)) -
                              static_cast<ptrdiff_t>(c) * TTiled::kRowBytes / static_cast<ptrdiff_t>(sizeof(TStored));
            row(py, pixels, selection + (left - anyFirst));
        }
        g.anyFirst = anyFirst;
        g.anyLast = anyLast;
        g.fullFirst = fullFirst;
        g.fullLast = fullLast;
        return true;
    }
}

// Runs row(py, row, selection) for each row of the disc that holds a pixel
// with a corner inside: in place in the target's tiles where they are all
// present, else with the target's row buffer read over that span before and
// written back after (tiles created only for non-zero data); with a
// selection mask, the selection under the span is in selection[0 ..].
template <class TTiled, class TRow>
void ForEachDabRow(CDabGeometry& g, TTiled& target, const TDabSelection& sel, TRow row)
{
    uint8_t selection[kMaxDabBox];
    for (int32_t py = g.box.y; py < g.box.y + g.box.height; ++py) {
        g.BeginRow(py);
        if (g.anyLast < g.anyFirst) continue;
        const int32_t count = g.anyLast - g.anyFirst + 1;
        if (sel.mask) ReadDabSelectionRow(sel, g.anyFirst, py, count, selection);
        if (PaintDabRowInPlace(g, target, py, selection, row)) continue;
        target.GetRow(target.rowBuffer.get(), g.anyFirst, py, count);
        row(py, target.rowBuffer.get(), selection);
        target.PutRow(target.rowBuffer.get(), g.anyFirst, py, count);
    }
}

}  // namespace vorn
