// The undo soak (commands/undo_soak.h) one floor up: random gestures of
// every tool through the input controller, as a person makes them with the
// mouse and the pen, on layers of every depth in views zoomed, turned and
// mirrored, with undo and redo mixed in. Each gesture must record one step
// or, changing nothing, none; each undo and redo must give back the state
// the history says, hashed as the soak hashes it. By hand,
//   KELPAD_SOAK_SEED=7 KELPAD_SOAK_STEPS=20000 test_view --gtest_filter='GestureSoak.*'
// runs one seed for as many steps; a failure names its seed and step. With
// pictures checked (KELPAD_SOAK_PICTURES=1 by hand), the view also takes
// each refresh the document window would give it, and after every gesture
// the picture it shows must be a full redraw's, pixel for pixel.
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commands/undo_soak.h"
#include "controller_fixture.h"
#include "document/refresh_flags.h"
#include "support/lsan_fontconfig.h"

namespace vorn {
namespace {

using namespace soak;

constexpr int kViewWidth = 240, kViewHeight = 180;

class CGestureSoak : public CHistoryWalk<CGestureSoak> {
public:
    TControllerRig rig{kViewWidth, kViewHeight, kLayer32};
    std::mt19937 rng;
    const bool pictures;  // the shown picture checked against a full redraw

    CMangaUndo& Undo() { return rig.undo; }
    const CMangaUndo& Undo() const { return rig.undo; }
    CMangaEngine& Document() { return rig.doc; }
    void AfterStep()
    {
        rig.view.UpdateViewport(true, false, -1);
        Refresh();  // the undo command's tail
    }

    CGestureSoak(uint32_t seed, bool checkPictures) : rng(seed), pictures(checkPictures)
    {
        SeedRandom15(seed);
        SetClipboardBackend(std::make_shared<CProcessClipboard>());
        rig.doc.dpi = 150;  // a small halftone cell keeps screens quick
        rig.control.brush.size = rig.control.brush.R = 8;
        rig.control.eraser.size = rig.control.eraser.R = 14;
        rig.control.stamp.size = rig.control.stamp.R = 12;
        states.push_back(HashDocument(rig.doc));
        // A layer of every kind to begin with, the vector layer on top.
        for (uint8_t kind : {kLayer8, kLayer1, kLayerVector})
            Gesture("add layer", [&] {
                AddLayer(rig.doc, rig.undo, kind);
                Refresh();
            });
    }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    uint32_t Colour() { return 0xFF000000u | static_cast<uint32_t>(Int(0, 0xFFFFFF)); }
    // A window point, now and then just outside the window.
    std::pair<double, double> Point() { return {Real(-8, kViewWidth + 8), Real(-8, kViewHeight + 8)}; }
    CMangaLayer* Active() { return rig.doc.GetActiveLayer(); }

    // Runs a gesture and checks it: one step, or none and the document as
    // it was. A gesture that only looks, picks or collects points
    // (`records` false) must record none.
    template <class TRun>
    void Gesture(const std::string& name, TRun run, bool records = true)
    {
        Note(name);
        const int shown = GetLastMessageBox().shownCount;
        const uint64_t before = TopStep();
        const CMangaLayer* layer = Active();
        const std::string on = layer ? " on " + std::to_string(layer->kind) : "";
        run();
        if (GetLastMessageBox().shownCount != shown) Fail(name + " told: " + GetLastMessageBox().text);
        if (failure.empty()) Keep(name, before, on, records);
        if (failure.empty()) CheckPicture(name + on);
    }

    // The full redraw the document window gives its view, where a window
    // or a command asks for one; only when pictures are checked.
    void Refresh()
    {
        if (pictures) rig.view.Render(nullptr, true, false, false);
    }
    // What the document window does with a handler's refresh mask for its
    // own view: lays it out again, redraws it whole.
    void Apply(uint32_t mask)
    {
        if (pictures && (mask & UPDATE_VIEW_RESIZE)) rig.view.ResizeViewport(kViewWidth, kViewHeight);
        if (mask & (UPDATE_VIEW | UPDATE_VIEW_RESIZE)) Refresh();
    }
    // The picture the view shows must be the one a full redraw of the same
    // view gives, pixel for pixel; the rulers' strips aside, whose pointer
    // marks follow the pointer between redraws.
    void CheckPicture(const std::string& name)
    {
        if (!pictures) return;
        CMangaView& v = rig.view;
        const CImage32 shown(v.DisplayImage());
        Refresh();
        const CImage32& full = v.DisplayImage();
        const int edge = rig.system.showRulers ? CMangaView::kRulerSize : 0;
        int stale = 0, firstX = -1, firstY = -1;
        for (int y = edge; y < full.height; ++y)
            for (int x = edge; x < full.width; ++x) {
                if (shown.GetPixel(x, y) == full.GetPixel(x, y)) continue;
                if (stale++ == 0) firstX = x, firstY = y;
            }
        if (stale == 0) return;
        char view[160];
        std::snprintf(view, sizeof view, " at zoom %g, angle %g, flip %g, scroll %g,%g", v.info.zoom, v.info.angle,
                      v.info.flipX, v.info.scrollX, v.info.scrollY);
        Fail(name + " left " + std::to_string(stale) + " pixels unlike a full redraw, the first at " +
             std::to_string(firstX) + "," + std::to_string(firstY) + view);
    }

    // The keys a gesture is made with: none mostly, else a modifier or a
    // held-key tool. Pressed before the gesture, released after it.
    std::vector<int> Keys()
    {
        static const std::vector<std::vector<int>> kCombos = {
            {kVkShift}, {kVkControl},         {kVkShift, kVkControl}, {kVkMenu}, {kVkControl, kVkMenu}, {'Z'}, {'A'},
            {kVkSpace}, {kVkSpace, kVkShift}, {kVkSpace, kVkControl}};
        if (Chance(75)) return {};
        return kCombos[Int(0, static_cast<int>(kCombos.size()) - 1)];
    }
    void Hold(const std::vector<int>& keys)
    {
        for (int k : keys) Apply(rig.Press(k));
    }
    void Let(const std::vector<int>& keys)
    {
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) Apply(rig.Release(*k));
    }

    // A press, moves through `points` and a release, 30 ms apart. Now and
    // then (unless `steadyKeys`) a key goes down during the drag, as
    // people's hands do, and up again before or after the release.
    void Drag(const std::vector<std::pair<double, double>>& points, int button, bool steadyKeys = false)
    {
        CMangaEvent& e = rig.event;
        const int n = static_cast<int>(points.size());
        const bool midKey = n > 1 && Chance(8) && !steadyKeys;
        const std::vector<int> keys = midKey ? Keys() : std::vector<int>{};
        const int down = midKey ? Int(1, n - 1) : -1, up = midKey ? Int(down, n) : -1;
        // The wheel zooms and the edge of the window scrolls the view while
        // the button is held.
        const int viewMoves = n > 1 && Chance(8) ? Int(1, n - 1) : -1;
        Apply(e.MouseMove(nullptr, button, points[0].first, points[0].second));
        Apply(e.MouseDown(nullptr, button, points[0].first, points[0].second));
        for (int i = 1; i < n; ++i) {
            if (i == down) Hold(keys);
            if (i == up) Let(keys);
            if (i == viewMoves) MoveViewUnderDrag(button, points[i - 1]);
            rig.clock.Advance(30);
            Apply(e.MouseMove(nullptr, button, points[i].first, points[i].second));
        }
        Apply(e.MouseUp(nullptr, button, points.back().first, points.back().second));
        if (up == n) Let(keys);
    }
    // The wheel's zoom step, or the edge scroll of a resting pointer, which
    // the window follows with a move to where the pointer rests.
    void MoveViewUnderDrag(int button, const std::pair<double, double>& at)
    {
        switch (Int(0, 2)) {
        case 0: Apply(rig.event.ZoomInStep(nullptr)); break;
        case 1: Apply(rig.event.ZoomOutStep(nullptr)); break;
        default:
            rig.view.info.ScrollByRotated(Chance(50) ? 40 : -40, Chance(50) ? 40 : -40);
            rig.view.UpdateViewport(true, false, -1);
            rig.view.Render(nullptr, true, false, false);
            Apply(rig.event.MouseMove(nullptr, button, at.first, at.second));
            break;
        }
    }
    // A drag of a few random steps from `from`.
    std::vector<std::pair<double, double>> Path(std::pair<double, double> from, int steps, double reach)
    {
        std::vector<std::pair<double, double>> points{from};
        for (int i = 0; i < steps; ++i)
            points.emplace_back(points.back().first + Real(-reach, reach), points.back().second + Real(-reach, reach));
        return points;
    }
    int Button() { return Chance(85) ? kButtonLeft : kButtonRight; }

    // A pen stroke with changing pressure, ended by a packet of pressure 0.
    void PenStroke(const std::vector<std::pair<double, double>>& points, double altitude)
    {
        bool handled = false;
        rig.pen.SetDeviceFound(true);
        rig.tablet.Initialize(kTabletMapVirtual);
        rig.pen.SetPenInRange(true);
        CMangaEvent& e = rig.event;
        e.TabletMessage(nullptr, CTablet::kMsgProximity, 0, 1, 0, 0, handled);
        Apply(e.MouseMove(nullptr, kButtonLeft, points[0].first, points[0].second));
        Apply(e.MouseDown(nullptr, kButtonLeft, points[0].first, points[0].second));
        SendPenPackets(rig, points, altitude, [&] { return Real(0.05, 1); });
        Apply(e.MouseUp(nullptr, kButtonLeft, points.back().first, points.back().second));
        rig.pen.SetPenInRange(false);
        e.TabletMessage(nullptr, CTablet::kMsgProximity, 0, 0, 0, 0, handled);
    }

    void Tool(uint8_t category, uint8_t sub)
    {
        rig.tools.category = category;
        rig.tools.SetSubTool(sub);
    }
};

using TGesture = void (*)(CGestureSoak&);

// Brush, dot brush, stamp and eraser, with the mouse or the pen, held keys
// and the stabiliser; Alt picks the stamp's source first now and then.
void BrushGesture(CGestureSoak& s)
{
    s.Tool(kToolBrush, static_cast<uint8_t>(s.Int(0, 3)));
    s.rig.control.stabiliser = s.Chance(70) ? 0 : s.Int(1, 3);
    s.rig.control.brushDither = s.Chance(10);
    s.rig.control.brush.alpha = s.Chance(70) ? 1.0 : s.Real(0.2, 1);
    s.rig.control.SetForeColor(s.Colour());
    if (s.rig.tools.Is(kToolBrush, kSubStamp) && s.Chance(50)) {
        const auto p = s.Point();
        s.Gesture(
            "stamp source",
            [&] {
                s.Hold({kVkMenu});
                s.Drag({p}, kButtonLeft);
                s.Let({kVkMenu});
            },
            false);
    }
    const std::vector<int> keys = s.Keys();
    const auto path = s.Path(s.Point(), s.Int(0, 8), 40);
    // A Shift press draws the straight line; Shift let go during the drag
    // would begin a stroke at the next move, a second step by design.
    const bool straightLine = keys == std::vector<int>{kVkShift};
    s.Gesture("brush " + std::to_string(s.rig.tools.subBrush), [&] {
        s.Hold(keys);
        if (keys.empty() && s.Chance(40))
            s.PenStroke(path, s.Chance(85) ? s.Real(0.2, 1) : -0.5);
        else
            s.Drag(path, s.Button(), straightLine);
        s.Let(keys);
    });
}

// Box and ellipse fills dragged; polygon, line and frame clicked and ended
// by a double click; the bucket.
void FillGesture(CGestureSoak& s)
{
    const uint8_t sub = static_cast<uint8_t>(s.Int(0, 5));
    s.Tool(kToolFill, sub);
    s.rig.control.fillAntialias = s.Chance(50);
    s.rig.control.fillAspect = s.Chance(20);
    s.rig.control.fillCenter = s.Chance(20);
    s.rig.control.fillAlpha = s.Chance(70) ? 255 : s.Int(20, 255);
    s.rig.control.fillLineWidth = s.Int(1, 12);
    s.rig.control.bucketThreshold = s.Int(1, 200);
    s.rig.control.bucketReference = s.Int(0, 1);
    s.rig.control.SetForeColor(s.Colour());
    const std::vector<int> keys = s.Keys();
    if (sub >= 2 && sub <= 4) {
        const int clicks = s.Int(1, 5);
        for (int i = 0; i < clicks; ++i) {
            const auto p = s.Point();
            s.Gesture(
                "fill click", [&] { s.Drag({p}, s.Chance(90) ? kButtonLeft : kButtonRight); }, false);
        }
        const auto p = s.Point();
        s.Gesture("fill double click", [&] {
            s.Hold(keys);
            s.Drag({p}, kButtonLeft);
            s.Apply(s.rig.event.DoubleClick(nullptr));
            s.Drag({p}, kButtonLeft);
            s.Let(keys);
        });
        s.rig.event.clickPoints.clear();  // what a refused finish left
        return;
    }
    const auto path = s.Path(s.Point(), s.Int(1, 4), 80);
    s.Gesture("fill " + std::to_string(sub), [&] {
        s.Hold(keys);
        s.Drag(path, s.Button());
        s.Let(keys);
    });
}

void GradientGesture(CGestureSoak& s)
{
    s.Tool(kToolGradient, 0);
    s.rig.control.gradientType = static_cast<uint8_t>(s.Int(kGradientLinear, kGradientCircle2));
    s.rig.control.gradientWrap = static_cast<uint8_t>(s.Int(kGradientClamp, kGradientMirror));
    s.rig.control.gradientColors = static_cast<uint8_t>(s.Int(kGradientForeToBack, kGradientForeOnly));
    s.rig.control.SetForeColor(s.Colour());
    const std::vector<int> keys = s.Keys();
    const auto path = s.Path(s.Point(), s.Int(1, 3), 100);
    s.Gesture("gradient", [&] {
        s.Hold(keys);
        s.Drag(path, s.Button());
        s.Let(keys);
    });
}

// Rectangle, ellipse, polygon, lasso, magic wand and colour range, with the
// combine keys; a press inside the selection drags it.
void SelectGesture(CGestureSoak& s)
{
    const uint8_t sub = static_cast<uint8_t>(s.Int(0, 5));
    s.Tool(kToolSelect, sub);
    s.rig.control.selectAntialias = s.Chance(50);
    s.rig.control.selectAspect = s.Chance(20);
    s.rig.control.selectCenter = s.Chance(20);
    s.rig.control.wandThreshold = s.Int(1, 200);
    s.rig.control.rangeTolerance = s.Int(1, 200);
    const std::vector<int> keys = s.Chance(50) ? std::vector<int>{} : s.Keys();
    if (sub == 2) {
        const int clicks = s.Int(1, 5);
        for (int i = 0; i < clicks; ++i) {
            const auto p = s.Point();
            s.Gesture(
                "select click", [&] { s.Drag({p}, s.Chance(90) ? kButtonLeft : kButtonRight); }, false);
        }
        const auto p = s.Point();
        s.Gesture("select double click", [&] {
            s.Hold(keys);
            s.Drag({p}, kButtonLeft);
            s.Apply(s.rig.event.DoubleClick(nullptr));
            s.Drag({p}, kButtonLeft);
            s.Let(keys);
        });
        s.rig.event.clickPoints.clear();
        return;
    }
    const auto path = s.Path(s.Point(), sub == 3 ? s.Int(2, 12) : s.Int(0, 4), 60);
    s.Gesture("select " + std::to_string(sub), [&] {
        s.Hold(keys);
        s.Drag(path, s.Chance(90) ? kButtonLeft : kButtonRight);
        s.Let(keys);
    });
    if (sub == 3 && s.Chance(10)) {
        const auto p = s.Point();
        s.Gesture("lasso double click", [&] {
            s.Drag({p}, kButtonLeft);
            s.Apply(s.rig.event.DoubleClick(nullptr));
            s.Drag({p}, kButtonLeft);
        });
    }
}

// The move tool on the layer or the selected pixels (Shift copies), the
// rotate tool on the selected objects.
void MoveGesture(CGestureSoak& s)
{
    const uint8_t sub = static_cast<uint8_t>(s.Chance(70) ? 0 : 1);
    s.Tool(kToolMove, sub);
    if (CMangaLayer* layer = s.Active(); layer && layer->kind == kLayerVector && s.Chance(60))
        for (int i = 0; i < layer->objects.count; ++i) layer->objects.SetSelected(i, s.Chance(60));
    s.Refresh();  // the object window shows the choice
    const std::vector<int> keys = s.Chance(70) ? std::vector<int>{} : std::vector<int>{kVkShift};
    const auto path = s.Path(s.Point(), s.Int(1, 5), 50);
    s.Gesture(sub ? "rotate" : "move", [&] {
        s.Hold(keys);
        s.Drag(path, s.Button());
        s.Let(keys);
    });
}

// The selection lifted for a transform: the frame dragged inside, outside
// and on its handles, then applied (filtered or not), or cancelled.
void TransformGesture(CGestureSoak& s)
{
    CMangaLayer* layer = s.Active();
    if (!layer || layer->kind == kLayerVector) return;
    s.Tool(kToolSelect, 0);
    s.Gesture("transform", [&] {
        if (!s.rig.view.BeginTransform()) return;
        s.Refresh();  // the command's tail
        for (int i = s.Int(1, 4); i > 0; --i) s.Drag(s.Path(s.Point(), s.Int(1, 3), 40), kButtonLeft);
        s.CheckPicture("transform frame dragged");
        if (s.Chance(20)) s.rig.view.SetTransformAngle(s.Int(0, 3) * kPi / 2);
        if (s.Chance(80)) {
            EditLayerTransform(s.rig.event, s.rig.view, s.Chance(50));
        } else {
            s.rig.view.RestoreFloatingSource();
            s.rig.view.EndTransform();
        }
        if (s.rig.view.transforming) {
            s.rig.view.RestoreFloatingSource();
            s.rig.view.EndTransform();
        }
        s.Refresh();
    });
}

// A window point on a handle of a selected object of the active vector
// layer, which becomes the current one as the object window makes it.
bool ObjectHandle(CGestureSoak& s, std::pair<double, double>& at)
{
    CMangaLayer* layer = s.Active();
    if (!layer || layer->kind != kLayerVector || layer->objects.count == 0) return false;
    const int o = s.Int(0, layer->objects.count - 1);
    layer->objects.SelectOnly(o);
    if (s.Chance(15)) layer->objects.SetSelected(s.Int(0, layer->objects.count - 1), true);
    const CMangaVector& obj = *layer->objects.Get(o);
    std::vector<CVector2<double>> points;
    if (obj.prop.IsBoxShape())
        for (int i = 0; i < CMangaVector::kBoxHandleCount; ++i) points.push_back(obj.GetBoxHandle(i));
    for (const auto& v : obj.vertices) points.push_back(v);
    for (const auto& p : obj.strokePoints) points.emplace_back(p.x, p.y);
    for (int e = 0; e < obj.filler.entries.count; ++e) {
        points.push_back(obj.filler.entries.Get(e)->gradient.p0);
        points.push_back(obj.filler.entries.Get(e)->gradient.p1);
    }
    if (points.empty()) return false;
    CVector2<double> p = points[s.Int(0, static_cast<int>(points.size()) - 1)];
    if (s.Chance(25) && points.size() >= 2) {  // between two points: an edge
        const CVector2<double>& q = points[s.Int(0, static_cast<int>(points.size()) - 1)];
        p = CVector2<double>((p.x + q.x) / 2, (p.y + q.y) / 2);
    }
    s.rig.view.ImageToScreen(p.x, p.y, at.first, at.second);
    at.first += s.Real(-2, 2);
    at.second += s.Real(-2, 2);
    return true;
}

// The object tools: vertex, add vertex, delete vertex, pick (deform) and
// width, with the keys that stand in for them, on handles and edges; and
// the rubber band that selects objects.
void ObjectGesture(CGestureSoak& s)
{
    s.Tool(kToolObject, static_cast<uint8_t>(s.Int(0, 4)));
    // The object tools work on vector layers: the person picks one first.
    CMangaEngine& d = s.rig.doc;
    for (int i = d.layers.count - 1; i >= 0 && s.Active()->kind != kLayerVector; --i)
        if (d.GetLayer(i)->kind == kLayerVector) d.SetActiveLayer(i);
    std::pair<double, double> at = s.Point();
    if (s.Chance(80)) ObjectHandle(s, at);
    s.Refresh();  // the layer and object windows show the choice
    // The keys stand in for the other sub-tools from the vertex tool; with
    // the pick and width tools they would add their own gesture to the
    // press, each its own step, as those tools always have.
    static const std::vector<std::vector<int>> kCombos = {{}, {}, {}, {kVkShift}, {kVkControl}, {kVkControl, kVkMenu}};
    const std::vector<int> keys =
        s.rig.tools.subObject == 0 ? kCombos[s.Int(0, static_cast<int>(kCombos.size()) - 1)] : std::vector<int>{};
    const auto path = s.Path(at, s.Int(0, 4), 30);
    s.Gesture("object " + std::to_string(s.rig.tools.subObject), [&] {
        s.Hold(keys);
        s.Drag(path, s.Chance(90) ? kButtonLeft : kButtonRight);
        s.Let(keys);
    });
}

// The view tools and held-key modes, which change no document.
void ViewGesture(CGestureSoak& s)
{
    s.Tool(kToolView, static_cast<uint8_t>(s.Int(0, 5)));
    const std::vector<int> keys = s.Keys();
    const auto path = s.Path(s.Point(), s.Int(0, 4), 40);
    s.Gesture(
        "view tool " + std::to_string(s.rig.tools.subView),
        [&] {
            s.Hold(keys);
            s.Drag(path, s.Button());
            if (s.Chance(10)) s.Apply(s.rig.event.DoubleClick(nullptr));
            s.Let(keys);
        },
        false);
}

// The view zoomed, turned and mirrored between gestures.
void ViewChange(CGestureSoak& s)
{
    static const std::vector<double> kZooms = {0.5, 1, 1, 2, 3};
    // Pictures are checked at mip levels drawn scaled and at enlargements
    // by fractions too.
    static const std::vector<double> kPictureZooms = {0.19, 0.26, 1.0 / 3, 0.4, 0.5, 0.7, 1, 1.47, 2, 3};
    const std::vector<double>& zooms = s.pictures ? kPictureZooms : kZooms;
    // Turned and mirrored views more often where their pictures are checked.
    const int turned = s.pictures ? 50 : 25, mirrored = s.pictures ? 30 : 15;
    s.Gesture(
        "view",
        [&] {
            s.rig.view.info.flipX = 1;
            s.rig.Show(zooms[s.Int(0, static_cast<int>(zooms.size()) - 1)], s.Real(-60, 40), s.Real(-60, 40));
            if (s.Chance(turned))
                s.rig.view.SetRotationCentered(nullptr, s.Chance(50) ? kPi / 2 : s.Real(0, 6.2), true);
            if (s.Chance(mirrored)) {
                s.rig.view.info.flipX = -1;
                s.rig.view.RefreshKeepCenter(nullptr);
            }
        },
        false);
}

// What the layer and object windows do between gestures: a layer of any
// kind added, another layer made active, a text object added.
void DocumentEdit(CGestureSoak& s)
{
    static constexpr uint8_t kKinds[] = {kLayer1, kLayer8, kLayer32, kLayerVector, kLayerVector};
    CMangaEngine& d = s.rig.doc;
    switch (s.Int(0, 4)) {
    case 4: {
        // The layer window locks, hides, shows or unlocks the active layer.
        CMangaLayer* layer = s.Active();
        if (!layer) break;
        TMangaLayerProp after = layer->prop;
        after.locked = s.Chance(30);
        after.visible = s.Chance(80);
        after.protectAlpha = s.Chance(15);
        const TMangaLayerProp before = layer->prop;
        const int index = d.layers.GetCurrentIndex();
        s.Gesture("layer property", [&] {
            CommitLayerProperties(d, &s.rig.undo, index, before, after, "Layer Property");
            s.Refresh();
        });
        break;
    }
    case 0:
        if (d.layers.count < 6)
            s.Gesture("add layer", [&] {
                AddLayer(d, s.rig.undo, kKinds[s.Int(0, 4)]);
                s.Refresh();
            });
        break;
    case 1:
        if (s.Chance(50) && d.layers.count > 1)
            s.Gesture("delete layer", [&] {
                DeleteActiveLayer(d, s.rig.undo);
                s.Refresh();
            });
        break;
    case 2:
        if (GetActiveVectorLayer(d)) {
            auto text = std::make_unique<CMangaVector>();
            text->MakeText("t");
            text->balloon.faceName = "ＭＳ ゴシック";
            text->balloon.pixelUnit = 1;
            text->balloon.size = s.Int(10, 24);
            text->balloon.lines = {s.Chance(50) ? "あい" : "ab"};
            const int x = s.Int(0, d.width), y = s.Int(0, d.height);
            s.Gesture("text", [&] {
                AddTextObject(d, s.rig.undo, std::move(text), x, y);
                s.Refresh();
            });
        }
        break;
    default:
        d.SetActiveLayer(s.Int(0, d.layers.count - 1));
        s.Refresh();
        break;
    }
}

struct TGestureKind {
    const char* name;
    int weight;
    TGesture run;
};

const std::vector<TGestureKind>& GestureKinds()
{
    static const std::vector<TGestureKind> kinds = {
        {"brush", 22, BrushGesture},   {"fill", 10, FillGesture},     {"gradient", 4, GradientGesture},
        {"select", 12, SelectGesture}, {"move", 8, MoveGesture},      {"transform", 4, TransformGesture},
        {"object", 14, ObjectGesture}, {"view tool", 4, ViewGesture}, {"view", 4, ViewChange},
        {"document", 8, DocumentEdit},
    };
    return kinds;
}

std::string RunGestureSoak(uint32_t seed, int steps, bool progress, std::set<std::string>& reached,
                           bool pictures = false)
{
    CGestureSoak s(seed, pictures);
    const std::vector<TGestureKind>& kinds = GestureKinds();
    int total = 0;
    for (const TGestureKind& k : kinds) total += k.weight;
    for (int step = 1; step <= steps && s.failure.empty(); ++step) {
        const int roll = s.Int(0, 99);
        if (roll < 15) {
            s.Move(kDirectionUndo);
        } else if (roll < 24) {
            s.Move(kDirectionRedo);
        } else {
            int pick = s.Int(0, total - 1);
            for (const TGestureKind& k : kinds) {
                if (pick < k.weight) {
                    k.run(s);
                    break;
                }
                pick -= k.weight;
            }
        }
        if (step % kRoundTripEvery == 0) s.RoundTrip();
        if (!s.failure.empty())
            return "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " + s.failure;
        if (progress && step % kProgressEvery == 0) {
            std::printf("gesture soak seed %u: step %d of %d\n", seed, step, steps);
            std::fflush(stdout);
        }
    }
    // The whole history undone to the start and redone to the end.
    while (s.failure.empty() && s.Move(kDirectionUndo)) {}
    while (s.failure.empty() && s.Move(kDirectionRedo)) {}
    reached.insert(s.reached.begin(), s.reached.end());
    return s.failure.empty() ? std::string() : "seed " + std::to_string(seed) + " at the end: " + s.failure;
}

// Steps the suite's seeds must reach, by label and the kind of the layer
// they were made on (0: 1-bit, 1: 8-bit, 2: 32-bit, 3: vector), so that a
// change of the weights cannot quietly drop a gesture.
const char* const kMustReach[] = {
    "Add (Brush) on 3",    "Add (Rect) on 3",       "Add (Filler) on 3",       "Copy Selected on 2",
    "Fill (Polygon) on 0", "Gradation on 1",        "Layer Transform on 0",    "Move Layer on 2",
    "Move Selected on 0",  "Move Vector on 3",      "Rotate Layer on 3",       "Select (Auto) on 2",
    "Select (Move) on 2",  "Select (Polygon) on 1", "Transform (Stroke) on 3", "Layer Property on 3",
};

TEST(GestureSoak, EveryGestureIsOneStepThatUndoesExactly)
{
    // KELPAD_SOAK_SEED runs that one seed instead, KELPAD_SOAK_STEPS sets
    // the steps; either skips the reach check.
    const int steps = EnvInt("KELPAD_SOAK_STEPS", 200);
    std::set<std::string> reached;
    if (std::getenv("KELPAD_SOAK_SEED")) {
        const std::string failure = RunGestureSoak(static_cast<uint32_t>(EnvInt("KELPAD_SOAK_SEED", 1)), steps, true,
                                                   reached, EnvInt("KELPAD_SOAK_PICTURES", 0) != 0);
        EXPECT_TRUE(failure.empty()) << failure;
        return;
    }
    for (uint32_t seed : {1u, 2u, 3u}) {
        const std::string failure = RunGestureSoak(seed, steps, false, reached);
        EXPECT_TRUE(failure.empty()) << failure;
    }
    if (std::getenv("KELPAD_SOAK_STEPS")) return;
    std::string all;
    for (const std::string& step : reached) all += step + "; ";
    for (const char* step : kMustReach) EXPECT_EQ(reached.count(step), 1u) << step << " was not reached, only " << all;
}

// The same gestures with the view's pictures checked: whatever a gesture
// redraws in part (a stroke's rectangles, a drag's previews, a selection's
// outline) must leave the picture a full redraw gives, in views of every
// zoom, turn and mirror over layers of every depth.
TEST(GestureSoak, EveryGestureLeavesTheFullRedrawsPicture)
{
    std::set<std::string> reached;
    for (uint32_t seed : {4u, 5u, 6u}) {
        const std::string failure = RunGestureSoak(seed, EnvInt("KELPAD_SOAK_STEPS", 150), false, reached, true);
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

}  // namespace
}  // namespace vorn
