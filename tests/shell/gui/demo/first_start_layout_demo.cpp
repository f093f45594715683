// The tool windows at the program's first start under a window manager, on
// the screen the demo runs on: once every frame has arrived, the main window
// and every tool window lie inside the screen's available area, the windows
// of the right-hand column cover none of each other, and the layer list
// shows at least five rows where the screen is 1000 pixels high or more.
// Exits 0 when all of that holds.
//   screenshot_demos first_start_layout <png-path>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_win.h"
#include "layerpanels/layer_list.h"
#include "platform/app_folder.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "shell/gui/align_win.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "shell/gui/toolbar_win.h"
#include "support/screenshot_demo.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"
#include "window_manager_demo.h"

namespace vorn {
namespace {

constexpr int kTallScreen = 1000;  // from this height on the layer list shows five rows
constexpr int kLayerRows = 5;

struct TNamedForm {
    const char* name;
    TForm* form;
};

int Judge(const std::vector<TNamedForm>& shown)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    int faults = 0;
    const QRect main = MainForm->Bounds();
    if (!area.contains(main)) {
        std::printf("main window (%d,%d %dx%d) leaves the area\n", main.x(), main.y(), main.width(), main.height());
        ++faults;
    }
    for (const TNamedForm& s : shown) {
        const QRect b = s.form->Bounds();
        if (area.contains(b)) continue;
        std::printf("%s (%d,%d %dx%d) leaves the area %dx%d\n", s.name, b.x(), b.y(), b.width(), b.height(),
                    area.width(), area.height());
        ++faults;
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (!shown[i].form->Bounds().intersects(shown[j].form->Bounds())) continue;
            std::printf("%s covers %s\n", shown[i].name, shown[j].name);
            ++faults;
        }
    }
    const int list = FormLayer->ClientHeight() - FormLayer->StatusBar->Height() - FormLayer->Panel->Height();
    const int rows = list / CMangaViewLayer::kRowHeight;
    std::printf("layer list: %d rows (%d pixels)\n", rows, list);
    if (area.height() >= kTallScreen && rows < kLayerRows) ++faults;
    return faults;
}

int Run(const char* pngPath)
{
    QProcess manager;
    if (!StartWindowManager(manager)) {
        std::fprintf(stderr, "the window manager did not start\n");
        return 1;
    }
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    SetAppFolder(folder);
    // A first start: no settings yet. The main window shows as the program's
    // run shows it, after every form was made.
    CreateProgramForms();
    MainForm->Show();
    const std::vector<TNamedForm> shown = {{"navigator", FormNavi},       {"snap", FormAlign},
                                           {"layer", FormLayer},          {"object", FormObject},
                                           {"colour", FormColor},         {"tool palette", FormToolbar},
                                           {"brush", FormBrush},          {"brush control", FormBrushControl},
                                           {"tool options", FormControl}, {"palette", FormPalette}};
    const bool framed = PumpUntil(
        [&shown] {
            if (!MainForm->HasFrame()) return false;
            for (const TNamedForm& s : shown)
                if (!s.form->HasFrame()) return false;
            return true;
        },
        15);
    // The layout settles once the last frame arrived.
    PumpDemoEvents(60);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const bool saved = SaveDemoShot(shot, pngPath);
    const int faults = framed ? Judge(shown) : 1;
    if (!framed) std::printf("not every window got its frame\n");
    DestroyProgramForms();
    manager.terminate();
    manager.waitForFinished(3000);
    return saved && faults == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(first_start_layout, vorn::Run);
