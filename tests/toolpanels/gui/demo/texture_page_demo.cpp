// The brush window's texture page on a real (virtual) X display over a set
// of two textures: a brick pattern and a half-transparent blue one, whose
// thumbnails and strip show the checkerboard through it. Exits 0 when the
// shot shows both thumbnails, the checkerboard's grey and the selected
// texture's strip.
//   screenshot_demos texture_page <png-path>

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

#include "brush/manga_control.h"
#include "foundation/config_file.h"
#include "foundation/image_tile.h"
#include "imageio/png_file.h"
#include "support/screenshot_demo.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/fake_tool_window_host.h"
#include "toolpanels/gui/texture_library_page.h"
#include "view/tool_state.h"

namespace vorn {
namespace {

bool WriteTexture(const std::string& path, int w, int h, TBpp32 (*colour)(int x, int y))
{
    CImage32 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, colour(x, y));
    CImageTile32 tiles;
    return tiles.Resize(w, h) && tiles.CopyFromImage(image) && SavePngTile32Rgba(path, tiles, nullptr);
}

TBpp32 Brick(int x, int y) { return (y % 16 == 0 || (x + (y / 16) * 12) % 24 == 0) ? 0xFFE0E0D0u : 0xFFB04020u; }
TBpp32 Glass(int x, int y) { return ((x / 8 + y / 8) % 2) ? 0x800030FFu : 0x00000000u; }

int Run(const char* pngPath)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    const std::string root = folder + "/";
    if (std::system(("mkdir -p '" + root + "texture'").c_str()) != 0) return 1;
    if (!WriteTexture(root + "texture/brick.png", 48, 32, Brick) ||
        !WriteTexture(root + "texture/glass.png", 32, 32, Glass))
        return 1;

    CFakeToolWindowHost host;
    host.tools.category = kToolSelect;
    host.folder = root;
    host.text = [](uint8_t id) { return std::string(id == 94 ? "テクスチャ" : ""); };
    host.neighbours[IToolWindowHost::kObjectWindow] = NRECT(40, 300, 1, 1);
    auto* form = new TFormBrush;
    form->DoCreate();
    // The page draws into the window that holds it; nothing else to do.
    class CPageHost : public ITexturePageHost {
    public:
        void RedrawOwner() override {}
        void PumpMessages() override {}
    } pageHost;
    auto owned = std::make_unique<CTexturePage>(form, form->PanelTexture, form->TextureItem, pageHost);
    CTexturePage& page = *owned;
    form->SetTexturePage(std::move(owned));
    for (int i = 0; i < page.view.Count(); ++i)
        if (page.library.textures[i]->name == "glass.png") page.library.Select(i);
    page.view.UpdateStripPreview();
    form->SyncPageWithTool();
    PumpDemoEvents(40);
    form->FormResize(form);
    PumpDemoEvents(20);

    const QImage shot = form->screen()->grabWindow(form->winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const int brick = CountNearColour(shot, qRgb(0xB0, 0x40, 0x20), 6);
    const int glass = CountNearColour(shot, qRgb(0x7F, 0x97, 0xFF), 24);
    const int checker = CountNearColour(shot, qRgb(0xE8, 0xE8, 0xE8), 2);
    std::printf("brick %d, glass over checker %d, checker grey %d\n", brick, glass, checker);
    delete form;
    return brick > 500 && glass > 500 && checker > 1000 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(texture_page, vorn::Run);
