// The pen on the canvas of a document window, as a person draws: a sample
// handed to the window system, dispatched by Qt to the canvas, painted by
// the input controller, and the canvas's repaint flushed from the window's
// backing store. Strokes cross an A4 page at 600 dpi with brush diameters 5
// and 50, from the mouse and from a pen (its tablet packet and the mouse
// event a platform makes of it). Beside the CPU time per sample, the wall
// time from handing the sample over to the flush: its mean and the worst
// sample of the run, and the largest CPU time of one sample; for the first
// stroke on the new page, the largest CPU time of one of its samples and
// the page faults the process took over them (memory the stroke touches for
// the first time), and the most page faults of one sample in the run. Runs
// on Qt's offscreen platform unless a display is chosen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointingDevice>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <sys/resource.h>

#include "bench_folder.h"
#include "bench_require.h"
#include "brush/manga_control.h"
#include "document/manga_engine.h"
#include "foundation/numeric.h"
#include "platform/app_folder.h"
#include "platform/gui/paint_box.h"
#include "platform/tick_clock.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "view/gui/input_compression.h"

namespace vorn {
namespace {

constexpr int kA4Width = 4961, kA4Height = 7016;  // 210 x 297 mm at 600 dpi
constexpr int kSamplesPerStroke = 64;
constexpr int kPenSampleMs = 5;  // a 200 Hz pen
// A sample that has shown nothing this long after it was handed over
// painted no pixels: it is counted apart, not timed as a sample that
// reached the screen.
constexpr std::chrono::milliseconds kPaintDeadline{250};
// Turns of the event loop that let the start and end of a stroke settle.
constexpr int kSettleTurns = 200;
// Time for the start-up's own timers (the windows fitted to their frames)
// to have run before the first sample: a person does not draw sooner.
constexpr int kStartUpSettleMs = 300;

// The CPU time of this thread: with wall time beside it, a worst sample
// that only waited for the core shows as such.
double ThreadCpuMs()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The minor page faults of the whole process so far, the worker threads'
// included.
int64_t ProcessPageFaults()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Notes a paint of the canvas: the flush of the window's backing store
// follows it within the same turn of the event loop.
class CPaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// The program's windows with one A4 page open, and the window-system
// devices the samples come from.
struct TPenRig {
    CFakeTickClock clock{10000};
    TMDIChild* child = nullptr;
    QWidget* canvas = nullptr;
    QWidget* top = nullptr;
    QWindow* window = nullptr;
    CPaintWatch watch;
    std::unique_ptr<QPointingDevice> stylus;
    uint64_t stamp = 0;

    TPenRig(double diameter, bool pen)
    {
        SetAppFolder(MakeBenchFolder());
        DisableInputCompression();
        CreateProgramForms();
        MainForm->SetBounds(0, 0, 1600, 1000);
        MainForm->Show();
        RunEventLoopFor(kStartUpSettleMs);
        MainForm->SetBounds(0, 0, 1600, 1000);
        QApplication::processEvents();
        auto page = std::make_unique<CMangaEngine>();
        BenchRequire(page->InitDocument(kA4Width, kA4Height, kLayer32));
        child = MainForm->AddDocumentWindow(std::move(page));
        BenchRequire(child != nullptr, "the document window");
        QApplication::processEvents();
        MainForm->TimerWatchTimer(MainForm);
        MainForm->MangaControl->brush.size = MainForm->MangaControl->brush.R = diameter;
        canvas = child->PaintBoxView->Widget();
        top = canvas->window();
        window = top->windowHandle();
        canvas->installEventFilter(&watch);
        if (pen) {
            MainForm->Tablet.contextOpen = true;
            stylus = std::make_unique<QPointingDevice>(
                "bench stylus", 93, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3, QString(),
                QPointingDeviceUniqueId::fromNumericId(93));
            QWindowSystemInterface::registerInputDevice(stylus.get());
        }
        QApplication::processEvents();
    }
    ~TPenRig()
    {
        canvas->removeEventFilter(&watch);
        DestroyProgramForms();
        QApplication::processEvents();
        SetAppFolder("");
    }

    static void RunEventLoopFor(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Sample i of a stroke, in the canvas's coordinates: a wide arc over
    // its middle.
    QPointF Point(int i) const
    {
        const double t = (i % kSamplesPerStroke) / double(kSamplesPerStroke);
        return QPointF(canvas->width() * (0.2 + 0.6 * t), canvas->height() * (0.5 + 0.15 * std::sin(t * 2 * kPi)));
    }

    // Hands one sample to the window system and dispatches it.
    void Send(const QPointF& p, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type, double pressure)
    {
        const QPointF local = QPointF(canvas->mapTo(top, p.toPoint()));
        const QPointF global = window->mapToGlobal(local);
        if (stylus)
            QWindowSystemInterface::handleTabletEvent(window, ++stamp, stylus.get(), local, global, held, pressure, 0,
                                                      0, 0, 0, 0);
        QWindowSystemInterface::handleMouseEvent(window, local, global, held, button, type);
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    // Turns the event loop until the canvas has been painted (and so
    // flushed); false when no paint came.
    bool DispatchUntilFlushed()
    {
        watch.painted = false;
        const auto deadline = std::chrono::steady_clock::now() + kPaintDeadline;
        while (!watch.painted && std::chrono::steady_clock::now() < deadline) QApplication::processEvents();
        return watch.painted;
    }
    void Settle()
    {
        for (int turn = 0; turn < kSettleTurns; ++turn) QApplication::processEvents();
    }

    // The press at sample i and the first move, to sample i + 1: with the
    // mouse the stroke shows from the second point on.
    void BeginStroke(int i)
    {
        Send(Point(i), Qt::NoButton, Qt::NoButton, QEvent::MouseMove, 0);
        Send(Point(i), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, 0.3);
        Settle();
        clock.Advance(kPenSampleMs);
        Send(Point(i + 1), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove, 0.3);
        Settle();
    }
    void EndStroke(int i)
    {
        Send(Point(i), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, 0);
        Settle();
    }
};

void BM_PenEventToFlushedScreen(benchmark::State& state)
{
    const bool pen = state.range(1) != 0;
    TPenRig rig(static_cast<double>(state.range(0)), pen);
    using TClock = std::chrono::steady_clock;
    double totalMs = 0, worstMs = 0, worstCpuMs = 0, firstStrokeWorstCpuMs = 0;
    int64_t samples = 0, unpainted = 0, firstStrokeFaults = 0, worstFaults = 0;
    int i = 0;
    for (auto _ : state) {
        if (i % kSamplesPerStroke == 0) {
            state.PauseTiming();
            if (i > 0) rig.EndStroke(i - 1);
            rig.BeginStroke(i);
            ++i;
            state.ResumeTiming();
        }
        ++i;
        rig.clock.Advance(kPenSampleMs);
        const double t = (i % kSamplesPerStroke) / double(kSamplesPerStroke);
        const TClock::time_point start = TClock::now();
        const double startCpu = ThreadCpuMs();
        const int64_t startFaults = ProcessPageFaults();
        rig.Send(rig.Point(i), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove, 0.3 + 0.6 * std::sin(t * kPi));
        const bool flushed = rig.DispatchUntilFlushed();
        const double ms = std::chrono::duration<double, std::milli>(TClock::now() - start).count();
        const int64_t faults = ProcessPageFaults() - startFaults;
        const double cpuMs = ThreadCpuMs() - startCpu;
        worstFaults = std::max(worstFaults, faults);
        if (i < kSamplesPerStroke) {
            firstStrokeFaults += faults;
            firstStrokeWorstCpuMs = std::max(firstStrokeWorstCpuMs, cpuMs);
        }
        if (!flushed) {
            ++unpainted;
            continue;
        }
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        worstCpuMs = std::max(worstCpuMs, cpuMs);
        ++samples;
    }
    rig.EndStroke(i);
    if (rig.child->Engine->GetActiveLayer()->image32.CountTiles() == 0) state.SkipWithError("the strokes left no ink");
    state.counters["mean_ms"] = samples ? totalMs / samples : 0;
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_cpu_ms"] = worstCpuMs;
    state.counters["unpainted"] = static_cast<double>(unpainted);
    state.counters["first_stroke_worst_cpu_ms"] = firstStrokeWorstCpuMs;
    state.counters["first_stroke_faults"] = static_cast<double>(firstStrokeFaults);
    state.counters["worst_sample_faults"] = static_cast<double>(worstFaults);
    state.SetLabel(pen ? "pen" : "mouse");
}
BENCHMARK(BM_PenEventToFlushedScreen)
    ->ArgNames({"diameter", "pen"})
    ->ArgsProduct({{5, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
