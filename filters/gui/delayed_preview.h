#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace vorn {

class TForm;
class TTimer;

// The canvas preview of a filter dialog that waits for its settings to
// settle: every edit restarts the settling time, and a check every kPollMs
// runs the preview once the dialog shows, the preview is wanted, no edit came
// for the settling time and the settings differ from those last previewed.
// The checks run from Previewed() until the dialog hides.
class CDelayedPreview {
public:
    static constexpr int kPollMs = 100;
    // What the preview depends on, compared as a whole.
    using TSettings = std::vector<double>;

    // The checks belong to the form (its timer dies with it).
    CDelayedPreview(TForm& form, uint32_t settleMs);

    // The dialog sets the first two before it shows: what reads its
    // settings, and what draws them on the canvas.
    std::function<TSettings()> settings;
    std::function<void()> preview;
    // Whether a preview is wanted now (a dialog's preview box); empty means
    // always.
    std::function<bool()> wanted;

    // An edit of the settings: the settling time starts again.
    void Edited();
    // A change the settings do not hold (a moved centre, say): the next
    // settled check previews even when the settings are the same.
    void ChangedOutside();
    // The current settings are on the canvas: the settling time starts again
    // and the checks run.
    void Previewed();
    // The timer's check (see the class comment); it stops the checks once
    // the dialog has hidden.
    void Check();

private:
    TForm& form_;
    TTimer* timer_;
    uint32_t settleMs_;
    TSettings shown_;
    bool outside_ = false;
    uint32_t lastEdit_ = 0;
};

}  // namespace vorn
