#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "brush/stroke_point.h"

namespace vorn {

// The strokes a person drew in quick succession, kept for the stroke
// analysis window. A pause of at least the time limit between the end of
// one stroke and the start of the next starts a new group.
//
// Unlike a plain list, the group is bounded: past kMaxStrokes strokes or
// kMaxPoints points in all, the oldest strokes are dropped, so that a time
// limit of 0 (never a new group) cannot grow without end.
class CStrokeAnalyzer {
public:
    using TPointList = std::vector<TStrokePoint>;
    static constexpr uint32_t kDefaultTimeLimit = 1000;
    static constexpr size_t kMaxStrokes = 256;
    static constexpr size_t kMaxPoints = size_t(1) << 20;

    uint32_t timeLimit = kDefaultTimeLimit;  // ms; 0 never starts a new group

    // Frees every kept stroke.
    void Clear();
    // Starts a new group when the pause before the list's first point is at
    // least the limit (an unsigned difference: a clock wrap starts one), then
    // keeps a copy of the list. An empty list is kept as an empty stroke.
    // Returns 0.
    int AddStroke(const TPointList& points);
    size_t GetStrokeCount() const { return strokes_.size(); }
    const TPointList& GetStroke(size_t index) const { return strokes_[index]; }

private:
    std::deque<TPointList> strokes_;
    size_t pointCount_ = 0;
};

}  // namespace vorn
