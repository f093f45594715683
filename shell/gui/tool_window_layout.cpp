#include "shell/gui/tool_window_layout.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <vector>

#include "foundation/config_file.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/timer.h"
#include "shell/gui/align_win.h"
#include "shell/gui/main.h"
#include "shell/gui/toolbar_win.h"
#include "shell/window_fit.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"
#include "view/gui/tool_window_place.h"

namespace vorn {
namespace {

// Calls the visitor with each tool window in layout order (null where a
// window is not made) and the settings section that keeps its place.
template <class TVisit>
void ForEachToolWindow(TVisit visit)
{
    visit(FormNavi, "NaviWindow");
    visit(FormAlign, "AlignWindow");
    visit(FormLayer, "LayerWindow");
    visit(FormObject, "ObjectWindow");
    visit(FormControl, "ControlWindow");
    visit(FormObjectFiller, "ObjectFillerWindow");
    visit(FormColor, "ColorWindow");
    visit(FormPalette, "PaletteWindow");
    visit(FormBrush, "BrushWindow");
    visit(FormBrushControl, "BrushControlWindow");
    visit(FormToolbar, "ToolWindow");
}

// Whether the section keeps a place: without one the window took its
// default place.
bool StoresPlace(const CConfigFile& config, const char* section)
{
    int32_t left = 0;
    return config.GetNum(section, "Left", left);
}

// The window manager sends no event when it frames a window, so the frames
// are looked for every 50 ms for about five seconds.
constexpr int kFramePollMs = 50;
constexpr int kFramePolls = 100;

struct TFrameWatch {
    std::vector<TForm*> waiting;  // only compared: the forms may be gone
    bool mainWaiting = false;     // TMainForm::FitToAreaWhenFramed, no frame yet
    bool mainFrameAwaited = false;  // the main window's frame moves the layout
    // The tool windows a frame that comes lays out again (only compared).
    std::vector<const TForm*> layOut;
    int pollsLeft = 0;
    QPointer<TTimer> timer;
};

TFrameWatch& Watch()
{
    static TFrameWatch watch;
    return watch;
}

// The screen area windows may take: the primary screen's without its
// panels; empty without a screen.
QRect AvailableArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Moves a window back inside the area, shrinking it where it is larger.
void KeepInside(TForm& form, const QRect& area)
{
    const QRect b = form.Bounds();
    const int w = std::min(b.width(), area.width()), h = std::min(b.height(), area.height());
    const int x = std::clamp(b.x(), area.left(), area.left() + area.width() - w);
    const int y = std::clamp(b.y(), area.top(), area.top() + area.height() - h);
    if (QRect(x, y, w, h) != b) form.SetBounds(x, y, w, h);
}

// Whether any of the shown tool windows but `self` covers part of the place.
bool PlaceIsTaken(const QRect& place, const TForm* self)
{
    bool taken = false;
    ForEachToolWindow([&](TForm* form, const char*) {
        if (form && form != self && form->Visible() && form->Bounds().intersects(place)) taken = true;
    });
    return taken;
}

// The layer window stands at the bottom of the right-hand column, under the
// tool-option window. The tool-option window grows right and down with the
// current tool's panel, so it is given the room of its largest panel. Where
// the column cannot hold that room and the layer window's full height, the
// tool-option window moves out of the column, its room right above the
// palette, when that place is free; else the layer window gives up its top
// rows, down to one row of layers: shrunk to nothing it would not show at
// all. Where even that row does not fit, it stands over the foot of the
// tool-option window.
void FitLayerWindowUnderToolOptions()
{
    if (!FormLayer || !FormControl || !FormLayer->Visible() || !FormControl->Visible()) return;
    QRect layer = FormLayer->Bounds();
    const QRect options = FormControl->Bounds();
    QRect room(options.topLeft(), FormControl->LargestSize());
    if (!layer.intersects(room)) return;
    if (FormPalette && FormPalette->Visible()) {
        const QRect palette = FormPalette->Bounds();
        room.moveBottomRight(QPoint(palette.right(), palette.top() - 1));
        if (!PlaceIsTaken(room, FormControl) && AvailableArea().contains(room)) {
            FormControl->SetBounds(room.x(), room.y(), options.width(), options.height());
            return;
        }
        room.moveTopLeft(options.topLeft());
    }
    layer.setTop(std::min(room.bottom() + 1, layer.bottom() + 1 - FormLayer->HeightForRows(1)));
    FormLayer->SetBounds(layer.x(), layer.y(), layer.width(), layer.height());
}

// Lays out again, in layout order, the tool windows of the list, each
// leaning on the places the others have now; the layer window, when it is
// one of them, makes room for the tool options. The others stay.
void LayOutPicked(const std::vector<const TForm*>& picked)
{
    const auto isPicked = [&picked](const TForm* form) {
        return form && std::find(picked.begin(), picked.end(), form) != picked.end();
    };
    ForEachToolWindow([&](auto* form, const char*) {
        if (isPicked(form)) form->ResetPlacement();
    });
    if (isPicked(FormLayer)) FitLayerWindowUnderToolOptions();
    const QRect area = AvailableArea();
    if (!area.isValid()) return;
    ForEachToolWindow([&](TForm* form, const char*) {
        if (isPicked(form) && form->Visible()) KeepInside(*form, area);
    });
}

void PollFrames(TObject*)
{
    TFrameWatch& watch = Watch();
    bool arrived = false;
    // The main window was fitted to the screen before its frame was known:
    // with the frame it is fitted again, frame inside.
    if (watch.mainWaiting && MainForm && MainForm->HasFrame()) {
        watch.mainWaiting = false;
        MainForm->FitToAreaWhenFramed = false;
        const QRect b = MainForm->Bounds();
        const NRECT fit = FitOnScreen(NRECT(b.x(), b.y(), b.width(), b.height()), MonitorAreaRects());
        MainForm->SetBounds(fit.x, fit.y, fit.width, fit.height);
        arrived = true;
    }
    // The tool windows' default places hang from the main window's menu row.
    if (watch.mainFrameAwaited && MainForm && MainForm->HasFrame()) {
        watch.mainFrameAwaited = false;
        arrived = true;
    }
    ForEachToolWindow([&](TForm* form, const char*) {
        const auto it = std::find(watch.waiting.begin(), watch.waiting.end(), form);
        if (!form || it == watch.waiting.end() || !form->HasFrame()) return;
        watch.waiting.erase(it);
        arrived = true;
    });
    if (arrived && !watch.layOut.empty()) LayOutPicked(watch.layOut);
    const bool awaited = !watch.waiting.empty() || watch.mainWaiting || watch.mainFrameAwaited;
    if (!awaited || --watch.pollsLeft <= 0) watch.timer->Enabled = false;
}

// Every tool window made.
std::vector<const TForm*> ToolWindows()
{
    std::vector<const TForm*> made;
    ForEachToolWindow([&made](const TForm* form, const char*) {
        if (form) made.push_back(form);
    });
    return made;
}

// The shown tool windows that have no frame yet.
std::vector<TForm*> UnframedToolWindows()
{
    std::vector<TForm*> unframed;
    ForEachToolWindow([&unframed](TForm* form, const char*) {
        if (form && form->Visible() && !form->HasFrame()) unframed.push_back(form);
    });
    return unframed;
}

// Looks for the frames the watch waits for, the main window's among them
// when it is to be fitted again.
void WatchFrames()
{
    TFrameWatch& watch = Watch();
    watch.mainWaiting = MainForm && MainForm->FitToAreaWhenFramed && !MainForm->HasFrame();
    if ((watch.waiting.empty() && !watch.mainWaiting && !watch.mainFrameAwaited) || !MainForm) return;
    if (!watch.timer) {
        watch.timer = new TTimer(MainForm);
        watch.timer->Interval = kFramePollMs;
        watch.timer->OnTimer = PollFrames;
    }
    watch.pollsLeft = kFramePolls;
    watch.timer->Enabled = true;
}

}  // namespace

void LayOutToolWindows() { LayOutPicked(ToolWindows()); }

bool StoresAToolWindowPlace(const CConfigFile& config)
{
    bool stored = false;
    ForEachToolWindow([&](const TForm*, const char* section) { stored = stored || StoresPlace(config, section); });
    return stored;
}

void LayOutUnplacedToolWindows(const CConfigFile& config)
{
    std::vector<const TForm*> unplaced;
    ForEachToolWindow([&](const TForm* form, const char* section) {
        if (form && !StoresPlace(config, section)) unplaced.push_back(form);
    });
    if (unplaced.empty()) return;
    LayOutPicked(unplaced);
    TFrameWatch& watch = Watch();
    watch.waiting = UnframedToolWindows();
    watch.mainFrameAwaited = MainForm && !MainForm->HasFrame();
    watch.layOut = unplaced;
    WatchFrames();
}

void KeepToolWindowsOnScreen()
{
    const std::vector<NRECT> areas = MonitorAreaRects();
    ForEachToolWindow([&areas](TForm* form, const char*) {
        if (!form || !form->Visible()) return;
        const QRect b = form->Bounds();
        const NRECT fit = FitOnScreen(NRECT(b.x(), b.y(), b.width(), b.height()), areas);
        if (fit != NRECT(b.x(), b.y(), b.width(), b.height())) form->SetBounds(fit.x, fit.y, fit.width, fit.height);
    });
}

void SettleToolWindowLayout()
{
    TFrameWatch& watch = Watch();
    watch.waiting = UnframedToolWindows();
    watch.mainFrameAwaited = false;
    watch.layOut = ToolWindows();
    WatchFrames();
}

void FitMainWindowWhenFramed()
{
    TFrameWatch& watch = Watch();
    watch.waiting.clear();
    watch.mainFrameAwaited = false;
    watch.layOut.clear();
    WatchFrames();
}

}  // namespace vorn
