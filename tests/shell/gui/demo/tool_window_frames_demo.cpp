// The tool windows at their first start under a window manager that frames
// windows some moments after they are shown: once every frame has arrived,
// the windows stacked in the right-hand column stand frame on frame, none
// covering another's title bar. Exits 0 when they do.
//   screenshot_demos tool_window_frames <png-path>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <vector>

#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_win.h"
#include "program_demo.h"
#include "shell/gui/align_win.h"
#include "shell/gui/toolbar_win.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"
#include "window_manager_demo.h"

namespace vorn {
namespace {

// Run starts the window manager, then the program, and pumps events until each of the ten listed
// forms reports a frame. Only then does Judge compare their Bounds and count the faults, printing
// one line for each. The process result joins that count with whether the picture was saved. The
// forms are global pointers held here without ownership, so they must be read before
// DestroyProgramForms.
struct TNamedForm {
    const char* name;
    TForm* form;
};

// Returns the number of faults, 0 when the layout is right. Two passes are needed: the first finds
// overlaps, the second also catches gaps between neighbours.
int Judge()
{
    const std::vector<TNamedForm> column = {{"navigator", FormNavi},   {"snap", FormAlign},
                                            {"layer", FormLayer},      {"object", FormObject},
                                            {"colour", FormColor},     {"tool palette", FormToolbar},
                                            {"brush", FormBrush},      {"brush control", FormBrushControl},
                                            {"tool options", FormControl}, {"palette", FormPalette}};
    int faults = 0;
    for (size_t i = 0; i < column.size(); ++i) {
        // Starting at i + 1 visits each pair once and never tests a form against itself. "Covers"
        // in the message follows list order, not which window is on top.
        for (size_t j = i + 1; j < column.size(); ++j) {
            if (!column[i].form->Bounds().intersects(column[j].form->Bounds())) continue;
            const QRect a = column[i].form->Bounds(), b = column[j].form->Bounds();
            std::printf("%s (%d,%d %dx%d) covers %s (%d,%d %dx%d)\n", column[i].name, a.x(), a.y(), a.width(),
                        a.height(), column[j].name, b.x(), b.y(), b.width(), b.height());
            ++faults;
        }
    }
    const struct {
        const char* upper;
        TForm* above;
        TForm* below;
    } stacks[] = {{"brush control on brush", FormBrushControl, FormBrush},
                  {"brush on object", FormBrush, FormObject},
                  {"snap under navigator", FormNavi, FormAlign}};
    for (const auto& s : stacks) {
        // QRect's bottom() is the last row inside, hence the + 1: a form at y 40 with height 300
        // has bottom() 339, so the one below must start at 340.
        if (s.above->Bounds().bottom() + 1 == s.below->Bounds().top()) continue;
        std::printf("%s: %d, %d\n", s.upper, s.above->Bounds().bottom() + 1, s.below->Bounds().top());
        ++faults;
    }
    return faults;
}

int Run(const char* pngPath)
{
    QProcess manager;
    // Must come before the program starts, so that its windows are shown to a manager already
    // framing.
    if (!StartWindowManager(manager)) {
        std::fprintf(stderr, "the window manager did not start\n");
        return 1;
    }
    if (!StartProgramDemo(1280, 980, 400, 300)) return 1;
    const std::vector<TForm*> shown = {FormNavi,  FormAlign, FormLayer,        FormObject,  FormColor,
                                       FormToolbar, FormBrush, FormBrushControl, FormControl, FormPalette};
    const bool framed = PumpUntil(
        [&shown] {
            for (TForm* form : shown)
                if (!form->HasFrame()) return false;
            return true;
        },
        15);
    PumpDemoEvents(30);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const bool saved = SaveDemoShot(shot, pngPath);
    // Without every frame after about 15 seconds the layout is not judged and counts as one fault;
    // the picture is still saved.
    const int faults = framed ? Judge() : 1;
    for (TForm* form : shown)
        if (!form->HasFrame()) std::printf("%s has no frame\n", form->Caption().c_str());
    DestroyProgramForms();
    manager.terminate();
    manager.waitForFinished(3000);
    return saved && faults == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(tool_window_frames, vorn::Run);
