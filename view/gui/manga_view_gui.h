#pragma once
#include "view/manga_view.h"

namespace vorn {

class TScrollBar;

// The view of a document window: the view with its scroll-bar hooks tied to
// the window's two scroll bars. Bar position p and scroll s are tied by
// p = client size − s, so the canvas scrolls until either edge reaches the
// opposite window edge.
class CMangaViewGui : public CMangaView {
public:
    static constexpr int kLargeChange = 32;
    static constexpr int kSmallChange = 16;

    TScrollBar* scrollBarH = nullptr;  // the document window's, not owned
    TScrollBar* scrollBarV = nullptr;

    // Ranges zoom × canvas + 2 × client, pages of the client size, then the
    // positions; both bars shown. Nothing while a bar is missing.
    void UpdateScrollRanges() override;
    // Bar positions from the scroll, set only where they differ.
    void UpdateScrollPositions() override;
    // Scroll from the bar positions, then the viewport with vector layers.
    void ApplyScrollPositions() override;
};

}  // namespace vorn
