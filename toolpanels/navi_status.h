#pragma once
#include <string>

namespace vorn {

class CMangaUndo;

// How long the last eight redraws of a dragged view took. The ring lives as
// long as the navigator, so a new drag's mean starts from the earlier ones.
class CRenderTimes {
public:
    static constexpr int kSlots = 8;

    // Stores one redraw's milliseconds in the next slot and returns the
    // status text of the mean ("2 [ms] / 500 [fps] "), or "" while the mean
    // (slots never written count as 0) is 0 ms.
    std::string Add(int ms);

private:
    int times_[kSlots] = {};
    int index_ = 0;  // the slot written last
};

// The navigator's status panels: "<< " and the label of the step the next
// undo would take, ">> " and the next redo's; "" without one or without a
// label.
std::string UndoPanelText(const CMangaUndo& undo);
std::string RedoPanelText(const CMangaUndo& undo);

}  // namespace vorn
