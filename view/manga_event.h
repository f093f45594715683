#pragma once

namespace vorn {

class CMangaView;

// The input controller of one document, as far as the document model calls
// it: the view through which it reaches the document.
class CMangaEvent {
public:
    CMangaView* view = nullptr;  // bound by the document window, not owned
};

}  // namespace vorn
