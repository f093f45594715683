#pragma once

namespace vorn {

// What ApplyPixelOp does to each pixel p with the operation's colour c.
enum TPixelOp : int {
    kPixelOpAnd = 0,         // p AND c
    kPixelOpOr = 1,          // p OR c
    kPixelOpXor = 2,         // p XOR c
    kPixelOpNot = 3,         // NOT p; c is not used
    kPixelOpOver = 4,        // c with p laid over it (32-bit only)
    kPixelOpInkAsAlpha = 5,  // c with p's ink as alpha (32-bit only)
};

}  // namespace vorn
