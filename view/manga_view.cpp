#include "view/manga_view.h"

namespace vorn {

void CMangaView::UpdateViewport(bool rerender, bool /*margin*/, int layer)
{
    viewportValid = true;
    if (!rerender) return;
    ++rerenderCount;
    lastRerenderLayer = layer;
}

}  // namespace vorn
