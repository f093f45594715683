#pragma once
#include "foundation/pixel.h"

namespace vorn {

// A colour that varies over the target: the span fills ask it for each
// pixel they cover instead of painting one solid colour. Fill styles of the
// brush layer implement it.
class CColourSource {
public:
    virtual ~CColourSource() = default;
    // The colour at target pixel (x, y).
    virtual TBpp32 GetColor(int x, int y) const = 0;
};

}  // namespace vorn
