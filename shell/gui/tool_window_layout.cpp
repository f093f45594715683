#include "shell/gui/tool_window_layout.h"

#include <algorithm>
#include <vector>

#include <QPointer>

#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/timer.h"
#include "shell/gui/align_win.h"
#include "shell/gui/main.h"
#include "shell/gui/toolbar_win.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"

namespace vorn {
namespace {

// Calls the visitor with each tool window in layout order (null where a
// window is not made).
template <class TVisit>
void ForEachToolWindow(TVisit visit)
{
    visit(FormNavi);
    visit(FormAlign);
    visit(FormLayer);
    visit(FormObject);
    visit(FormControl);
    visit(FormObjectFiller);
    visit(FormColor);
    visit(FormPalette);
    visit(FormBrush);
    visit(FormBrushControl);
    visit(FormToolbar);
}

// The window manager sends no event when it frames a window, so the frames
// are looked for every 50 ms for about five seconds.
constexpr int kFramePollMs = 50;
constexpr int kFramePolls = 100;

struct TFrameWatch {
    std::vector<TForm*> waiting;  // only compared: the forms may be gone
    int pollsLeft = 0;
    QPointer<TTimer> timer;
};

TFrameWatch& Watch()
{
    static TFrameWatch watch;
    return watch;
}

void PollFrames(TObject*)
{
    TFrameWatch& watch = Watch();
    bool arrived = false;
    ForEachToolWindow([&](TForm* form) {
        const auto it = std::find(watch.waiting.begin(), watch.waiting.end(), form);
        if (!form || it == watch.waiting.end() || !form->HasFrame()) return;
        watch.waiting.erase(it);
        arrived = true;
    });
    if (arrived) LayOutToolWindows();
    if (watch.waiting.empty() || --watch.pollsLeft <= 0) watch.timer->Enabled = false;
}

}  // namespace

void LayOutToolWindows()
{
    ForEachToolWindow([](auto* form) {
        if (form) form->ResetPlacement();
    });
}

void SettleToolWindowLayout()
{
    TFrameWatch& watch = Watch();
    watch.waiting.clear();
    ForEachToolWindow([&watch](TForm* form) {
        if (form && form->Visible() && !form->HasFrame()) watch.waiting.push_back(form);
    });
    if (watch.waiting.empty() || !MainForm) return;
    if (!watch.timer) {
        watch.timer = new TTimer(MainForm);
        watch.timer->Interval = kFramePollMs;
        watch.timer->OnTimer = PollFrames;
    }
    watch.pollsLeft = kFramePolls;
    watch.timer->Enabled = true;
}

}  // namespace vorn
