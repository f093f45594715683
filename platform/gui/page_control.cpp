/*
 * Builds tabbed pages on Qt's tab widget. A sheet adds itself to its page control when constructed
 * and reaches its tab through its current index. Turning pages through ActivePageIndex or
 * ActivePage blocks the widget's signals, so OnChange does not run for it.
 */
#include "platform/gui/page_control.h"

#include <QSignalBlocker>

namespace vorn {

TTabSheet::TTabSheet(TPageControl* pageControl)
    : QWidget(nullptr),
      TWinControl(this, pageControl),
      TabVisible([this] { return pageControl_->isTabVisible(PageIndex()); },
                 [this](const bool& v) { pageControl_->setTabVisible(PageIndex(), v); }),
      pageControl_(pageControl)
{
    // The first page added becomes the current one, which would otherwise run OnChange while the
    // sheet is still being constructed.
    QSignalBlocker block(pageControl);
    pageControl->addTab(this, QString());
}

// Looked up on each call, as the index shifts when pages before this one come or go.
int TTabSheet::PageIndex() const { return pageControl_->indexOf(const_cast<TTabSheet*>(this)); }

std::string TTabSheet::GetCaption() const { return pageControl_->tabText(PageIndex()).toStdString(); }

void TTabSheet::SetCaption(const std::string& text) { pageControl_->setTabText(PageIndex(), QString::fromStdString(text)); }

TPageControl::TPageControl(TWinControl* parent)
    : QTabWidget(ParentWidgetOf(parent)),
      TWinControl(this, parent),
      ActivePageIndex([this] { return currentIndex(); },
                      [this](const int& v) {
                          QSignalBlocker block(this);
                          setCurrentIndex(v);
                      }),
      ActivePage([this] { return Pages(currentIndex()); },
                 [this](TTabSheet* const& page) {
                     QSignalBlocker block(this);
                     if (page) setCurrentWidget(page);
                 })
{
    SetClickFromMouse(false);
    QObject::connect(this, &QTabWidget::currentChanged, this, [this] {
        if (OnChange) OnChange(this);
    });
    show();
}

// Null when no page has the index, so ActivePage reads null while there are no pages.
TTabSheet* TPageControl::Pages(int index) const { return dynamic_cast<TTabSheet*>(widget(index)); }

}  // namespace vorn
