#pragma once
// The random soak of the undo history, for the test programs of the editing
// commands and of the layers above them: a document under random edits of
// the kinds of a table, undo and redo mixed in at random, the whole visible
// state hashed after every step and compared with what the history says it
// must be at every undo and redo, the reduced levels of every layer and
// selection checked against their pixels after every step, and every 100
// steps a round trip (redo all, undo all, redo all). BaseEditKinds are the edits of the commands; a
// higher layer's program adds its own to them. By hand,
//   KELPAD_SOAK_SEED=7 KELPAD_SOAK_STEPS=100000 test_commands --gtest_filter='UndoSoak.Every*'
// runs one seed for as many steps (KELPAD_SOAK_SEED alone keeps the suite's
// step count), printing its progress every 1000 steps, and
// KELPAD_SOAK_KINDS (comma-separated names) narrows the kinds drawn from. A
// failure names its seed and step, which replay it.
//
// Everything is inline: one source of each test program includes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "brush/manga_brush.h"
#include "brush/manga_control.h"
#include "brush/stroke.h"
#include "commands/brush_line.h"
#include "commands/bucket_fill.h"
#include "commands/canvas_commands.h"
#include "commands/clipboard_exchange.h"
#include "commands/color_range.h"
#include "commands/command_frame.h"
#include "commands/command_fixture.h"
#include "commands/copy_paste.h"
#include "commands/fill_edits.h"
#include "commands/gradient_fill.h"
#include "commands/layer_area.h"
#include "commands/layer_list_edits.h"
#include "commands/layer_mirror.h"
#include "commands/layer_move.h"
#include "commands/layer_pixels.h"
#include "commands/layer_property.h"
#include "commands/layer_rotation.h"
#include "commands/layer_stack.h"
#include "commands/layer_transform.h"
#include "commands/magic_wand.h"
#include "commands/object_commands.h"
#include "commands/object_edit.h"
#include "commands/object_list_edits.h"
#include "commands/select_commands.h"
#include "commands/select_edge.h"
#include "commands/select_move.h"
#include "commands/selection_fill.h"
#include "commands/selection_frame.h"
#include "commands/selection_move_commit.h"
#include "commands/shape_fill.h"
#include "commands/shape_select.h"
#include "commands/texture_fill.h"
#include "commands/vector_clipboard.h"
#include "document/layer_image.h"
#include "foundation/ui_text_id.h"
#include "platform/clipboard.h"
#include "platform/random15.h"
#include "platform/system_hooks.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace soak {

inline constexpr int kCanvasWidth = 256, kCanvasHeight = 192;
inline constexpr int kRoundTripEvery = 100;
inline constexpr int kProgressEvery = 1000;

// FNV-1a over everything fed in.
class CHasher {
public:
    uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v)
    {
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s)
    {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

// A pixel as it shows: every fully transparent 32-bit pixel is the same
// (a layer move keeps only the pixels that show).
inline uint32_t Shown(uint32_t pixel)
{
    return pixel >> 24 ? pixel : 0;
}
inline uint8_t Shown(uint8_t pixel)
{
    return pixel;
}

// The first pixel of a layer image, by its place in the layer, that shows
// differently from `before` although the selection mask holds none of it;
// (-1, -1) when there is none.
template <class TTiled>
std::pair<int32_t, int32_t> ChangedOutside(const TTiled& before, const TTiled& after, const CImageTile8& mask,
                                           int32_t ofsx, int32_t ofsy)
{
    for (int32_t y = 0; y < after.height; ++y)
        for (int32_t x = 0; x < after.width; ++x)
            if (mask.GetPixel(x + ofsx, y + ofsy) == 0 && Shown(before.GetPixel(x, y)) != Shown(after.GetPixel(x, y)))
                return {x, y};
    return {-1, -1};
}

// splitmix64's finaliser: spreads one number over all 64 bits.
inline uint64_t Mix(uint64_t v)
{
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return v ^ (v >> 31);
}

// The pixels of an image over the canvas, read through the offset: the
// stored extent may differ where the pixels agree. Only pixels that show
// count, each by its place and value, summed so that the tiles can be read
// in any order; absent tiles are skipped.
template <class TTiled>
void HashOverCanvas(CHasher& h, const TTiled& image, int ofsx, int ofsy, int width, int height)
{
    uint64_t sum = 0;
    for (int32_t row = 0; row < image.gridRows; ++row)
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            if (!image.PeekTile(column, row)) continue;
            const int x0 = std::max(column * kTileSide, -ofsx), x1 = std::min((column + 1) * kTileSide, width - ofsx);
            const int y0 = std::max(row * kTileSide, -ofsy), y1 = std::min((row + 1) * kTileSide, height - ofsy);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint64_t v = Shown(image.GetPixel(x, y));
                    if (v) sum += Mix((uint64_t(x + ofsx) << 40) ^ (uint64_t(y + ofsy) << 20) ^ Mix(v));
                }
        }
    h.Add(sum);
}

// An object's properties, box, points, picture and fill, each hashed apart
// and handed to `part` with its name.
template <class TPart>
void HashObject(const CMangaVector& o, TPart part)
{
    const TMangaVectorProp& p = o.prop;
    CHasher h;
    h.Add(p.kind);
    h.Add(p.name);
    h.Add(p.color);
    h.Add(p.alpha);
    h.Add(p.visible);
    h.Add(p.antialias);
    h.Add(p.oddEven);
    h.Add(p.lineWidth);
    h.Add(p.round);
    h.Add(p.roundRate);
    h.Add(p.minRatio);
    h.Add(p.pressureWidth);
    h.Add(p.dpi);
    h.Add(p.zoomx);
    h.Add(p.zoomy);
    for (double v : {p.comic.innerWidth, p.comic.innerHeight, p.comic.outerWidth, p.comic.outerHeight, p.comic.cutSize})
        h.Add(v);
    // (The cut mark follows the object clipboard, outside the history.)
    part("properties", h);
    h = CHasher();
    h.Add(o.box.x);
    h.Add(o.box.y);
    h.Add(o.box.width);
    h.Add(o.box.height);
    part("box " + std::to_string(o.box.x) + "," + std::to_string(o.box.y) + " " + std::to_string(o.box.width) + "x" +
             std::to_string(o.box.height),
         h);
    // Every coordinate bit for bit: undo puts objects back whole, never
    // computes them back. (The running total of the rotate tool's turns is
    // left out: a drag that cannot turn the objects leaves its angle there
    // without a step, as the tool always has; it is neither shown nor saved.)
    h = CHasher();
    h.Add(o.rotation);
    for (const auto& v : o.vertices) {
        h.Add(v.x);
        h.Add(v.y);
    }
    // Geometry of another kind an object once had is ignored, and copies
    // leave it out.
    if (p.kind == kVectorStroke)
        for (const auto& s : o.strokePoints) {
            h.Add(s.x);
            h.Add(s.y);
        }
    if (p.kind == kVectorText) {
        const CTextBalloon& b = o.balloon;
        for (const std::string& line : b.lines) h.Add(line);
        h.Add(b.faceName);
        for (uint8_t v : {b.bold, b.italic, b.strikeOut, b.underline, b.vertical, b.pixelUnit, b.alignment}) h.Add(v);
        for (double v : {b.size, b.charSpacing, b.lineSpacing}) h.Add(v);
        h.Add(b.textColor);
    }
    part("points " + std::to_string(o.vertices.size()), h);
    // The picture of an image or text object, as it shows (an object of
    // another kind may keep the depth of what it was before).
    h = CHasher();
    const int depth = p.kind == kVectorImage || p.kind == kVectorText ? o.depth : 0;
    h.Add(depth);
    if (depth == 32) HashOverCanvas(h, o.image32, 0, 0, o.image32.width, o.image32.height);
    if (depth == 8) HashOverCanvas(h, o.image8, 0, 0, o.image8.width, o.image8.height);
    if (depth == 1) HashOverCanvas(h, o.image1, 0, 0, o.image1.width, o.image1.height);
    part("picture of depth " + std::to_string(depth), h);
    h = CHasher();
    h.Add(o.filler.entries.count);
    for (int32_t f = 0; f < o.filler.entries.count; ++f) {
        const CFillerInfo& entry = *o.filler.entries.Get(f);
        const TFillerGradient& g = entry.gradient;
        h.Add(entry.kind);
        h.Add(entry.enabled);
        h.Add(g.shape);
        h.Add(g.wrap);
        h.Add(g.source);
        h.Add(g.c0);
        h.Add(g.c1);
        h.Add(g.p0.x);
        h.Add(g.p0.y);
        h.Add(g.p1.x);
        h.Add(g.p1.y);
    }
    part("fill", h);
}

// The state of a document as the hashes of its parts, each named, so that
// a failure says which part differs.
struct TStateHash {
    std::vector<std::pair<std::string, uint64_t>> parts;
    bool operator==(const TStateHash& o) const { return parts == o.parts; }
    bool operator!=(const TStateHash& o) const { return parts != o.parts; }
    // The first part that differs from `o`.
    std::string Difference(const TStateHash& o) const
    {
        for (size_t i = 0; i < parts.size() && i < o.parts.size(); ++i)
            if (parts[i] != o.parts[i]) return parts[i].first + " (expected " + o.parts[i].first + ")";
        return "the number of parts";
    }
};

// Canvas size and resolution, every layer's kind, properties (its place
// excepted), pixels over the canvas or objects and halftone screen, and the
// selections' kind, mask and outline.
inline TStateHash HashDocument(const CMangaEngine& e)
{
    TStateHash state;
    auto part = [&](const std::string& name, const CHasher& h) { state.parts.emplace_back(name, h.value); };
    CHasher size;
    size.Add(e.width);
    size.Add(e.height);
    size.Add(e.layers.count);
    size.Add(e.dpi);
    part("canvas size " + std::to_string(e.width) + "x" + std::to_string(e.height) + ", layers " +
             std::to_string(e.layers.count) + ", " + std::to_string(e.dpi) + " dpi",
         size);
    for (int32_t i = 0; i < e.layers.count; ++i) {
        const CMangaLayer& l = *e.layers.Get(i);
        const std::string name = "layer " + std::to_string(i) + " kind " + std::to_string(l.kind);
        CHasher prop;
        prop.Add(l.kind);
        prop.Add(l.prop.visible);
        prop.Add(l.prop.mode);
        prop.Add(l.prop.alpha);
        prop.Add(l.prop.color);
        prop.Add(l.prop.name);
        prop.Add(l.prop.protectAlpha);
        prop.Add(l.prop.locked);
        prop.Add(l.prop.halftoneType);
        prop.Add(l.prop.halftoneLine);
        prop.Add(l.prop.aa);
        part(name + " properties", prop);
        CHasher h;
        const int ox = l.prop.ofsx, oy = l.prop.ofsy;
        switch (l.kind) {
        case kLayer32: HashOverCanvas(h, l.image32, ox, oy, e.width, e.height); break;
        case kLayer8: HashOverCanvas(h, l.image8, ox, oy, e.width, e.height); break;
        case kLayer1: HashOverCanvas(h, l.image1, ox, oy, e.width, e.height); break;
        default:
            h.Add(l.objects.count);
            for (int32_t k = 0; k < l.objects.count; ++k) {
                const CMangaVector& o = *l.objects.Get(k);
                const std::string object =
                    name + " object " + std::to_string(k) + " kind " + std::to_string(o.prop.kind);
                HashObject(o, [&](const std::string& what, const CHasher& h) { part(object + " " + what, h); });
            }
            break;
        }
        part(name + " content", h);
        // The screen an 8-bit layer shows through.
        if (l.HasHalftoneImage()) {
            CHasher screen;
            HashOverCanvas(screen, l.image1, ox, oy, e.width, e.height);
            part(name + " halftone", screen);
        }
    }
    for (int32_t i = 0; i < e.selections.count; ++i) {
        const CMangaSelect& s = *e.selections.Get(i);
        CHasher kind, mask;
        kind.Add(s.state);
        part("selection kind " + std::to_string(s.state), kind);
        HashOverCanvas(mask, s.mask, 0, 0, e.width, e.height);
        part("selection mask", mask);
        // The outline, which tells whether there is a selection at all, as
        // the edges it draws (a rebuilt one lists the canvas border twice).
        std::vector<uint64_t> edges;
        edges.reserve(s.ants.segments.size());
        for (const TAntsData& a : s.ants.segments)
            edges.push_back(uint64_t(uint32_t(a.x)) << 33 | uint64_t(uint32_t(a.y)) << 1 | a.vertical);
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        CHasher outline;
        outline.Bytes(edges.data(), edges.size() * sizeof edges[0]);
        // The view draws the edges on the right and bottom border by the
        // mask size the outline was built for.
        if (!edges.empty()) {
            outline.Add(s.ants.maskWidth);
            outline.Add(s.ants.maskHeight);
        }
        part("selection outline of " + std::to_string(edges.size()) + " edges", outline);
    }
    return state;
}

// A chain of reduced levels bound to a base, as its owner binds it.
inline void BindLevels(CMangaMipmap32& chain, const CImageTile32& base)
{
    chain.levels[0] = const_cast<CImageTile32*>(&base);
}
inline void BindLevels(CMangaMipmap8& chain, const CImageTile8& base)
{
    chain.levels[0] = const_cast<CImageTile8*>(&base);
}
inline void BindLevels(CMangaMipmap1& chain, const CImageTile1& base)
{
    chain.source = const_cast<CImageTile1*>(&base);
}

// Where a chain's levels differ from a whole rebuild over `base`, the image
// the chain must be bound to, in a pixel as it shows: the colour left under
// a clear pixel is not part of the picture (a stroke may clear it where it
// restores the layer from its pre-edit copy); empty when they agree.
template <class TChain, class TBase>
std::string LevelsUnlikeRebuild(const TChain& chain, const TBase& base)
{
    if (chain.Base() != &base) return "bound to another image";
    TChain fresh;
    BindLevels(fresh, base);
    if (!fresh.ResizeLevels()) return "";
    fresh.Rebuild();
    for (int k = 1; k <= kChainLevels; ++k) {
        const auto& level = *chain.levels[k];
        const auto& expected = *fresh.levels[k];
        const std::string at = "level " + std::to_string(k);
        if (level.width != expected.width || level.height != expected.height) return at + " size";
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                if (Shown(level.GetPixel(x, y)) != Shown(expected.GetPixel(x, y)))
                    return at + " pixel " + std::to_string(x) + "," + std::to_string(y);
    }
    return "";
}

// Where the reduced levels of a raster layer or a selection, once built as
// the view builds them before drawing, differ from a rebuild of its image:
// an edit that changed pixels without saying where would show its old
// pixels at a reduced zoom. Empty when every chain agrees.
inline std::string LevelsUnlikeImages(CMangaEngine& e)
{
    for (int32_t i = 0; i < e.layers.count; ++i) {
        CMangaLayer& l = *e.layers.Get(i);
        l.EnsureLevels();
        std::string d;
        if (l.kind == kLayer32) d = LevelsUnlikeRebuild(l.mipmap32, l.image32);
        if (l.kind == kLayer8) d = LevelsUnlikeRebuild(l.mipmap8, l.image8);
        if (l.kind == kLayer1 || l.HasHalftoneImage()) d += LevelsUnlikeRebuild(l.mipmap1, l.image1);
        if (!d.empty()) return "layer " + std::to_string(i) + " kind " + std::to_string(l.kind) + ": " + d;
    }
    for (int32_t i = 0; i < e.selections.count; ++i) {
        CMangaSelect& s = *e.selections.Get(i);
        s.mipmap.EnsureBuilt();
        const std::string d = LevelsUnlikeRebuild(s.mipmap, s.mask);
        if (!d.empty()) return "selection: " + d;
    }
    return "";
}

// The view's lifted selection, for the floating move and transform: the
// pixels of the active layer under a rectangle, lifted out of the layer.
class CSoakFloating : public CFloatingMove, public CFloatingTransform {
public:
    CMangaLayer* layer = nullptr;
    NRECT rect;  // document pixels
    double dx = 0, dy = 0, angle = 0, kx = 1, ky = 1;
    bool move = true;
    CImageTile32 f32;
    CImageTile8 f8;
    CImageTile1 f1;

    void Lift(CMangaLayer& l, const NRECT& r)
    {
        layer = &l;
        rect = r;
        WithLayerImage(l, [&](auto& image) {
            auto& floating = Floating(image);
            ASSERT_TRUE(floating.Resize(r.width, r.height));
            using TTiled = std::remove_reference_t<decltype(image)>;
            floating.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), -LayerRect().x, -LayerRect().y, image);
            ClearRect(image, LayerRect());
        });
    }
    NRECT LayerRect() const
    {
        return NRECT(rect.x - layer->prop.ofsx, rect.y - layer->prop.ofsy, rect.width, rect.height);
    }
    CImageTile32& Floating(CImageTile32&) { return f32; }
    CImageTile8& Floating(CImageTile8&) { return f8; }
    CImageTile1& Floating(CImageTile1&) { return f1; }
    void PutBack(int32_t x, int32_t y)
    {
        WithLayerImage(*layer, [&](auto& image) {
            using TTiled = std::remove_reference_t<decltype(image)>;
            image.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), x, y, Floating(image));
        });
    }

    // The move.
    void GetMoveOffset(double& x, double& y) const override
    {
        x = dx;
        y = dy;
    }
    bool IsMove() const override { return move; }
    NRECT GetMoveUndoRect() const override
    {
        NRECT r = LayerRect();
        r.Union(NRECT(r.x + RoundOffset(dx), r.y + RoundOffset(dy), r.width, r.height));
        return r;
    }
    void RestoreFloatingSource() override { PutBack(LayerRect().x, LayerRect().y); }
    void CommitFloating() override
    {
        const NRECT r = LayerRect();
        if (move) WithLayerImage(*layer, [&](auto& image) { ClearRect(image, r); });
        PutBack(r.x + RoundOffset(dx), r.y + RoundOffset(dy));
    }
    void DropFloating() override {}

    // The transform.
    NRECT GetFloatingRect() const override { return rect; }
    void GetTransformOffset(double& x, double& y) const override { GetMoveOffset(x, y); }
    double GetTransformAngle() const override { return angle; }
    void GetTransformScale(double& x, double& y) const override
    {
        x = kx;
        y = ky;
    }
    bool IsTransformChanged() const override { return dx != 0 || dy != 0 || angle != 0 || kx != 1 || ky != 1; }
    const CImageTile32& GetFloating32() const override { return f32; }
    const CImageTile8& GetFloating8() const override { return f8; }
    const CImageTile1& GetFloating1() const override { return f1; }
    void EndTransform() override {}
};

// What a soak keeps of the history it walks: the hash of each state the
// history can reach, oldest first (`applied` indexes the current one), the
// last steps for a failure report, and each step recorded, by label and the
// kind of the layer it was made on. TSoak gives Undo(), Document() and
// AfterStep() (what its program does after an undo or redo).
template <class TSoak>
class CHistoryWalk {
public:
    std::deque<TStateHash> states;
    size_t applied = 0;
    uint64_t newestStep = 0;
    std::vector<std::string> trail;
    std::set<std::string> reached;
    std::string failure;
    size_t budgetDropped = 0;  // steps the budget let go

    void Note(const std::string& what)
    {
        trail.push_back(what);
        if (trail.size() > 14) trail.erase(trail.begin());
    }
    void Fail(const std::string& what)
    {
        if (!failure.empty()) return;
        std::string out = what + "\n  last steps:";
        for (const std::string& s : trail) out += " [" + s + "]";
        failure = out;
    }
    uint64_t TopStep() const
    {
        const TUndoData* r = Self().Undo().GetUndoRecord();
        return r ? r->stepId : 0;
    }
    // Steps held and applied.
    size_t HeldApplied() const { return static_cast<size_t>(Self().Undo().count + Self().Undo().redoOffset); }

    // Checks what an edit named `name`, made on `on` when the newest step
    // was `before`, did and keeps the state it reached: one step, or none
    // and the document as it was. An edit that only looks (`records` false)
    // must record none.
    void Keep(const std::string& name, uint64_t before, const std::string& on, bool records = true)
    {
        CMangaUndo& undo = Self().Undo();
        const TStateHash hash = HashDocument(Self().Document());
        const uint64_t top = TopStep();
        if (top == before) {
            if (hash != states[applied])
                Fail(name + " changed the document without an undo step: " + hash.Difference(states[applied]));
            return;
        }
        if (!records) {
            Fail(name + " recorded \"" + undo.GetUndoRecord()->label + "\" but changes nothing");
            return;
        }
        if (top != newestStep + 1) {
            // Which steps: undone one by one, newest first (the run ends here).
            std::string labels;
            for (uint64_t n = top; n > newestStep && undo.CanUndo(); --n) {
                labels += " \"" + undo.GetUndoRecord()->label + "\"";
                undo.Execute(kDirectionUndo, Self().Document());
            }
            Fail(name + " recorded more than one step:" + labels);
            return;
        }
        const std::string levels = LevelsUnlikeImages(Self().Document());
        if (!levels.empty()) Fail(name + " left reduced levels unlike its pixels, " + levels);
        reached.insert(undo.GetUndoRecord()->label + on);
        newestStep = top;
        states.resize(applied + 1);
        states.push_back(hash);
        applied = states.size() - 1;
        // Steps the ring or the budget let go.
        while (states.size() > HeldApplied() + 1) {
            states.pop_front();
            --applied;
            if (HeldApplied() < CMangaUndo::kSlots) ++budgetDropped;
        }
    }

    // Undo or redo one step and check the state it reaches.
    bool Move(int direction)
    {
        CMangaUndo& undo = Self().Undo();
        const bool back = direction == kDirectionUndo;
        if (back ? !undo.CanUndo() : !undo.CanRedo()) return false;
        const int shown = GetLastMessageBox().shownCount;
        const std::string label = back ? undo.GetUndoRecord()->label : undo.GetRedoRecord()->label;
        Note((back ? "undo " : "redo ") + label);
        undo.Execute(direction, Self().Document());
        Self().AfterStep();
        if (GetLastMessageBox().shownCount != shown) {
            Fail((back ? "undo of " : "redo of ") + label + " told: " + GetLastMessageBox().text);
            return false;
        }
        applied = back ? applied - 1 : applied + 1;
        const std::string levels = LevelsUnlikeImages(Self().Document());
        if (!levels.empty())
            Fail((back ? "undo of " : "redo of ") + label + " left reduced levels unlike its pixels, " + levels);
        const TStateHash hash = HashDocument(Self().Document());
        if (hash != states[applied])
            Fail((back ? "undo of \"" : "redo of \"") + label + "\" did not give back the state " +
                 std::to_string(applied) + ": " + hash.Difference(states[applied]));
        return failure.empty();
    }

    // Redo all, undo all, redo all, and back to where the walk stood.
    void RoundTrip()
    {
        Note("round trip");
        const size_t start = applied;
        while (failure.empty() && Move(kDirectionRedo)) {}
        while (failure.empty() && Move(kDirectionUndo)) {}
        while (failure.empty() && Move(kDirectionRedo)) {}
        while (failure.empty() && applied > start) Move(kDirectionUndo);
    }

private:
    TSoak& Self() { return static_cast<TSoak&>(*this); }
    const TSoak& Self() const { return static_cast<const TSoak&>(*this); }
};

class CSoak;
// One kind of edit: its name in failure reports, how often it is picked,
// and what it does.
struct TEditKind {
    const char* name;
    int weight;
    void (*run)(CSoak&);
};

class CSoak : public CHistoryWalk<CSoak> {
public:
    CTestContext c{kCanvasWidth, kCanvasHeight, kLayer32};
    std::mt19937 rng;
    CMangaBrush renderer;
    CBrushStroke stroke;
    CBrushInfo brush;
    CImageTile32 texture;
    bool ranOut = false;  // the edit answered that memory ran out
    // Allocations the edits of a run out of memory are granted; -1: all.
    int allowed = -1;
    // Memory running out from here to the end of the scope, in the runs out
    // of memory; the set-up of an edit comes before it.
    std::unique_ptr<CFailingAllocation> RunOutFromHere() const
    {
        return allowed < 0 ? nullptr : std::make_unique<CFailingAllocation>(allowed);
    }

    CMangaUndo& Undo() { return c.undo; }
    const CMangaUndo& Undo() const { return c.undo; }
    CMangaEngine& Document() { return c.document; }
    void AfterStep() {}

    explicit CSoak(uint32_t seed) : rng(seed)
    {
        SeedRandom15(seed);
        // A clipboard of its own, so that a seed runs alike alone and after
        // others.
        SetClipboardBackend(std::make_shared<CProcessClipboard>());
        ForgetVectorClipboard();
        c.document.dpi = 150;  // a small halftone cell keeps screens quick
        stroke.SetBrushInfo(&brush);
        EXPECT_TRUE(texture.Resize(8, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) texture.SetPixel(x, y, 0xFF000000u | ((x * 37 + y * 91) * 0x010203u));
        states.push_back(HashDocument(c.document));
    }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    uint32_t Colour() { return 0xFF000000u | static_cast<uint32_t>(Int(0, 0xFFFFFF)); }
    double X() { return Real(-20, c.document.width + 20); }
    double Y() { return Real(-20, c.document.height + 20); }
    CMangaLayer* Active() { return c.document.GetActiveLayer(); }
    int ActiveIndex() { return c.document.layers.GetCurrentIndex(); }
    // The lifted rectangle: the selection's bounds, else a random one.
    NRECT LiftRect()
    {
        NRECT r = c.Mask().GetTileBounds();
        if (!c.Selection().IsPresent() || r.IsEmpty())
            r = NRECT(Int(0, std::max(c.document.width - 2, 0)), Int(0, std::max(c.document.height - 2, 0)), Int(1, 80),
                      Int(1, 80));
        NRECT clipped;
        clipped.Intersect(r, NRECT(0, 0, c.document.width, c.document.height));
        return clipped;
    }

    // What an edit is about to change, for Check.
    struct TBefore {
        int shown;       // message boxes shown
        uint64_t top;    // the newest step
        std::string on;  // the kind of the active layer
    };
    TBefore Before() const
    {
        const CMangaLayer* layer = c.document.GetActiveLayer();
        return {GetLastMessageBox().shownCount, TopStep(), layer ? " on " + std::to_string(layer->kind) : ""};
    }

    // Whether the last edit told that memory ran out, by a message or by
    // its answer (RanOut); forgets it.
    bool ToldNoMemory(const TBefore& before)
    {
        bool told = ranOut || (GetLastMessageBox().shownCount != before.shown &&
                               GetLastMessageBox().text == c.GetUIText(kTextNoMemory));
        for (const std::string& m : c.messages) told = told || m == c.GetUIText(kTextNoMemory);
        ranOut = false;
        return told;
    }
    // After an edit that told of no memory: no step was recorded and the
    // document is as it was.
    void ExpectUnchangedAfterNoMemory(const TBefore& before)
    {
        c.messages.clear();
        EXPECT_EQ(TopStep(), before.top);
        const TStateHash now = HashDocument(c.document);
        EXPECT_TRUE(now == states[applied]) << now.Difference(states[applied]);
    }
    // Notes an edit's answer that memory ran out.
    void RanOut(bool noMemory) { ranOut = ranOut || noMemory; }

    void Edit(const TEditKind& kind)
    {
        Note(kind.name);
        const TBefore before = Before();
        // The edits that paint the active layer through the selection.
        static const std::set<std::string> kThroughSelection = {"stroke", "bucket", "gradient", "texture",
                                                                "shape fill"};
        const auto painted = kThroughSelection.count(kind.name) ? CopyUnderSelection() : nullptr;
        kind.run(*this);
        // Questions (keep transparency?) and refusals (layers full) are
        // part of the game; running out of memory is not.
        if (ToldNoMemory(before)) Fail(std::string(kind.name) + " ran out of memory");
        if (painted) CheckUnselectedKept(*painted, kind.name);
        Check(kind.name, before);
    }

    // A copy of the active raster layer while a selection is present, for
    // CheckUnselectedKept; null otherwise.
    std::unique_ptr<CMangaLayer> CopyUnderSelection()
    {
        const CMangaLayer* layer = Active();
        if (!layer || layer->kind == kLayerVector || !IsSelectionActive(c.document.GetActiveSelection()))
            return nullptr;
        return CopyLayer(*layer);
    }

    // Fails when the active layer shows a pixel the selection leaves out
    // differently from `before`.
    void CheckUnselectedKept(const CMangaLayer& before, const std::string& name)
    {
        const CMangaLayer* layer = Active();
        const CMangaSelect* selection = c.document.GetActiveSelection();
        if (!layer || layer->kind != before.kind || !selection) return;
        const int32_t ox = layer->prop.ofsx, oy = layer->prop.ofsy;
        std::pair<int32_t, int32_t> at;
        switch (layer->kind) {
        case kLayer32: at = ChangedOutside(before.image32, layer->image32, selection->mask, ox, oy); break;
        case kLayer8: at = ChangedOutside(before.image8, layer->image8, selection->mask, ox, oy); break;
        default: at = ChangedOutside(before.image1, layer->image1, selection->mask, ox, oy); break;
        }
        if (at.first >= 0)
            Fail(name + " changed the unselected pixel " + std::to_string(at.first) + "," + std::to_string(at.second) +
                 " of a layer of kind " + std::to_string(layer->kind));
    }

    // Checks what an edit did and keeps the state it reached: one step, or
    // none and the document as it was.
    void Check(const std::string& name, const TBefore& before)
    {
        c.messages.clear();
        if (GetLastMessageBox().shownCount != before.shown) Fail(name + " told: " + GetLastMessageBox().text);
        if (failure.empty()) Keep(name, before.top, before.on);
    }

    // After an edit whose step could not be kept: the history holds none.
    void LetGoOfHistory()
    {
        c.messages.clear();
        states.assign(1, HashDocument(c.document));
        applied = 0;
        ++newestStep;
    }
};

inline TBrushDrawParam DrawParam(CSoak& s)
{
    TBrushDrawParam param;
    param.size = s.brush.GetWidth(1.0);
    param.color = s.Colour();
    param.subColor = s.Colour();
    param.antialias = s.Chance(70) ? 1 : 0;
    param.dither = s.Chance(15) ? 1 : 0;
    return param;
}

// Straight strokes of every renderer kind, size and colour.
inline void Stroke(CSoak& s)
{
    static constexpr int8_t kKinds[] = {kRenderPen,        kRenderPen,      kRenderEraser,  kRenderEraser,
                                        kRenderWatercolor, kRenderAirbrush, kRenderEdgePen, kRenderDotPen};
    const int8_t kind = kKinds[s.Int(0, 7)];
    s.brush.SetSizeAndPressure(s.Int(1, 48), 1, 0, s.Real(0, 1));
    s.brush.alpha = s.Chance(70) ? 1.0 : s.Real(0.1, 1);
    const TBrushDrawParam param = DrawParam(s);
    const TSetBrushMode mode = [&](const TStrokePoint&) {
        s.renderer.kind = kind;
        return true;
    };
    EditBrushStraight(s.c, s.renderer, s.stroke, param, mode, s.X(), s.Y(), s.X(), s.Y());
}

inline void SelectShape(CSoak& s)
{
    s.c.options.selectAntialias = s.Chance(50);
    s.c.options.selectRounding = s.Chance(20);
    const uint8_t mode = static_cast<uint8_t>(s.Int(kCombineReplace, kCombineSubtract));
    const double x = s.X(), y = s.Y(), w = s.Real(-150, 150), h = s.Real(-150, 150);
    switch (s.Int(0, 2)) {
    case 0: EditSelectRect(s.c, x, y, w, h, std::abs(w), std::abs(h), mode); break;
    case 1: EditSelectEllipse(s.c, x, y, w, h, std::abs(w), std::abs(h), mode); break;
    default: {
        CShape points;
        for (int i = s.Int(3, 6); i > 0; --i) points.points.push_back({s.X(), s.Y()});
        EditSelectPolygon(s.c, points, mode);
        break;
    }
    }
}

inline void SelectWhole(CSoak& s)
{
    switch (s.Int(0, 3)) {
    case 0: EditSelectClear(s.c); break;
    case 1: EditSelectAll(s.c); break;
    case 2: EditSelectInverse(s.c); break;
    default: EditSelectMove(s.c, s.Int(-60, 60), s.Int(-60, 60)); break;
    }
}

inline void FillOrClear(CSoak& s)
{
    switch (s.Int(0, 2)) {
    case 0: EditFillSelected(s.c, s.Colour()); break;
    case 1: EditFillBorder(s.c, s.Colour(), s.Int(0, 2), s.Int(1, 12), nullptr); break;
    default: EditClearSelected(s.c); break;
    }
}

inline void Bucket(CSoak& s)
{
    TBucketOptions options;
    options.reference = s.Chance(50) ? kReferMerged : kReferActiveLayer;
    options.threshold = s.Int(1, 255);
    EditFillBucket(s.c, s.Int(0, s.c.document.width - 1), s.Int(0, s.c.document.height - 1), s.Colour(), options,
                   nullptr);
}

inline void Gradient(CSoak& s)
{
    TGradientParam tool;
    tool.shape = static_cast<uint8_t>(s.Int(kGradientLinear, kGradientCircle2));
    tool.wrap = static_cast<uint8_t>(s.Int(kGradientClamp, kGradientMirror));
    tool.colours = static_cast<uint8_t>(s.Int(kGradientForeToBack, kGradientForeOnly));
    tool.foreground = s.Colour();
    tool.background = s.Colour();
    EditGradation(s.c, static_cast<int32_t>(s.X()), static_cast<int32_t>(s.Y()), static_cast<int32_t>(s.X()),
                  static_cast<int32_t>(s.Y()), tool, nullptr);
}

inline void Texture(CSoak& s)
{
    TTexturePasteParam param;
    param.density = s.Int(1, 255);
    param.zoom = s.Int(1, 3);
    param.angle = s.Chance(50) ? 0 : s.Real(-3, 3);
    param.offsetX = s.Int(0, 7);
    param.keepAlpha = s.Chance(30) ? 1 : 0;
    EXPECT_NE(EditFillTexture(s.c, s.texture, param), TTextureFillResult::kNoMemory);
}

// Shapes fill raster layers and become objects on vector layers.
inline void ShapeFill(CSoak& s)
{
    const double x = s.X(), y = s.Y(), w = s.Real(-120, 120), h = s.Real(-120, 120);
    const uint8_t opacity = static_cast<uint8_t>(s.Int(40, 255));
    TPointList points;
    for (int i = s.Int(3, 5); i > 0; --i) points.push_back({s.X(), s.Y()});
    s.c.fillOptions.fillAntialias = s.Chance(50);
    s.c.fillOptions.lineWidth = s.Int(1, 9);
    switch (s.Int(0, 4)) {
    case 0: EditFillRect(s.c, x, y, w, h, std::abs(w), std::abs(h), s.Colour(), opacity); break;
    case 1: EditFillEllipse(s.c, x, y, w, h, std::abs(w), std::abs(h), s.Colour(), opacity); break;
    case 2: EditFillPolygon(s.c, points, s.Colour(), opacity); break;
    case 3: EditFillLine(s.c, points, s.Colour(), opacity); break;
    default: EditFillFrame(s.c, points, s.Colour(), opacity); break;
    }
}

// A text object of one line on the active vector layer (memory running out
// from the command on, in the runs out of memory); false when memory for
// its text ran out.
inline bool AddText(CSoak& s, const char* line, int size, bool antialias, int x, int y)
{
    auto text = std::make_unique<CMangaVector>();
    text->MakeText("t");
    text->balloon.faceName = "ＭＳ ゴシック";
    text->balloon.pixelUnit = 1;
    text->balloon.size = size;
    text->balloon.lines = {line};
    text->prop.antialias = antialias;
    const auto fail = s.RunOutFromHere();
    const bool rendered = AddTextObject(s.c.document, s.c.undo, std::move(text), x, y) != kObjectNoMemory;
    s.RanOut(!rendered);
    return rendered;
}

inline void TextObject(CSoak& s)
{
    const int size = s.Int(8, 30);
    const char* line = s.Chance(50) ? "あい" : "ab";
    const bool antialias = s.Chance(50);
    const int x = s.Int(0, s.c.document.width), y = s.Int(0, s.c.document.height);
    EXPECT_TRUE(AddText(s, line, size, antialias, x, y));
}

// What the rotate tool does: the selected objects turn while it drags, and
// the turn is recorded when it lets go.
inline void RotateObjects(CSoak& s, double angle, double cx, double cy)
{
    CMangaLayer* layer = GetActiveVectorLayer(s.c.document);
    // The tool starts only on a layer that can be edited.
    if (!layer || !IsLayerEditable(*layer) || layer->objects.GetCurrentIndex() < 0) return;
    std::vector<TObjectCopy> before;
    {
        const auto fail = s.RunOutFromHere();
        if (!BeginRotateLayer(s.c, before)) return;
    }
    layer->RotateSelected(angle, cx, cy);
    EditRotateLayer(s.c, std::move(before), angle, cx, cy, nullptr);
}

inline void ObjectEdit(CSoak& s)
{
    CMangaEngine& d = s.c.document;
    if (s.Chance(30)) SelectAllObjects(d);
    switch (s.Int(0, 5)) {
    case 0: DuplicateCurrentObject(d, s.c.undo); break;
    case 1: DeleteSelectedObjects(d, s.c.undo); break;
    case 2: ScaleSelectedObjects(d, s.c.undo, s.Real(0.3, 2), s.Real(0.3, 2), s.Chance(50)); break;
    case 3: RotateObjects(s, s.Real(-3, 3), s.X(), s.Y()); break;
    case 4: {
        CImage32 picture(s.Int(1, 40), s.Int(1, 40));
        picture.Fill(s.Colour());
        if (GetActiveVectorLayer(d)) AddImageObject(d, s.c.undo, picture, "picture");
        break;
    }
    default: {
        const CMangaVector* current = nullptr;
        if (const CMangaLayer* l = GetActiveVectorLayer(d)) current = l->objects.Get(l->objects.GetCurrentIndex());
        if (current) ConvertCurrentObject(d, s.c.undo, ConversionTarget(current->prop.kind), s.Int(1, 10));
        break;
    }
    }
}

inline void LayerStack(CSoak& s)
{
    CMangaEngine& d = s.c.document;
    static constexpr uint8_t kKinds[] = {kLayer1, kLayer8, kLayer32, kLayerVector};
    switch (s.Int(0, 4)) {
    case 0: AddLayer(d, s.c.undo, kKinds[s.Int(0, 3)]); break;
    case 1: CopyActiveLayer(d, s.c.undo); break;
    case 2: DeleteActiveLayer(d, s.c.undo); break;
    case 3: MergeActiveLayerDown(d, s.c.undo); break;
    default: ConvertActiveLayer(d, s.c.undo, kKinds[s.Int(0, 2)], nullptr); break;
    }
}

inline void LayerTurn(CSoak& s)
{
    if (s.Chance(50)) SelectAllObjects(s.c.document);
    switch (s.Int(0, 2)) {
    case 0: EditLayerMirror(s.c); break;
    case 1: EditLayerUpsideDown(s.c); break;
    default: RotateActiveLayer(s.c.document, s.c.undo, s.Real(-3.2, 3.2), s.Chance(50), nullptr); break;
    }
}

inline void LayerMove(CSoak& s)
{
    if (CMangaLayer* layer = s.Active()) layer->SetMoveOffset(s.Real(-150, 150), s.Real(-150, 150));
    EditMoveLayer(s.c, nullptr);
}

inline void CanvasResize(CSoak& s)
{
    ResizeDocument(s.c.document, s.c.undo, s.Int(96, 320), s.Int(96, 256), s.Int(0, 8), nullptr);
}

inline void CanvasTurn(CSoak& s)
{
    TurnDocument(s.c.document, s.c.undo, s.Int(0, kTurnCommandCount - 1), nullptr);
}

inline void SwitchLayer(CSoak& s)
{
    s.c.document.SetActiveLayer(s.Int(0, s.c.document.layers.count - 1));
}

// What a layer window does to the properties: one step, then the change.
inline void LayerProperty(CSoak& s)
{
    CMangaLayer* layer = s.Active();
    if (!layer) return;
    s.c.undo.PushLayerProp(s.ActiveIndex(), layer->prop, "Layer Property");
    layer->prop.visible = s.Chance(80);
    layer->prop.mode = static_cast<uint8_t>(s.Int(0, 3));
    layer->prop.alpha = static_cast<uint8_t>(s.Int(0, 255));
}

inline void LiftedSelection(CSoak& s)
{
    CMangaLayer* layer = s.Active();
    if (!layer || layer->kind == kLayerVector || !IsLayerEditable(*layer)) return;
    CSoakFloating floating;
    floating.Lift(*layer, s.LiftRect());
    floating.dx = s.Real(-60, 60);
    floating.dy = s.Real(-60, 60);
    if (s.Chance(50)) {
        floating.move = s.Chance(70);
        EditMoveSelected(s.c, floating);
    } else {
        floating.angle = s.Chance(30) ? 0 : s.Real(-3, 3);
        floating.kx = s.Real(0.5, 1.5);
        floating.ky = s.Real(0.5, 1.5);
        EditLayerTransform(s.c, floating, s.Chance(50));
    }
}

// The active layer remade: a vector layer drawn into a new one, a 32-bit
// layer laid over white or turned into line art, a layer stretched.
inline void LayerRemake(CSoak& s)
{
    CMangaEngine& d = s.c.document;
    TLayerResult result = TLayerResult::kUnchanged;
    switch (s.Int(0, 3)) {
    case 0: result = RasterizeActiveLayer(d, s.c.undo); break;
    case 1: result = MakeActiveLayerOpaque(d, s.c.undo, nullptr); break;
    case 2: result = ActiveLayerToLine(d, s.c.undo, s.Colour(), nullptr); break;
    default: result = ResizeActiveLayer(d, s.c.undo, s.Int(40, 300), s.Int(40, 300), nullptr); break;
    }
    s.RanOut(result == TLayerResult::kNoMemory);
}

// The selection's edge moved or blurred, or made its bounding rectangle.
inline void SelectEdge(CSoak& s)
{
    const int32_t radius = s.Int(1, 6);
    switch (s.Int(0, 3)) {
    case 0: EditSelectExtend(s.c, radius, nullptr); break;
    case 1: EditSelectShrink(s.c, radius, nullptr); break;
    case 2: EditSelectGauss(s.c, radius, nullptr); break;
    default: EditSelectToRect(s.c, nullptr); break;
    }
}

// The magic wand on the composite or the active layer, and the colour range
// picked at a point or two (Ctrl unpicking) and made the selection.
inline void SelectByColour(CSoak& s)
{
    const int32_t x = static_cast<int32_t>(s.X()), y = static_cast<int32_t>(s.Y());
    if (s.Chance(60)) {
        s.c.options.wandReference = s.Int(0, 1);
        s.c.options.wandThreshold = s.Int(1, 255);
        EditSelectAuto(s.c, x, y, static_cast<uint8_t>(s.Int(kCombineReplace, kCombineSubtract)), nullptr);
        return;
    }
    s.c.options.colorRangeTolerance = s.Int(1, 255);
    PickColorRange(s.c, x, y, nullptr);
    if (s.Chance(40)) {
        s.c.noKeyDown = false;
        s.c.controlDown = s.Chance(50);
        PickColorRange(s.c, static_cast<int32_t>(s.X()), static_cast<int32_t>(s.Y()), nullptr);
        s.c.noKeyDown = true;
        s.c.controlDown = false;
    }
    EditSelectRange(s.c);
}

// The inked area of a 1-bit or 8-bit layer grown or shrunk.
inline void LayerArea(CSoak& s)
{
    const int32_t radius = s.Int(1, 4);
    const TAreaResult result =
        s.Chance(50) ? EditLayerExtend(s.c, radius, nullptr) : EditLayerShrink(s.c, radius, nullptr);
    s.RanOut(result == TAreaResult::kNoMemory);
}

// The raster clipboard: copies, a cut and pastes.
inline void RasterClipboard(CSoak& s)
{
    switch (s.Int(0, 3)) {
    case 0: EditCopy(s.c); break;
    case 1: EditCopyCombined(s.c); break;
    case 2: EditCut(s.c); break;
    default: EditPaste(s.c); break;
    }
}

// The canvas cropped to the selection, resampled, or given a resolution.
inline void CanvasSize(CSoak& s)
{
    CMangaEngine& d = s.c.document;
    switch (s.Int(0, 2)) {
    case 0: EditTrimToSelection(s.c, nullptr); break;
    case 1: {
        const TCanvasChange result =
            ResampleDocument(d, s.c.undo, s.Int(96, 320), s.Int(96, 256), s.Int(72, 300), nullptr);
        s.RanOut(result == TCanvasChange::kNoMemory);
        break;
    }
    default: ChangeResolution(d, s.c.undo, s.Int(72, 300)); break;
    }
}

// A layer moved in the list, or its settings or halftone screen changed
// through a dialog, which may have shown its halftone live before.
inline void LayerSettings(CSoak& s)
{
    CMangaEngine& d = s.c.document;
    if (s.Chance(30)) {
        // The layer list activates the layer pressed, then moves it.
        const int from = s.Int(0, d.layers.count - 1);
        ActivateLayer(d, from);
        MoveLayer(d, &s.c.undo, from, s.Int(0, d.layers.count - 1));
        return;
    }
    CMangaLayer* layer = s.Active();
    if (!layer) return;
    const TMangaLayerProp before = layer->prop;
    TMangaLayerProp after = before;
    switch (s.Int(0, 3)) {
    case 0:
        after.color = s.Colour();
        after.name = s.Chance(50) ? "レイヤー" : "ink";
        break;
    case 1: after.locked = s.Chance(10); break;
    case 2: after.aa = static_cast<uint8_t>(s.Int(0, 2)); break;
    default:
        after.halftoneType = static_cast<uint8_t>(s.Int(kHalftoneNone, kHalftoneCircle));
        after.halftoneLine = s.Int(20, 80);
        if (s.Chance(50)) layer->SetHalftone(s.Int(kHalftoneNone, kHalftoneCircle), s.Int(20, 80));
        break;
    }
    CommitLayerProperties(d, &s.c.undo, s.ActiveIndex(), before, after,
                          s.Chance(50) ? "Layer Property" : "Layer Halftone");
}

// The property dialog of an object's kind, as the object window opens it:
// text is set anew and rendered, an image or a page guide changes whole, a
// shape's properties change live and the step holds them as they were.
inline void ObjectPropertyDialog(CSoak& s, int layerIndex, int index)
{
    CMangaEngine& d = s.c.document;
    CMangaVector& object = *d.GetLayer(layerIndex)->objects.Get(index);
    const uint32_t colour = s.Colour();
    const uint8_t alpha = static_cast<uint8_t>(s.Int(0, 255));
    const double factor = s.Real(0.5, 2);
    switch (object.prop.kind) {
    case kVectorText: {
        const bool several = s.Chance(30);
        const char* line = s.Chance(50) ? "かきく" : "xy";
        const double size = s.Int(8, 30);
        const bool vertical = s.Chance(30);
        const TObjectResult result =
            ReviseTextObjects(d, s.c.undo, layerIndex, index, several, "Vector Property", [&](CMangaVector& o) {
                if (!several) o.balloon.lines = {line};
                o.balloon.size = size;
                o.balloon.vertical = vertical;
                o.prop.antialias = !o.prop.antialias;
                o.prop.color = colour;
            });
        s.RanOut(result == kObjectNoMemory);
        break;
    }
    case kVectorImage:
    case kVectorComicGuide: {
        const int32_t dpi = s.Int(72, 600);
        EditVectorObject(d, &s.c.undo, layerIndex, index, "Vector Property", [&](CMangaVector& o) {
            o.prop.name = "img";
            o.prop.alpha = alpha;
            o.prop.color = colour;
            o.prop.zoomx = factor;
            o.prop.dpi = dpi;
            o.prop.comic.cutSize = factor;
        });
        break;
    }
    default: {
        const TMangaVectorProp before = object.prop;
        object.prop.color = colour;  // shown live
        const int32_t width = s.Int(1, 12);
        EditVectorObjectProp(d, &s.c.undo, layerIndex, index, before, "Vector Property", [&](CMangaVector& o) {
            o.prop.name = "名前";
            o.prop.color = colour;
            o.prop.alpha = alpha;
            if (o.prop.HasLineWidth()) o.prop.lineWidth = width;
            if (o.prop.CanRound()) o.prop.round = !o.prop.round;
            o.UpdateThumbnail();
        });
        break;
    }
    }
}

// What the object window and its dialogs do to existing objects: order,
// properties, a dragged point, and the fill entries.
inline void ObjectSettings(CSoak& s)
{
    CMangaEngine& d = s.c.document;
    int layerIndex = -1;
    CMangaLayer* layer = GetActiveVectorLayer(d, &layerIndex);
    if (!layer || layer->objects.count == 0) return;
    const int count = layer->objects.count;
    const int index = s.Int(0, count - 1);
    CMangaVector& object = *layer->objects.Get(index);
    switch (s.Int(0, 4)) {
    case 0: MoveObject(d, &s.c.undo, index, s.Int(0, count - 1)); break;
    case 1: ObjectPropertyDialog(s, layerIndex, index); break;
    case 2:
        // A dragged vertex or box.
        BeginVectorObjectDrag(d, &s.c.undo, layerIndex, index, "Vector (Edit)");
        object.Move(s.Int(-20, 20), s.Int(-20, 20));
        if (!object.vertices.empty()) object.vertices[0] = {s.X(), s.Y()};
        break;
    case 3: {
        // A gradient point dragged.
        layer->objects.SelectOnly(index);
        if (object.filler.entries.count == 0) break;
        BeginFillPointDrag(d, &s.c.undo, layerIndex, index, "Vector (Filler)");
        object.filler.entries.Get(0)->gradient.p0 = {s.X(), s.Y()};
        break;
    }
    default: {
        layer->objects.SelectOnly(index);
        const int fills = object.filler.entries.count;
        if (fills == 0) break;
        TFillerGradient chosen;
        chosen.shape = static_cast<uint8_t>(s.Int(0, 2));
        chosen.wrap = static_cast<uint8_t>(s.Int(0, 2));
        chosen.source = static_cast<uint8_t>(s.Int(0, 1));
        switch (s.Int(0, 2)) {
        case 0: MoveFill(d, &s.c.undo, s.Int(0, fills - 1), s.Int(0, fills - 1)); break;
        case 1: ReshapeFillGradient(d, &s.c.undo, s.Int(0, fills - 1), chosen); break;
        default: DeleteCurrentFill(d, &s.c.undo); break;
        }
        break;
    }
    }
}

// The object clipboard within the document: copies and cuts of the
// selected objects pasted on the active vector layer.
inline void ObjectClipboard(CSoak& s)
{
    const TClipDocuments open = {{1, &s.c.document, &s.c.undo}};
    // Copy and cut are offered on a layer that holds objects.
    const CMangaLayer* layer = GetActiveVectorLayer(s.c.document);
    if (s.Chance(50) && layer && layer->objects.count > 0) {
        if (s.Chance(30)) SelectAllObjects(s.c.document);
        PutVectorsOnClipboard(s.Chance(50) ? CLIP_VECTOR_COPY : CLIP_VECTOR_CUT, open.front(), open);
    }
    if (s.Chance(70)) s.RanOut(PasteVectors(open.front(), open) == kPasteNoMemory);
}

// The edits of the commands.
inline const std::vector<TEditKind>& BaseEditKinds()
{
    static const std::vector<TEditKind> kinds = {
        {"stroke", 30, Stroke},
        {"select shape", 12, SelectShape},
        {"select whole", 4, SelectWhole},
        {"fill or clear", 6, FillOrClear},
        {"bucket", 3, Bucket},
        {"gradient", 4, Gradient},
        {"texture", 3, Texture},
        {"shape fill", 6, ShapeFill},
        {"text object", 2, TextObject},
        {"object edit", 4, ObjectEdit},
        {"layer stack", 8, LayerStack},
        {"layer turn", 4, LayerTurn},
        {"layer move", 5, LayerMove},
        {"canvas resize", 2, CanvasResize},
        {"canvas turn", 2, CanvasTurn},
        {"switch layer", 6, SwitchLayer},
        {"layer property", 2, LayerProperty},
        {"lifted selection", 5, LiftedSelection},
        {"layer remake", 1, LayerRemake},
        {"select edge", 2, SelectEdge},
        {"select by colour", 2, SelectByColour},
        {"layer area", 1, LayerArea},
        {"raster clipboard", 2, RasterClipboard},
        {"canvas size", 1, CanvasSize},
        {"layer settings", 2, LayerSettings},
        {"object settings", 4, ObjectSettings},
        {"object clipboard", 2, ObjectClipboard},
    };
    return kinds;
}

// The kinds of `table` a run draws from: all, or those named in
// KELPAD_SOAK_KINDS (comma-separated), to narrow a failure down by hand.
inline std::vector<TEditKind> ChosenKinds(const std::vector<TEditKind>& table)
{
    const char* only = std::getenv("KELPAD_SOAK_KINDS");
    std::vector<TEditKind> kinds;
    for (const TEditKind& k : table)
        if (!only || ("," + std::string(only) + ",").find("," + std::string(k.name) + ",") != std::string::npos)
            kinds.push_back(k);
    return kinds;
}

inline const TEditKind& PickEdit(CSoak& s, const std::vector<TEditKind>& kinds)
{
    int total = 0;
    for (const TEditKind& k : kinds) total += k.weight;
    int pick = s.Int(0, total - 1);
    for (const TEditKind& k : kinds) {
        if (pick < k.weight) return k;
        pick -= k.weight;
    }
    return kinds[0];
}

// Resident memory of this process in megabytes; 0 where unknown.
inline long ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// Runs a seed for a number of steps with edits drawn from `kinds`, on a
// history with the memory budget `budget`; empty, or what went wrong where.
// With `progress` (runs by hand) it prints every kProgressEvery steps how
// far it is, how fast and how much memory it holds.
inline std::string RunSoak(uint32_t seed, int steps, bool progress, std::set<std::string>& reached,
                           const std::vector<TEditKind>& kinds, int64_t budget = CMangaUndo::kDefaultBudget)
{
    CSoak s(seed);
    s.c.undo.budget = budget;
    struct TKeep {
        CSoak& s;
        std::set<std::string>& reached;
        ~TKeep() { reached.insert(s.reached.begin(), s.reached.end()); }
    } keep{s, reached};
    const auto start = std::chrono::steady_clock::now();
    for (int step = 1; step <= steps && s.failure.empty(); ++step) {
        const int roll = s.Int(0, 99);
        if (roll < 18)
            s.Move(kDirectionUndo);
        else if (roll < 30)
            s.Move(kDirectionRedo);
        else
            s.Edit(PickEdit(s, kinds));
        if (step % kRoundTripEvery == 0) s.RoundTrip();
        if (!s.failure.empty())
            return "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " + s.failure;
        if (progress && (step % kProgressEvery == 0 || step == steps)) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("soak seed %u: step %d of %d, %.0f steps/s, %ld MB resident\n", seed, step, steps,
                        step / std::max(seconds, 1e-9), ResidentMegabytes());
            std::fflush(stdout);
        }
    }
    // A small budget that never let go of a step has tested nothing.
    if (budget < CMangaUndo::kDefaultBudget && s.budgetDropped == 0)
        return "seed " + std::to_string(seed) + ": the budget never let go of a step";
    return std::string();
}

inline int EnvInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The suite's soak: each seed for `steps` steps with edits drawn from
// `table`, then every step of `mustReach` (by label and the kind of the
// layer it was made on, 0: 1-bit, 1: 8-bit, 2: 32-bit, 3: vector) reached,
// so that a change to the table or the weights cannot quietly drop a kind
// of edit; each on a history with the memory budget `budget`.
// KELPAD_SOAK_SEED runs that one seed instead, KELPAD_SOAK_STEPS sets the
// steps; either, or KELPAD_SOAK_KINDS, skips the reach check.
inline void SoakSeeds(const std::vector<TEditKind>& table, const std::vector<uint32_t>& seeds, int steps,
                      const std::vector<const char*>& mustReach, int64_t budget = CMangaUndo::kDefaultBudget)
{
    const int chosenSteps = EnvInt("KELPAD_SOAK_STEPS", steps);
    const std::vector<TEditKind> kinds = ChosenKinds(table);
    std::set<std::string> reached;
    if (std::getenv("KELPAD_SOAK_SEED")) {
        const std::string failure =
            RunSoak(static_cast<uint32_t>(EnvInt("KELPAD_SOAK_SEED", 1)), chosenSteps, true, reached, kinds, budget);
        EXPECT_TRUE(failure.empty()) << failure;
        return;
    }
    for (uint32_t seed : seeds) {
        const std::string failure = RunSoak(seed, chosenSteps, false, reached, kinds, budget);
        EXPECT_TRUE(failure.empty()) << failure;
    }
    if (chosenSteps != steps || std::getenv("KELPAD_SOAK_KINDS")) return;
    std::string all;
    for (const std::string& step : reached) all += step + "; ";
    for (const char* step : mustReach) EXPECT_EQ(reached.count(step), 1u) << step << " was not reached, only " << all;
}

// Sequences the soak found, each run through the same checks: every edit
// one step, every undo and redo back to its state, and a round trip.
inline std::string RunSequence(const std::vector<void (*)(CSoak&)>& edits)
{
    CSoak s(1);
    for (auto* edit : edits) s.Edit(TEditKind{"scripted", 1, edit});
    s.RoundTrip();
    while (s.failure.empty() && s.Move(kDirectionUndo)) {}
    return s.failure;
}

// A straight line of the renderer kind, 9 pixels wide, from the command on
// with memory running out in the runs out of memory.
inline void Line(CSoak& s, int8_t kind, double x1, double y1, double x2, double y2)
{
    s.brush.SetSizeAndPressure(9, 1, 0, 0.5);
    TBrushDrawParam param;
    param.size = s.brush.GetWidth(1.0);
    param.color = 0xFF2040C0u;
    const TSetBrushMode mode = [&](const TStrokePoint&) {
        s.renderer.kind = kind;
        return true;
    };
    const auto fail = s.RunOutFromHere();
    EditBrushStraight(s.c, s.renderer, s.stroke, param, mode, x1, y1, x2, y2);
}

// Every count of allocations an edit, undo or redo is granted, from none up
// until a whole pass needs no more: each one runs out at every allocation
// in turn, and `pass` is told whether one ran out.
template <class TPass>
void RunOutAtEveryAllocation(TPass pass)
{
    constexpr int kMostAllocations = 20000;
    for (int allowed = 0; allowed < kMostAllocations; allowed += 1 + allowed / 8) {
        SCOPED_TRACE("allocations granted: " + std::to_string(allowed));
        bool ranOut = false;
        pass(allowed, ranOut);
        if (::testing::Test::HasFatalFailure() || !ranOut) return;
    }
    FAIL() << "memory kept running out";
}

// One undo or redo with `allowed` allocations granted: either it is done
// and gives the state the history says, or it changes nothing, keeps the
// history where it was and tells so. True when memory ran out.
inline bool MoveWithFailures(CSoak& s, int direction, int allowed)
{
    const int shown = GetLastMessageBox().shownCount;
    const TStateHash before = HashDocument(s.c.document);
    const size_t held = s.HeldApplied();
    const TUndoData* record = direction == kDirectionUndo ? s.c.undo.GetUndoRecord() : s.c.undo.GetRedoRecord();
    const std::string step = (direction == kDirectionUndo ? "undo of " : "redo of ") + record->label;
    {
        CFailingAllocation fail(allowed);
        s.c.undo.Execute(direction, s.c.document);
    }
    if (GetLastMessageBox().shownCount == shown) {
        s.applied = direction == kDirectionUndo ? s.applied - 1 : s.applied + 1;
        const TStateHash now = HashDocument(s.c.document);
        EXPECT_TRUE(now == s.states[s.applied]) << step << ": " << now.Difference(s.states[s.applied]);
        return false;
    }
    EXPECT_EQ(GetLastMessageBox().text, "Not enough memory");
    EXPECT_EQ(s.HeldApplied(), held);
    EXPECT_TRUE(HashDocument(s.c.document) == before)
        << allowed << ": " << HashDocument(s.c.document).Difference(before);
    return true;
}

// Edits in a fixed order, each one step on the history the earlier ones
// made, for the runs out of memory: each runs out from where its command
// starts (RunOutFromHere), and draws no random numbers.
using TScriptedEdits = std::vector<void (*)(CSoak&)>;

// Each of the edits with every count of allocations granted: told that
// memory ran out, it has changed nothing and is then done with memory; done
// without memory for its step, the history lets go of every step and says
// so; either way it reaches the state it reaches with memory, and its step
// (when kept) undoes and redoes.
inline void EditsRunningOutOfMemory(const TScriptedEdits& edits)
{
    // With memory, the state each edit reaches.
    CSoak reference(1);
    std::vector<TStateHash> reached;
    for (auto* edit : edits) {
        reference.Edit(TEditKind{"scripted", 1, edit});
        reached.push_back(HashDocument(reference.c.document));
    }
    ASSERT_TRUE(reference.failure.empty()) << reference.failure;
    RunOutAtEveryAllocation([&](int allowed, bool& ranOut) {
        CSoak s(1);
        for (size_t i = 0; i < edits.size(); ++i) {
            SCOPED_TRACE("edit " + std::to_string(i));
            const CSoak::TBefore before = s.Before();
            s.allowed = allowed;
            edits[i](s);
            s.allowed = -1;
            if (s.ToldNoMemory(before)) {
                // Told, with nothing changed: then it is done with memory.
                ranOut = true;
                s.ExpectUnchangedAfterNoMemory(before);
                s.Edit(TEditKind{"scripted", 1, edits[i]});
            } else if (GetLastMessageBox().shownCount != before.shown && !s.c.undo.CanUndo()) {
                // Done, but without memory to keep its step: the history
                // lets go of every step, and says so.
                ranOut = true;
                s.LetGoOfHistory();
            } else {
                s.Check("edit " + std::to_string(i), before);
            }
            ASSERT_TRUE(s.failure.empty()) << s.failure;
            // Done, it is done whole, as with memory, and its step (when
            // kept) undoes and redoes.
            const TStateHash now = HashDocument(s.c.document);
            ASSERT_TRUE(now == reached[i]) << now.Difference(reached[i]);
            if (s.c.undo.CanUndo()) {
                ASSERT_TRUE(s.Move(kDirectionUndo)) << s.failure;
                ASSERT_TRUE(s.Move(kDirectionRedo)) << s.failure;
            }
        }
    });
}

// The history of the edits undone step by step, then redone, with every
// count of allocations granted: each undo and redo is done or changes
// nothing and tells so (MoveWithFailures), and then goes with memory.
inline void UndoAndRedoRunningOutOfMemory(const TScriptedEdits& edits)
{
    RunOutAtEveryAllocation([&](int allowed, bool& ranOut) {
        CSoak s(1);
        for (auto* edit : edits) s.Edit(TEditKind{"scripted", 1, edit});
        ASSERT_TRUE(s.failure.empty()) << s.failure;
        for (int direction : {kDirectionUndo, kDirectionRedo}) {
            while (direction == kDirectionUndo ? s.c.undo.CanUndo() : s.c.undo.CanRedo()) {
                if (!MoveWithFailures(s, direction, allowed)) continue;
                ranOut = true;
                ASSERT_TRUE(s.Move(direction)) << s.failure;  // and with memory it goes
            }
        }
    });
}

}  // namespace soak
}  // namespace vorn
