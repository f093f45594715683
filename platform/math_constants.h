#pragma once

namespace vorn {

// The ratio of a circle's circumference to its diameter, for every layer
// from the window system's up.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

}  // namespace vorn
