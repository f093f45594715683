#include "shell/desktop_snapshot.h"

#include <gtest/gtest.h>

#include "document/manga_layer.h"
#include "files/scripted_host.h"
#include "shell/captured_document.h"

namespace vorn {
namespace {

// A desktop whose pixels tell where they came from: red and green are the
// low bytes of the desktop position, alpha 0 so that the snapshot must make
// them opaque itself.
class CFakeDesktop : public IDesktopSource {
public:
    bool Grab(int32_t left, int32_t top, int32_t w, int32_t h, CImage32& image) override
    {
        grabs.push_back({left, top, w, h});
        if (refuse || !image.Create(w, h)) return false;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                image.SetPixel(x, y, (uint32_t((left + x) & 255) << 16) | (uint32_t((top + y) & 255) << 8));
        return true;
    }
    TScreenBox VirtualScreen() const override { return box; }
    void CursorPos(int32_t& x, int32_t& y) const override { x = y = 0; }

    // A monitor left of and above the primary one.
    TScreenBox box{-1024, -200, 2304, 1000};
    bool refuse = false;
    std::vector<TScreenBox> grabs;
};

TEST(DesktopSnapshotTest, TheWholeVirtualScreenFromItsOwnOriginBecomesAnOpaqueDocument)
{
    CScriptedHost host;
    CFakeDesktop desktop;
    CImage32 picture;
    ASSERT_TRUE(TakeDesktopSnapshot(host, desktop, picture));
    ASSERT_TRUE(NewDocumentFromCapture(host, picture));
    ASSERT_EQ(desktop.grabs.size(), 1u);
    EXPECT_EQ(desktop.grabs[0].x, -1024);
    EXPECT_EQ(desktop.grabs[0].y, -200);
    CMangaEngine* document = host.GetActiveDocument();
    ASSERT_NE(document, nullptr);
    const CMangaLayer* layer = document->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->image32.width, 2304);
    EXPECT_EQ(layer->image32.height, 1000);
    EXPECT_EQ(layer->image32.GetPixel(0, 0), 0xFF003800u);  // -1024, -200
    EXPECT_EQ(layer->image32.GetPixel(1024 + 3, 200 + 5), 0xFF030500u);  // the primary monitor's 3, 5
    EXPECT_TRUE(host.messages.empty());
    // No file holds the snapshot: closing the window asks first.
    EXPECT_TRUE(host.GetActiveUndo()->IsChanged());
}

TEST(DesktopSnapshotTest, ADesktopThatCannotBeReadSaysSoAndGivesNoPicture)
{
    const struct {
        TScreenBox box;
        bool refuse;
    } cases[] = {{{0, 0, 800, 600}, true}, {{0, 0, 0, 0}, false}, {{0, 0, 40000, 600}, false}};
    for (const auto& c : cases) {
        CScriptedHost host;
        CFakeDesktop desktop;
        desktop.box = c.box;
        desktop.refuse = c.refuse;
        CImage32 picture;
        EXPECT_FALSE(TakeDesktopSnapshot(host, desktop, picture));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, kSnapshotFailedText);
    }
}

}  // namespace
}  // namespace vorn
