#pragma once
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>

#include "platform/gui/control.h"

namespace vorn {

enum TTrackBarOrientation { trHorizontal, trVertical };

// A slider over whole numbers. OnChange runs on every change of Position,
// also when the program sets it.
class TTrackBar : public QSlider, public TControl {
public:
    explicit TTrackBar(TWinControl* parent);
    TProperty<int> Min;
    TProperty<int> Max;
    TProperty<int> Position;
    TProperty<int> Frequency;
    TProperty<int> PageSize;
    TProperty<TTrackBarOrientation> Orientation;
    TNotifyEvent OnChange;
};

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// A scroll bar with a page: the thumb stands for PageSize positions, so the
// largest position is Max - PageSize + 1 (Max with a page of 0). A click
// beside the thumb moves by LargeChange, an arrow by SmallChange.
// OnChange runs on every change of Position; OnScroll on the user's actions.
class TScrollBar : public QScrollBar, public TControl {
public:
    explicit TScrollBar(TWinControl* parent, TScrollBarKind kind = sbHorizontal);
    TProperty<TScrollBarKind> Kind;
    TProperty<int> Min;
    TProperty<int> Max;
    TProperty<int> Position;
    TProperty<int> PageSize;
    TProperty<int> LargeChange;
    TProperty<int> SmallChange;
    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

private:
    void ApplyRange();
    void UserAction(int action);

    int min_ = 0, max_ = 100, page_ = 0, large_ = 1;
};

// A bar that shows how far an operation has come.
class TProgressBar : public QProgressBar, public TControl {
public:
    explicit TProgressBar(TWinControl* parent);
    TProperty<int> Min;
    TProperty<int> Max;
    TProperty<int> Position;
    TProperty<int> Step;
    TProperty<bool> Smooth;

private:
    int step_ = 10;
    bool smooth_ = false;
};

}  // namespace vorn
