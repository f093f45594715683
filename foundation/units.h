#pragma once
#include <cstdint>

namespace vorn {

// Lengths: a resolution is in dots per inch; rulers, paper and brush sizes
// are shown in centimetres, millimetres and typographic points.
constexpr double kCmPerInch = 2.54;
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

// One in the 16.16 fixed-point steps of the resampling loops.
constexpr int64_t kFixedOne = 65536;

// A byte of coverage, selection or weight counts as on from half of 255.
constexpr int kHalfCoverage = 128;

}  // namespace vorn
