#pragma once
#include <vector>

#include "document/document_client.h"
#include "document/manga_core.h"

namespace vorn {

// A document client that writes down what it was told, and leaves its
// document when it goes.
class CRecordingClient : public CDocumentClient {
public:
    struct TRectChange {
        int layer;
        NRECT rect;
    };

    explicit CRecordingClient(CMangaCore& document) : document_(document) { document_.AddClient(this); }
    ~CRecordingClient() override { document_.RemoveClient(this); }

    std::vector<TRectChange> rectChanges;
    std::vector<int> vectorRenders;  // layer of each re-render asked, -1 for all
    int redraws = 0;
    int canvasResizes = 0;

    void LayerRectChanged(int layer, const NRECT& rect) override { rectChanges.push_back({layer, rect}); }
    void VectorLayersNeedRender(int layer) override { vectorRenders.push_back(layer); }
    void ViewNeedsRedraw() override { ++redraws; }
    void CanvasResized() override { ++canvasResizes; }

private:
    CMangaCore& document_;
};

}  // namespace vorn
