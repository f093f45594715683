/*
 * Puts properties over Qt's slider, scroll bar and progress bar, mostly by passing reads and
 * writes to the widget. The scroll bar keeps its own limits, page and large step, since Qt's
 * maximum is the shortened last position; ApplyRange turns them into Qt's range. Changes of value
 * reach OnChange, while the user's actions pass through UserAction, where OnScroll may alter the
 * position before it is taken.
 */
#include "platform/gui/range_controls.h"

#include <QSignalBlocker>

#include <algorithm>

namespace vorn {

TTrackBar::TTrackBar(TWinControl* parent)
    : QSlider(Qt::Horizontal, ParentWidgetOf(parent)),
      TControl(this, parent),
      Min([this] { return minimum(); }, [this](const int& v) { setMinimum(v); }),
      Max([this] { return maximum(); }, [this](const int& v) { setMaximum(v); }),
      Position([this] { return value(); }, [this](const int& v) { setValue(v); }),
      Frequency([this] { return tickInterval(); }, [this](const int& v) { setTickInterval(v); }),
      PageSize([this] { return pageStep(); }, [this](const int& v) { setPageStep(v); }),
      Orientation([this] { return orientation() == Qt::Horizontal ? trHorizontal : trVertical; },
                  [this](const TTrackBarOrientation& v) {
                      setOrientation(v == trHorizontal ? Qt::Horizontal : Qt::Vertical);
                  })
{
    setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    QObject::connect(this, &QSlider::valueChanged, this, [this] {
        if (OnChange) OnChange(this);
    });
    show();
}

TScrollBar::TScrollBar(TWinControl* parent, TScrollBarKind kind)
    : QScrollBar(kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical, ParentWidgetOf(parent)),
      TControl(this, parent),
      Kind([this] { return orientation() == Qt::Horizontal ? sbHorizontal : sbVertical; },
           [this](const TScrollBarKind& v) { setOrientation(v == sbHorizontal ? Qt::Horizontal : Qt::Vertical); }),
      Min([this] { return min_; }, [this](const int& v) { min_ = v; ApplyRange(); }),
      Max([this] { return max_; }, [this](const int& v) { max_ = v; ApplyRange(); }),
      Position([this] { return value(); }, [this](const int& v) { setValue(v); }),
      PageSize([this] { return page_; }, [this](const int& v) { page_ = std::max(v, 0); ApplyRange(); }),
      LargeChange([this] { return large_; }, [this](const int& v) { large_ = v; }),
      SmallChange([this] { return singleStep(); }, [this](const int& v) { setSingleStep(v); })
{
    SetClickFromMouse(false);
    ApplyRange();
    QObject::connect(this, &QScrollBar::valueChanged, this, [this] {
        if (OnChange) OnChange(this);
    });
    QObject::connect(this, &QScrollBar::actionTriggered, this, [this](int action) { UserAction(action); });
    QObject::connect(this, &QScrollBar::sliderReleased, this, [this] {
        // The end of a drag is only reported: a handler's change to this local copy moves nothing.
        int pos = value();
        if (OnScroll) OnScroll(this, scEndScroll, pos);
    });
    show();
}

void TScrollBar::ApplyRange()
{
    // The page shows as the thumb's length and shortens the range, as on the
    // original platform; a page click still moves by LargeChange.
    int last = page_ > 0 ? std::max(min_, max_ - page_ + 1) : max_;
    // With Min 0, Max 100 and a page of 10 the last position is 91; a page longer than the range
    // leaves only Min. Qt pulls the value into the new range, which can run OnChange.
    setRange(min_, last);
    setPageStep(std::max(page_, 1));
}

void TScrollBar::UserAction(int action)
{
    struct TActionCode {
        int action;
        TScrollCode code;
    };
    static const TActionCode kCodes[] = {
        {QAbstractSlider::SliderSingleStepAdd, scLineDown}, {QAbstractSlider::SliderSingleStepSub, scLineUp},
        {QAbstractSlider::SliderPageStepAdd, scPageDown},   {QAbstractSlider::SliderPageStepSub, scPageUp},
        {QAbstractSlider::SliderToMinimum, scTop},          {QAbstractSlider::SliderToMaximum, scBottom},
        {QAbstractSlider::SliderMove, scTrack},
    };
    // Qt sends the action after moving the slider position but before the value follows, so
    // value() is still the old position here.
    int pos = sliderPosition();
    // Qt moved by the page step, so the target is worked out anew: from 20, with a page of 10 and
    // LargeChange 5, it is 25, not 30.
    if (action == QAbstractSlider::SliderPageStepAdd) pos = std::min(value() + large_, maximum());
    if (action == QAbstractSlider::SliderPageStepSub) pos = std::max(value() - large_, minimum());
    // Stays the code for an action that the table does not list.
    TScrollCode code = scPosition;
    for (const TActionCode& c : kCodes) {
        if (c.action == action) code = c.code;
    }
    if (OnScroll) OnScroll(this, code, pos);
    // The handler gets pos by reference and may have put it outside the range.
    setSliderPosition(std::clamp(pos, minimum(), maximum()));
}

// Position is clamped because Qt ignores a value outside the range: with 0 to 100, setting 120
// gives 100.
TProgressBar::TProgressBar(TWinControl* parent)
    : QProgressBar(ParentWidgetOf(parent)),
      TControl(this, parent),
      Min([this] { return minimum(); }, [this](const int& v) { setMinimum(v); }),
      Max([this] { return maximum(); }, [this](const int& v) { setMaximum(v); }),
      Position([this] { return value(); }, [this](const int& v) { setValue(std::clamp(v, minimum(), maximum())); }),
      Step([this] { return step_; }, [this](const int& v) { step_ = v; }),
      Smooth([this] { return smooth_; }, [this](const bool& v) { smooth_ = v; })
{
    setRange(0, 100);
    // A new QProgressBar stands below its minimum, so Position would otherwise read -1.
    setValue(0);
    setTextVisible(false);
    show();
}

}  // namespace vorn
