// The program started as a person starts it: a new process, with a fresh
// settings folder, on the X display of the environment (Xvfb, with or
// without a window manager), timed from the start of the process until its
// main window is on the screen and painted, seen from outside as another
// client sees it: the program's wide window whose menu band is no longer
// one flat colour. The process is then ended. Beside the time, the
// processor time the process spent (user and system) up to that moment.
// Without a display the benchmark is skipped.
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "bench_folder.h"

namespace vorn {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(30);
constexpr auto kPoll = std::chrono::milliseconds(2);
// The main window is the program's only window this wide at start.
constexpr int kMainWindowMinWidth = 640;
// Rows of the main window's top that show its menu bar once painted.
constexpr int kBandRows = 24;
// The root, a window manager's frame, the program's window.
constexpr int kWindowDepth = 2;

// Windows vanish and move off the screen while they are read: such errors
// only mean the window is not shown painted.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// Whether a window as wide as the main window shows more than one colour
// over its top band.
bool ShowsPainting(Display* display, Window window)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable || a.width < kMainWindowMinWidth ||
        a.height < 2)
        return false;
    const int band = std::min(a.height, kBandRows);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(band),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool mixed = false;
    for (int y = 0; y < band && !mixed; ++y)
        for (int x = 0; x < a.width && !mixed; ++x) mixed = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return mixed;
}

// The process that made a window, by the property Qt sets on its
// top-level windows; 0 when it has none.
pid_t WindowProcess(Display* display, Window window, Atom pidAtom)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &value) == Success &&
        value && format == 32 && items == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value));
    if (value) XFree(value);
    return pid;
}

// Whether a window of the process, a child of the window or of a window
// manager's frame below it, shows painted.
bool ProcessShowsPainting(Display* display, Window window, pid_t pid, Atom pidAtom, int depth)
{
    if (WindowProcess(display, window, pidAtom) == pid && ShowsPainting(display, window)) return true;
    if (depth == 0) return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    bool painted = false;
    for (unsigned i = 0; i < count && !painted; ++i)
        painted = ProcessShowsPainting(display, children[i], pid, pidAtom, depth - 1);
    if (children) XFree(children);
    return painted;
}

// Starts the program with its own settings and instance folders, so that
// neither settings nor a running program of the user's take part.
pid_t StartProgram(const std::string& settings, const std::string& runtime)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    execl(VORN_PROGRAM, VORN_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
}

void BM_ProgramStartToPaintedWindow(benchmark::State& state)
{
    const char* name = std::getenv("DISPLAY");
    Display* display = name && *name ? XOpenDisplay(name) : nullptr;
    if (!display) {
        state.SkipWithError("no X display");
        return;
    }
    XSetErrorHandler(IgnoreError);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    double cpuMs = 0;
    for (auto _ : state) {
        const std::string settings = MakeBenchFolder(), runtime = MakeBenchFolder();
        const auto start = Clock::now();
        const pid_t pid = StartProgram(settings, runtime);
        bool painted = false;
        while (pid > 0 && !painted && Clock::now() - start < kGiveUp) {
            painted = ProcessShowsPainting(display, DefaultRootWindow(display), pid, pidAtom, kWindowDepth);
            if (!painted) std::this_thread::sleep_for(kPoll);
        }
        const auto shown = Clock::now();
        // Its processor time up to now: stopped first, then ended.
        struct rusage usage = {};
        if (pid > 0) {
            kill(pid, SIGSTOP);
            kill(pid, SIGKILL);
            int status = 0;
            wait4(pid, &status, 0, &usage);
        }
        if (!painted) {
            state.SkipWithError("the main window did not appear painted");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        cpuMs += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    state.counters["process_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    XCloseDisplay(display);
}
BENCHMARK(BM_ProgramStartToPaintedWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
