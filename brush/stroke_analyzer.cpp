/*
 * Keeps recent strokes in a queue: a long enough pause empties it first, then the new stroke joins
 * at the back and the oldest leave at the front.
 */
#include "brush/stroke_analyzer.h"

namespace vorn {

void CStrokeAnalyzer::Clear()
{
    strokes_.clear();
    pointCount_ = 0;
}

int CStrokeAnalyzer::AddStroke(const TPointList& points)
{
    if (!strokes_.empty() && timeLimit != 0 && !points.empty()) {
        // The last kept stroke with points gives the end of the group.
        for (auto it = strokes_.rbegin(); it != strokes_.rend(); ++it) {
            if (it->empty()) continue;
            // Clear invalidates the iterator, so the loop must end right after it.
            if (points.front().time - it->back().time >= timeLimit) Clear();
            break;
        }
    }
    strokes_.push_back(points);
    pointCount_ += points.size();
    // The newest stroke stays even when it alone exceeds kMaxPoints.
    while (strokes_.size() > 1 && (strokes_.size() > kMaxStrokes || pointCount_ > kMaxPoints)) {
        pointCount_ -= strokes_.front().size();
        strokes_.pop_front();
    }
    return 0;
}

}  // namespace vorn
