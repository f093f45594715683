#pragma once
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/gui/control.h"

namespace vorn {

class TStatusBar;

// One panel of a status bar: its text and width in pixels.
class TStatusPanel {
public:
    explicit TStatusPanel(TStatusBar* bar);
    TProperty<std::string> Text;
    TProperty<int> Width;

private:
    TStatusBar* bar_;
    std::string text_;
    int width_ = 50;
};

// A line at the bottom of a window: one simple text, or panels side by side.
class TStatusBar : public QWidget, public TControl {
public:
    explicit TStatusBar(TWinControl* parent);

    TProperty<bool> SimplePanel;
    TProperty<std::string> SimpleText;

    // The panels, as `StatusBar->Panels(1)->Text = ...`.
    TStatusPanel* Panels(int index) const;
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    TStatusPanel* AddPanel(int width);
    // The width a panel takes on the bar: its own, or what its text needs
    // in the bar's font where that is more.
    int PanelExtent(int index) const;
    // The width the bar needs to show a text whole: the text in the bar's
    // font between its insets.
    int TextExtent(const std::string& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::unique_ptr<TStatusPanel>> panels_;
    bool simple_ = false;
    std::string simpleText_;
};

}  // namespace vorn
