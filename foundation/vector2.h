#pragma once
#include <cmath>

namespace vorn {

// A point or direction in the plane.
template <typename T>
class CVector2 {
public:
    T x, y;

    CVector2() : x(0), y(0) {}
    CVector2(T x_, T y_) : x(x_), y(y_) {}

    // Scales the vector to length |L|: L = 0 zeroes it, a zero vector stays
    // as it is, L = 1 divides by the length.
    void Normalize(T length)
    {
        if (length == 0) {
            x = y = 0;
            return;
        }
        T sq = x * x + y * y;
        if (sq == 0) return;
        if (length == 1) {
            T len = std::sqrt(sq);
            x /= len;
            y /= len;
            return;
        }
        T f = std::sqrt(length * length / sq);
        x *= f;
        y *= f;
    }
};

}  // namespace vorn
