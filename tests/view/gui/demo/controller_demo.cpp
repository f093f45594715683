// A document window driven by real window-system events through the input
// controller, photographed on a virtual X display: a black pressure stroke
// drawn with a pen, a rectangle filled with the mouse, a lasso selection
// with its marching ants, and the status line with the last ruler
// measurement. Exits 0 when the shot shows the stroke, the fill and the ants
// and the status line holds the measurement.
//   screenshot_demos controller_gui <png-path>

#include <QImage>
#include <QPointingDevice>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "brush/manga_control.h"
#include "brush/stroke_analyzer.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "foundation/numeric.h"
#include "platform/gui/form.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/tablet_input.h"
#include "support/screenshot_demo.h"
#include "view/controller_host.h"
#include "view/gui/input_compression.h"
#include "view/gui/manga_view_gui.h"
#include "view/manga_event.h"
#include "view/manga_system.h"
#include "view/program_host.h"
#include "view/snap_settings.h"
#include "view/tablet.h"
#include "view/tool_state.h"

namespace vorn {
namespace {

constexpr int kClientW = 560, kClientH = 400;

// Event passes of a pump between steps of the demo.
constexpr int kPumpRounds = 10;

// How near a pixel must be to a colour, per channel, to count as it.
constexpr int kColourTolerance = 40;

// One object fills both host roles: Run hands it to the event controller through Attach and
// installs it with SetProgramHost. The progress calls do nothing, as the demo shows no progress.
class CDemoHost : public IControllerHost, public IProgramHost {
public:
    std::string UiText(uint8_t id) override
    {
        static const std::map<int, const char*> texts = {
            {55, "位置"}, {57, "範囲"}, {58, "サイズ"}, {109, "範囲"}, {110, "距離"}, {111, "角度"}, {112, "度"},
        };
        // An id outside the table gives an empty string. Run searches the status line for the text
        // of id 110, so a change to that entry needs the same change in the check.
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    void BeginProgress(bool) override {}
    void LockProgressCancel() override {}
    void EndProgress() override {}
    TProgressProc GetProgressCallback() override { return TProgressProc(); }
};

const QPointingDevice* Stylus()
{
    // The pen events carry a pointer to this device, so it has to outlive the stroke and is not
    // deleted here.
    auto* d = new QPointingDevice("demo stylus", 91, QInputDevice::DeviceType::Stylus,
                                  QPointingDevice::PointerType::Pen,
                                  QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3,
                                  QString(), QPointingDeviceUniqueId::fromNumericId(91));
    QWindowSystemInterface::registerInputDevice(d);
    return d;
}

// Plays one left-button drag through the window system. The points are in window coordinates, and
// the list must not be empty because its first and last entries are read unchecked.
void MouseDrag(QWindow* window, const std::vector<QPointF>& points)
{
    // The pointer moves to the start with no button down, so that the press happens where it
    // already rests.
    QWindowSystemInterface::handleMouseEvent(window, points[0], window->mapToGlobal(points[0]), Qt::NoButton,
                                             Qt::NoButton, QEvent::MouseMove);
    QWindowSystemInterface::handleMouseEvent(window, points[0], window->mapToGlobal(points[0]), Qt::LeftButton,
                                             Qt::LeftButton, QEvent::MouseButtonPress);
    PumpDemoEvents(2);
    // The first point is sent again as a held move. Pumping after each point delivers it before
    // the next one is queued.
    for (const QPointF& p : points) {
        QWindowSystemInterface::handleMouseEvent(window, p, window->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                                                 QEvent::MouseMove);
        PumpDemoEvents(1);
    }
    // The button state describes the moment after the event, hence NoButton, while LeftButton
    // names the button that changed.
    QWindowSystemInterface::handleMouseEvent(window, points.back(), window->mapToGlobal(points.back()),
                                             Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    PumpDemoEvents(3);
}

int Run(const char* pngPath)
{
    // Comes before any input is sent, so that neighbouring moves are not merged and the stroke
    // keeps its samples.
    DisableInputCompression();
    TForm form;
    form.Caption = "kelpad controller";
    form.ClientWidth = kClientW;
    form.ClientHeight = kClientH;
    auto* status = new TStatusBar(&form);
    status->AddPanel(kClientW);
    status->Align = alBottom;
    auto* box = new TPaintBox(&form);
    box->Align = alClient;
    form.Show();
    PumpDemoEvents(kPumpRounds);

    CMangaEngine doc;
    if (!doc.InitDocument(480, 320, kLayer32)) return 1;
    CMangaSystem system;
    system.grid.visible = false;
    TSnapSettings snap;
    CMangaViewGui view;
    view.Attach(&doc, &snap, &system);
    // The surface is fetched after Show and a pump, when alignment has sized the box to the room
    // above the status bar. The view and the handlers below all draw on this one surface.
    CWindowSurface* surface = box->Surface();
    view.window = surface;
    view.ResizeViewport(surface->Width(), surface->Height());
    view.CenterCanvas();
    view.UpdateViewport(true, false, -1);
    view.Render(surface, true, false, false);

    TMangaToolState tools;
    CMangaControl control;
    control.brush.size = control.brush.R = 14;
    CMangaUndo undo;
    CStrokeAnalyzer analyzer;
    CTablet tablet;
    tablet.Initialize(kTabletMapVirtual);
    tablet.contextOpen = true;  // the demo's stylus is registered below
    CDemoHost host;
    CMangaEvent event;
    event.Attach(&view, &tools, &undo, &control, &tablet, &analyzer, &host);
    SetProgramHost(&host);

    const auto show = [&] { status->Panels(0)->Text = event.statusText; };
    const auto button = [](TMouseButton b) { return b == mbRight ? kButtonRight : b == mbMiddle ? kButtonMiddle : kButtonLeft; };
    // A move event does not say which button is held, so the button of the last press is
    // remembered here and passed on with each move.
    int dragButton = kButtonLeft;
    box->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        dragButton = button(b);
        event.MouseDown(surface, dragButton, x, y);
        show();
    };
    box->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
        event.MouseMove(surface, dragButton, x, y);
        show();
    };
    box->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        event.MouseUp(surface, button(b), x, y);
        show();
    };
    // Pen input reaches the controller as tablet messages, not through the box's mouse handlers.
    // Other messages pass untouched. The last packet holds screen coordinates, which are turned
    // into the box's own before the call.
    Application->OnMessage = [&](TMsg& msg, bool& handled) {
        if (msg.message != CTablet::kMsgPacket && msg.message != CTablet::kMsgProximity) return;
        const TTabletPacket& last = GetTabletInput().Last();
        const TPoint p = box->ScreenToClient(TPoint{static_cast<int>(last.x), static_cast<int>(last.y)});
        event.TabletMessage(surface, msg.message, msg.wParam, msg.lParam, p.X, p.Y, handled);
    };

    QWindow* window = form.windowHandle();
    // A pen stroke: a wave whose pressure swells and fades.
    const QPointingDevice* pen = Stylus();
    constexpr int kSamples = 60;
    // Samples 0 to 60 draw the wave and one more, 61, lifts the pen: it has no button and zero
    // pressure, and the clamp on t keeps it at the position of sample 60.
    for (int i = 0; i <= kSamples + 1; ++i) {
        const double t = std::min(i, kSamples) / double(kSamples);
        const QPointF p(60 + 380 * t, 90 + 40 * std::sin(t * 2 * kPi));
        // Pressure starts and ends at 0.15 and peaks in the middle: sample 30 has t = 0.5, so it
        // lies at (250, 90) with pressure 0.15 + 0.85 = 1.
        const double pressure = i > kSamples ? 0 : 0.15 + 0.85 * std::sin(t * kPi);
        QWindowSystemInterface::handleTabletEvent(window, i, pen, p, window->mapToGlobal(p),
                                                  i > kSamples ? Qt::NoButton : Qt::LeftButton, pressure, 0, 0, 0,
                                                  0, 0);
        PumpDemoEvents(1);
    }
    // The pen leaves before the mouse takes over. Its timestamp, 62, follows on from the lift at
    // 61.
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, kSamples + 2, pen, false);
    PumpDemoEvents(3);

    // The controller was attached to this tool state by pointer, so setting the fields between
    // drags chooses the tool for the next one.
    tools.category = kToolFill;
    control.SetForeColor(0xFF2060D0);
    MouseDrag(window, {QPointF(90, 180), QPointF(150, 220), QPointF(230, 260)});

    tools.category = kToolSelect;
    tools.subSelect = 3;
    std::vector<QPointF> lasso;
    // Step 36 is a full turn, so the path ends at its starting point, (450, 240), and the outline
    // is closed.
    for (int i = 0; i <= 36; ++i) {
        const double a = i * 2 * kPi / 36;
        // The cosine factor makes the outline uneven: at 60° the height is scaled by 0.7 and y is
        // about 273, at 120° it is scaled by 1.3 and y is about 302.
        lasso.emplace_back(380 + 70 * std::cos(a), 240 + 55 * std::sin(a) * (1 + 0.3 * std::cos(3 * a)));
    }
    MouseDrag(window, lasso);

    tools.category = kToolView;
    tools.subView = 5;
    // From the first point to the last is 240 across and 40 down, and the root of 59200 is about
    // 243.3, which is where the 243 pixel checked below comes from.
    MouseDrag(window, {QPointF(60, 300), QPointF(200, 320), QPointF(300, 340)});
    view.DrawAnts(surface, 0, 0, 0);
    // The grab reads what is on the screen, so the ants just drawn must be shown before it is
    // taken.
    PumpDemoEvents(kPumpRounds);

    QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const int black = CountNearColour(shot, qRgb(0, 0, 0), kColourTolerance);
    const int blue = CountNearColour(shot, qRgb(0x20, 0x60, 0xD0), kColourTolerance);
    const std::string text = event.statusText;
    const bool ruler = text.find("距離") != std::string::npos && text.find("( 243 pixel") != std::string::npos;
    std::printf("black %d, blue %d, strokes %zu, undo '%s', status '%s'\n", black, blue, analyzer.GetStrokeCount(),
                undo.GetUndoRecord() ? undo.GetUndoRecord()->label.c_str() : "", text.c_str());
    // Each part of the demo has its own condition: black for the pen stroke, blue for the fill,
    // the text for the ruler and the active selection for the lasso. A full 140 by 80 fill is
    // 11200 pixels, so 8000 leaves room for what the lasso or ants cover.
    return black > 1500 && blue > 8000 && ruler && doc.GetActiveSelection()->IsPresent() ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(controller_gui, vorn::Run);
