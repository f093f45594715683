#include "platform/gui/status_bar.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace vorn {

namespace {

constexpr int kTextInset = 3;  // pixels between a panel's edges and its text

// Stores `value` in `field`; true when that changed it. The bar repaints
// only then: windows set their status texts as they paint, and a repaint
// for every such write would paint them again.
template <class T>
bool Change(T& field, const T& value)
{
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

TStatusPanel::TStatusPanel(TStatusBar* bar)
    : Text([this] { return text_; },
           [this](const std::string& v) {
               if (Change(text_, v)) bar_->update();
           }),
      Width([this] { return width_; },
            [this](const int& v) {
                if (Change(width_, v)) bar_->update();
            }),
      bar_(bar)
{
}

TStatusBar::TStatusBar(TWinControl* parent)
    : QWidget(ParentWidgetOf(parent)),
      TControl(this, parent),
      SimplePanel([this] { return simple_; },
                  [this](const bool& v) {
                      if (Change(simple_, v)) update();
                  }),
      SimpleText([this] { return simpleText_; },
                 [this](const std::string& v) {
                     if (Change(simpleText_, v)) update();
                 })
{
    // The bar paints all of itself: the window under it is not painted
    // again for its repaints.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(200, 19);
    Align = alBottom;
    show();
}

TStatusPanel* TStatusBar::Panels(int index) const
{
    return index >= 0 && index < PanelCount() ? panels_[index].get() : nullptr;
}

TStatusPanel* TStatusBar::AddPanel(int width)
{
    panels_.push_back(std::make_unique<TStatusPanel>(this));
    panels_.back()->Width = width;
    return panels_.back().get();
}

int TStatusBar::PanelExtent(int index) const
{
    const TStatusPanel* panel = Panels(index);
    if (!panel) return 0;
    return std::max(panel->Width(), TextExtent(panel->Text()));
}

int TStatusBar::TextExtent(const std::string& text) const
{
    return fontMetrics().horizontalAdvance(QString::fromStdString(text)) + 2 * kTextInset;
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(palette().color(QPalette::WindowText));
    auto drawText = [&](int x, int w, const std::string& text) {
        painter.drawText(QRect(x + kTextInset, 1, std::max(w - 2 * kTextInset, 0), height() - 1),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromStdString(text));
    };
    if (simple_ || panels_.empty()) {
        drawText(0, width(), simpleText_);
        return;
    }
    int x = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        // The last panel takes the rest of the bar.
        int w = i + 1 == panels_.size() ? width() - x : PanelExtent(static_cast<int>(i));
        drawText(x, w, panels_[i]->Text());
        x += w;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(x - 1, 2, x - 1, height() - 2);
        painter.setPen(palette().color(QPalette::WindowText));
    }
}

}  // namespace vorn
