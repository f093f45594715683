// Sequences the undo soak (commands/undo_soak.h) found with filters.
#include <string>

#include "commands/select_commands.h"
#include "commands/undo_soak.h"
#include "filters/filter_apply.h"
#include "filters/mosaic.h"
#include "support/lsan_fontconfig.h"

namespace vorn {
namespace {

using namespace soak;

// A mosaic of whole cells, 10 pixels wide and 7 high, over a selection.
void MosaicByCell(CSoak& s)
{
    TMosaicParam p;
    p.cellWidth = 10;
    p.cellHeight = 7;
    p.mask = kMosaicByCell;
    const auto fail = s.RunOutFromHere();
    s.RanOut(ApplyFilter(s.c, "Mosaic", MosaicKernels(p), true) == TFilterOutcome::kNoMemory);
}

TEST(FilterSoak, MosaicCellsPastTheSelectionUndoExactly)
{
    // The selection's tiles start at 128, 128; the cells from the layer's
    // origin start at 120, 126 and are written whole, so the step must
    // hold the pixels left of and above the selection's tiles too.
    const std::string failure = RunSequence({
        [](CSoak& s) { Line(s, kRenderPen, 0, 100, 250, 180); },
        [](CSoak& s) { EditSelectRect(s.c, 128, 128, 60, 40, 60, 40, kCombineReplace); },
        MosaicByCell,
    });
    EXPECT_TRUE(failure.empty()) << failure;
}

}  // namespace
}  // namespace vorn
