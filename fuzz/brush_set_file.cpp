// Fuzz target: a brush-set file read, written and read again.
#include "toolpanels/brush_set_file.h"

#include "fuzz_input.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(brush_set_file)
{
    using namespace vorn;
    TBrushList brushes;
    LoadBrushSetXml(FuzzInputPath(".xml", data, size), brushes);
    // Every record read lies in the ranges the dab renderer trusts, and the
    // set writes as a file that reads back whole.
    for (const auto& b : brushes) {
        if (!(b->size >= kBrushSizeMin && b->size <= kBrushSizeMax) || !(b->minR >= 0 && b->minR <= 1) ||
            !(b->alpha >= 0 && b->alpha <= 1) || !(b->control >= kBrushControlMin && b->control <= kBrushControlMax))
            __builtin_trap();
    }
    const std::string text = BrushSetXmlText(brushes);
    TBrushList back;
    const TBrushSetRead again = ParseBrushSetXml(text, back);
    if (again.damaged || back.size() != brushes.size()) __builtin_trap();
    return 0;
}
