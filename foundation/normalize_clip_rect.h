#pragma once

namespace vorn {

// Turns a rectangle given with negative extents into the usual form (a
// negative w moves x by w and becomes positive, likewise h and y), then clips
// it to 0..width x 0..height. False, with the rectangle undefined, when
// nothing remains.
bool NormalizeClipRect(int width, int height, int& x, int& y, int& w, int& h);

}  // namespace vorn
