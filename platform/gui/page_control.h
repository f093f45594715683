#pragma once
#include <QTabWidget>
#include <QWidget>

#include "platform/gui/control.h"

namespace vorn {

class TPageControl;

// One page of a page control, holding its own controls.
class TTabSheet : public QWidget, public TWinControl {
public:
    explicit TTabSheet(TPageControl* pageControl);
    TProperty<bool> TabVisible;
    int PageIndex() const;

protected:
    std::string GetCaption() const override;
    void SetCaption(const std::string& text) override;

private:
    TPageControl* pageControl_;
};

// Pages with tabs. OnChange runs when the user turns to another page.
class TPageControl : public QTabWidget, public TWinControl {
public:
    explicit TPageControl(TWinControl* parent);
    TProperty<int> ActivePageIndex;
    TProperty<TTabSheet*> ActivePage;
    TTabSheet* Pages(int index) const;
    TNotifyEvent OnChange;
};

}  // namespace vorn
