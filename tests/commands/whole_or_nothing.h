#pragma once
// The check that an edit short of memory is done whole or not at all: it is
// run under memory that runs out after 0, 1, 2, ... allocations until it
// goes through.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "support/failing_allocation.h"

namespace vorn {

// The kind, size and every pixel of each layer, then every selection value.
inline std::vector<uint32_t> DocumentPixels(CTestContext& c)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < c.document.layers.count; ++i) {
        const CMangaLayer& layer = *c.document.GetLayer(i);
        out.insert(out.end(), {layer.kind, static_cast<uint32_t>(layer.GetWidth()),
                               static_cast<uint32_t>(layer.GetHeight())});
        if (layer.kind == kLayerVector) continue;
        for (int y = 0; y < layer.GetHeight(); ++y)
            for (int x = 0; x < layer.GetWidth(); ++x)
                out.push_back(layer.kind == kLayer32  ? layer.image32.GetPixel(x, y)
                              : layer.kind == kLayer8 ? layer.image8.GetPixel(x, y)
                                                      : layer.image1.GetPixel(x, y));
    }
    const std::vector<uint8_t> mask = MaskValues(c.Mask());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

// Runs `edit` on documents from `make`, first with memory to spare, then
// short of memory at each allocation in turn until it goes through. A run
// that did not go through leaves the pixels and the mask as they were under
// the step "Earlier" (pushed here before the edit) and tells the person; a
// run whose own step could not be kept empties the history and is passed
// over, as for every edit. Expects both kinds of run, the whole one with
// the pixels of the run with memory to spare under the step `label`.
inline void ExpectWholeOrNothing(const std::function<std::unique_ptr<CTestContext>()>& make,
                                 const std::function<void(CTestContext&)>& edit, const std::string& label)
{
    auto run = [&](int allowed, std::vector<uint32_t>& before) {
        std::unique_ptr<CTestContext> c = make();
        c->undo.PushLayerProp(0, c->document.GetLayer(0)->prop, "Earlier");
        before = DocumentPixels(*c);
        std::unique_ptr<CFailingAllocation> fail;
        if (allowed >= 0) fail = std::make_unique<CFailingAllocation>(allowed);
        edit(*c);
        return c;
    };
    std::vector<uint32_t> before;
    const std::unique_ptr<CTestContext> spare = run(-1, before);
    ASSERT_EQ(spare->TopLabel(), label);
    const std::vector<uint32_t> done = DocumentPixels(*spare);
    ASSERT_NE(done, before);
    bool sawShort = false, sawWhole = false;
    for (int allowed = 0; allowed < 2000 && !sawWhole; ++allowed) {
        const std::unique_ptr<CTestContext> c = run(allowed, before);
        if (c->TopLabel().empty()) continue;
        SCOPED_TRACE(label + ", allowed " + std::to_string(allowed));
        const std::vector<uint32_t> after = DocumentPixels(*c);
        if (c->TopLabel() == label) {
            sawWhole = true;
            EXPECT_TRUE(after == done);
            continue;
        }
        sawShort = true;
        EXPECT_EQ(c->TopLabel(), "Earlier");
        EXPECT_TRUE(after == before);
        EXPECT_FALSE(c->messages.empty());
    }
    EXPECT_TRUE(sawShort && sawWhole) << label;
}

}  // namespace vorn
