// Fuzz target: a recent canvas-size file read, written and read again.
#include "shell/canvas_styles.h"

#include "fuzz_input.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(canvas_styles)
{
    using namespace vorn;
    CMangaStyles styles;
    int32_t skipped = 0;
    styles.Load(FuzzInputPath(".xml", data, size), skipped);
    // Whatever was read writes as a file that reads back whole.
    const std::string text = styles.ToXml();
    const std::string& again = FuzzInputPath(".xml", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    CMangaStyles back;
    if (back.Load(again, skipped) != TStylesFileStatus::kStylesRead || back.GetCount() != styles.GetCount())
        __builtin_trap();
    return 0;
}
