// The undo soak (commands/undo_soak.h) over the edits of the commands, and
// the sequences it found.
#include "commands/undo_soak.h"

#include <string>
#include <vector>

#include "support/lsan_fontconfig.h"

namespace vorn {
namespace {

using namespace soak;

// Steps the suite's seeds must reach.
const std::vector<const char*> kMustReach = {
    "Brush (Straight) on 0", "Brush (Straight) on 1",   "Brush (Straight) on 2",  "Fill (Texture) on 0",
    "Fill (Texture) on 2",   "Add (Filler) on 3",       "Vector (Add Text) on 3", "Rotate Layer on 3",
    "Move Selected on 0",    "Layer Transform on 1",    "Rotate (Left) on 3",     "Add (Line) on 3",
    "Select (Extend) on 2",  "Select (Auto) on 2",      "Select (Range) on 2",    "Cut on 2",
    "Image (Trim) on 2",     "Image (Resolution) on 2", "Layer Halftone on 1",    "Layer (Insert) on 2",
    "Vector Property on 3",  "Layer (Line) on 2",
};

TEST(UndoSoak, EveryStateComesBackUnderRandomEdits)
{
    SoakSeeds(BaseEditKinds(), {4, 5, 6}, 1000, kMustReach);
}

// A budget of a few copies of the soak's layers: the history lets go of its
// oldest steps all the time, and a single step (a copy of the document)
// often takes it all.
TEST(UndoSoak, EveryStateComesBackWhileTheBudgetDropsSteps)
{
    SoakSeeds(BaseEditKinds(), {7, 8}, 600, {}, 600 * 1024);
}

void MoveBy(CSoak& s, double dx, double dy)
{
    s.Active()->SetMoveOffset(dx, dy);
    const auto fail = s.RunOutFromHere();
    EditMoveLayer(s.c, nullptr);
}

TEST(UndoSoak, AMovedLayerGetsItsExtentBackAroundStrokesAndTurns)
{
    // The first move grows the layer two tiles to the left; the eraser then
    // leaves ink only one tile out, so moving back by trimming would give a
    // smaller layer than before, and the eraser's step, kept in the layer's
    // own pixels, would land one tile off.
    const std::string failure = RunSequence({
        [](CSoak& s) { Line(s, kRenderPen, 10, 50, 120, 50); },
        [](CSoak& s) { MoveBy(s, -150, 0); },
        [](CSoak& s) { Line(s, kRenderEraser, -150, 50, -60, 50); },
        [](CSoak& s) { MoveBy(s, 20, 0); },
        [](CSoak& s) { Line(s, kRenderPen, -30, 80, 200, 120); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommandRight, nullptr); },
        [](CSoak& s) { MoveBy(s, 40, -60); },
    });
    EXPECT_TRUE(failure.empty()) << failure;
}

TEST(UndoSoak, AToneLayerPastTheFarEdgeComesBackFromCanvasTurns)
{
    // On the canvas of 256 x 192 a tone line is moved out to a layer from -128
    // to past the right edge, then erased where it lies left of the canvas.
    // The mirror carries the far side to the left, off the tile grid, and
    // the layer is put on the grid; mirrored back, it must lie at -128 again,
    // or the eraser's step, kept in the layer's own pixels, lands a tile off.
    const std::string failure = RunSequence({
        [](CSoak& s) { AddLayer(s.c.document, s.c.undo, kLayer8); },
        [](CSoak& s) {
            TMangaLayerProp after = s.Active()->prop;
            after.halftoneType = kHalftoneCircle;
            after.halftoneLine = 40;
            CommitLayerProperties(s.c.document, &s.c.undo, s.ActiveIndex(), s.Active()->prop, after, "Layer Halftone");
        },
        [](CSoak& s) { Line(s, kRenderPen, 10, 50, 245, 50); },
        [](CSoak& s) { MoveBy(s, -100, 0); },
        [](CSoak& s) { Line(s, kRenderPen, 150, 50, 245, 50); },
        [](CSoak& s) { MoveBy(s, 60, 0); },
        [](CSoak& s) { Line(s, kRenderEraser, -80, 50, 20, 50); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommandMirror, nullptr); },
        [](CSoak& s) { Line(s, kRenderPen, -30, 20, 60, 40); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommand180, nullptr); },
    });
    EXPECT_TRUE(failure.empty()) << failure;
}

TEST(UndoSoak, TextComesBackFromCanvasTurnsAndCopies)
{
    // A quarter turn left a text box with its sides swapped round its
    // upright text; the copies the layer steps keep render the text anew at
    // its own size, so undoing and redoing them gave back another box.
    const std::string failure = RunSequence({
        [](CSoak& s) { AddLayer(s.c.document, s.c.undo, kLayerVector); },
        [](CSoak& s) { AddText(s, "あいう", 20, true, 30, 40); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommandRight, nullptr); },
        [](CSoak& s) { CopyActiveLayer(s.c.document, s.c.undo); },
        [](CSoak& s) { AddText(s, "a", 13, false, 5, 200); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommandLeft, nullptr); },
        [](CSoak& s) { ScaleSelectedObjects(s.c.document, s.c.undo, 1.5, 0.7, false); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommandRight, nullptr); },
        [](CSoak& s) { DeleteActiveLayer(s.c.document, s.c.undo); },
    });
    EXPECT_TRUE(failure.empty()) << failure;
}

TEST(UndoSoak, PicturesOfFractionalSizeComeBackFromCanvasTurns)
{
    // A picture scaled to a drawn size that is not whole: each turn places
    // its box by truncating, so turning back landed pixels off.
    const std::string failure = RunSequence({
        [](CSoak& s) { AddLayer(s.c.document, s.c.undo, kLayerVector); },
        [](CSoak& s) {
            CImage32 picture(13, 7);
            picture.Fill(0xFF8040C0u);
            AddImageObject(s.c.document, s.c.undo, picture, "picture");
        },
        [](CSoak& s) { ScaleSelectedObjects(s.c.document, s.c.undo, 1.37, 0.61, false); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommandRight, nullptr); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommandMirror, nullptr); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommandLeft, nullptr); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommandUpsideDown, nullptr); },
        [](CSoak& s) { TurnDocument(s.c.document, s.c.undo, kTurnCommand180, nullptr); },
    });
    EXPECT_TRUE(failure.empty()) << failure;
}

TEST(UndoSoak, SelectionShapesPastTheCanvasUndoExactly)
{
    // Negative sizes, boxes past the left edge, subtracting, and a smooth
    // polygon whose curve swings past its points into the next tile row.
    const std::string failure = RunSequence({
        [](CSoak& s) { EditSelectRect(s.c, 20, 20, 200, 150, 200, 150, kCombineReplace); },
        [](CSoak& s) { EditSelectEllipse(s.c, 120.6, 110.4, -90.3, -70.8, 90.3, 70.8, kCombineSubtract); },
        [](CSoak& s) { EditSelectEllipse(s.c, -10.5, 60.5, -118.7, 40.2, 118.7, 40.2, kCombineAdd); },
        [](CSoak& s) {
            s.c.options.selectRounding = true;
            CShape points;
            points.points = {{100, 20}, {180, 120}, {140, 122}, {60, 122}};
            EditSelectPolygon(s.c, points, kCombineSubtract);
        },
    });
    EXPECT_TRUE(failure.empty()) << failure;
    // A box wholly left of the canvas selects nothing at its edge.
    CTestContext c(64, 64, kLayer8);
    EditSelectEllipse(c, -5.5, 10, -40.2, 20, 40.2, 20, kCombineReplace);
    EXPECT_EQ(CountSet(c.Mask()), 0);
}

// A lifted rectangle of the active layer moved (or with `copy` copied), or
// turned and scaled.
void LiftAndPut(CSoak& s, const NRECT& r, bool transform, bool copy = false)
{
    CSoakFloating floating;
    floating.Lift(*s.Active(), r);
    floating.move = !copy;
    floating.dx = 17.5;
    floating.dy = -9;
    floating.angle = transform ? 0.6 : 0;
    floating.kx = transform ? 1.3 : 1;
    const auto fail = s.RunOutFromHere();
    if (transform)
        EditLayerTransform(s.c, floating, true);
    else
        EditMoveSelected(s.c, floating);
}

// A history through edits of every kind, each one step, for the runs out of
// memory: each edit runs out from where its command starts (RunOutFromHere).
const TScriptedEdits& EveryKindEdits()
{
    static const TScriptedEdits edits = {
        [](CSoak& s) { Line(s, kRenderPen, 10, 50, 220, 90); },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            EditSelectEllipse(s.c, 150, 120, -100, -80, 100, 80, kCombineReplace);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            EditFillSelected(s.c, 0xFF30C050u);
        },
        [](CSoak& s) { LiftAndPut(s, NRECT(40, 30, 90, 70), false); },
        [](CSoak& s) { LiftAndPut(s, NRECT(100, 60, 60, 50), true); },
        [](CSoak& s) { MoveBy(s, -40, 10); },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(AddLayer(s.c.document, s.c.undo, kLayer1) == TLayerResult::kNoMemory);
        },
        [](CSoak& s) { Line(s, kRenderPen, 0, 0, 250, 180); },
        [](CSoak& s) { Line(s, kRenderEraser, 0, 170, 250, 10); },
        [](CSoak& s) { Line(s, kRenderDotPen, 30, 100, 200, 100); },
        [](CSoak& s) { Line(s, kRenderEdgePen, 60, 0, 60, 190); },
        [](CSoak& s) {
            TTexturePasteParam param;
            param.density = 140;
            param.zoom = 2;
            const auto fail = s.RunOutFromHere();
            s.RanOut(EditFillTexture(s.c, s.texture, param) == TTextureFillResult::kNoMemory);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(CopyActiveLayer(s.c.document, s.c.undo) == TLayerResult::kNoMemory);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(MergeActiveLayerDown(s.c.document, s.c.undo) == TLayerResult::kNoMemory);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(ConvertActiveLayer(s.c.document, s.c.undo, kLayer8, nullptr) == TLayerResult::kNoMemory);
        },
        [](CSoak& s) {
            TGradientParam tool;
            tool.foreground = 0xFF000000u;
            tool.background = 0xFFFFFFFFu;
            const auto fail = s.RunOutFromHere();
            EditGradation(s.c, 0, 0, 250, 190, tool, nullptr);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(!RotateActiveLayer(s.c.document, s.c.undo, 0.3, false, nullptr));
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(AddLayer(s.c.document, s.c.undo, kLayerVector) == TLayerResult::kNoMemory);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            EditFillRect(s.c, 20, 20, 60, 40, 60, 40, 0xFF0000FFu, 255);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            EditFillLine(s.c, {{10, 10}, {120, 40}, {60, 150}}, 0xFF00A000u, 255);
        },
        [](CSoak& s) {
            TGradientParam tool;
            tool.foreground = 0xFF0000FFu;
            const auto fail = s.RunOutFromHere();
            EditGradation(s.c, 20, 20, 80, 60, tool, nullptr);
        },
        [](CSoak& s) { AddText(s, "あい", 18, true, 90, 30); },
        [](CSoak& s) {
            SelectAllObjects(s.c.document);
            const auto fail = s.RunOutFromHere();
            s.RanOut(ScaleSelectedObjects(s.c.document, s.c.undo, 1.5, 0.5, false) == kObjectNoMemory);
        },
        [](CSoak& s) { RotateObjects(s, 0.4, 100, 80); },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            EditSelectClear(s.c);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            EditLayerMirror(s.c);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(TurnDocument(s.c.document, s.c.undo, kTurnCommandRight, nullptr) == TCanvasChange::kNoMemory);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(DeleteActiveLayer(s.c.document, s.c.undo) == TLayerResult::kNoMemory);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(ResizeDocument(s.c.document, s.c.undo, 200, 220, 4, nullptr) == TCanvasChange::kNoMemory);
        },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(TurnDocument(s.c.document, s.c.undo, kTurnCommandLeft, nullptr) == TCanvasChange::kNoMemory);
        },
    };
    return edits;
}

TEST(UndoSoak, EditsOfEveryKindRecordOneStepEach)
{
    CSoak s(1);
    for (size_t i = 0; i < EveryKindEdits().size(); ++i) {
        const uint64_t top = s.TopStep();
        s.Edit(TEditKind{"scripted", 1, EveryKindEdits()[i]});
        ASSERT_TRUE(s.failure.empty()) << s.failure;
        EXPECT_NE(s.TopStep(), top) << "edit " << i << " recorded no step";
    }
    s.RoundTrip();
    EXPECT_TRUE(s.failure.empty()) << s.failure;
}

TEST(UndoSoak, EditsRunningOutOfMemoryAreDoneWholeOrChangeNothing)
{
    EditsRunningOutOfMemory(EveryKindEdits());
}

TEST(UndoSoak, UndoAndRedoRunningOutOfMemoryChangeNothing)
{
    UndoAndRedoRunningOutOfMemory(EveryKindEdits());
}

TEST(UndoSoak, MovesWithoutMemoryForTheirStepAreRefusedWhole)
{
    // A move of lifted pixels with the selection, a copy of them, and a
    // move of objects with a picture: each is done with its step, the
    // history kept, or refused with nothing changed and the person told;
    // never done with the history let go.
    const struct {
        const char* name;
        bool objects;  // on a vector layer with a picture object, else on ink in a selection
        void (*move)(CSoak&);
    } moves[] = {
        {"selection move", false, [](CSoak& s) { LiftAndPut(s, NRECT(40, 30, 90, 70), false); }},
        {"selection copy", false, [](CSoak& s) { LiftAndPut(s, NRECT(40, 30, 90, 70), false, true); }},
        {"object move", true, [](CSoak& s) { MoveBy(s, 30, -20); }},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        RunOutAtEveryAllocation([&](int allowed, bool& ranOut) {
            CSoak s(1);
            s.Edit(TEditKind{"scripted", 1, [](CSoak& s) { Line(s, kRenderPen, 10, 50, 220, 90); }});
            if (m.objects) {
                s.Edit(TEditKind{"scripted", 1, [](CSoak& s) { AddLayer(s.c.document, s.c.undo, kLayerVector); }});
                s.Edit(TEditKind{"scripted", 1, [](CSoak& s) {
                                     CImage32 picture(40, 30);
                                     picture.Fill(0xFF8040C0u);
                                     AddImageObject(s.c.document, s.c.undo, picture, "picture");
                                     SelectAllObjects(s.c.document);
                                 }});
            } else {
                s.Edit(TEditKind{"scripted", 1,
                                 [](CSoak& s) { EditSelectRect(s.c, 30, 20, 120, 90, 120, 90, kCombineReplace); }});
            }
            ASSERT_TRUE(s.failure.empty()) << s.failure;
            const size_t held = s.HeldApplied();
            const CSoak::TBefore before = s.Before();
            s.allowed = allowed;
            m.move(s);
            s.allowed = -1;
            if (s.ToldNoMemory(before)) {
                ranOut = true;
                s.ExpectUnchangedAfterNoMemory(before);
            } else {
                s.Check(m.name, before);
                ASSERT_TRUE(s.failure.empty()) << s.failure;
                EXPECT_EQ(s.HeldApplied(), held + 1) << "the steps before the move are kept";
            }
        });
    }
}

}  // namespace
}  // namespace vorn
