#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QObject>

class QSocketNotifier;
class QTimer;

namespace vorn {

// The data word that marks a hand-over message.
constexpr uint32_t kHandOverWord = 0x48064806u;
// The longest path a hand-over carries.
constexpr size_t kHandOverMaxPath = 4096;
// How long a connection may take to deliver its whole message, and how
// many connections are read at once (the oldest gives way to a new one).
constexpr int kHandOverDeadlineMs = 3000;
constexpr size_t kHandOverMaxIncoming = 32;

// How a hand-over went for the start that sent it.
enum class THandOverResult {
    kDelivered,    // the first instance answered: it has the path
    kUnreached,    // nobody listens on the socket
    kUnanswered,   // the first instance did not answer in time, or dropped it
    kPathTooLong,  // longer than kHandOverMaxPath
};

// One running instance per user and display, as each login session has
// its own. The first start holds a lock file and
// listens on a private local socket (owner-only, in the user's runtime
// folder); a later start finds the lock held, sends its file argument over
// the socket and exits. A socket left by a crashed run is removed; messages
// from another user or without the data word are ignored.
//
// Message: the data word and the path's byte length (32-bit little-endian
// each), then the path's bytes. An empty path only raises the window. The
// first instance answers one byte, 1, once it has the whole message.
//
// The first instance never waits on a sender: each connection's bytes are
// gathered as they arrive, from the event loop; a connection that has not
// delivered its message within kHandOverDeadlineMs, or that sends a wrong
// word or too long a length, is dropped, and at most kHandOverMaxIncoming
// are read at once.
class CSingleInstance : public QObject {
public:
    // `folder`: where the lock and the socket live; empty: $XDG_RUNTIME_DIR
    // (or a private folder in /tmp).
    explicit CSingleInstance(const std::string& name = "kelpad", const std::string& folder = std::string());
    ~CSingleInstance() override;

    // True when this process is the first instance (it then listens).
    bool Acquire();
    // Sends a path to the first instance, waiting a little for one that
    // holds the lock but does not listen yet, and for its answer.
    THandOverResult SendToFirst(const std::string& path);

    // The first instance receives a hand-over: raise and restore the main
    // window, then open the path unless it is empty. Called from the event
    // loop, one path at a time in the order they came, and never while
    // `IsBusy` answers true: the paths wait until it answers false.
    std::function<void(const std::string& path)> OnHandOver;
    std::function<bool()> IsBusy;

    std::string SocketPath() const { return folder_ + "/" + name_ + ".socket"; }
    std::string LockPath() const { return folder_ + "/" + name_ + ".lock"; }

private:
    // A connection whose message is still coming.
    struct TIncoming {
        int fd;
        QSocketNotifier* notifier;  // null until it is watched
        std::string bytes;
        uint32_t since;
    };

    // Takes every waiting connection and reads what it has sent.
    void Accept();
    // Gathers what a connection has sent: a whole message is answered and
    // its path waits for OnHandOver, a wrong or broken one is dropped. True
    // while more of the message is to come.
    bool Read(int fd);
    void Drop(int fd);
    // Drops the connections past their deadline, hands the waiting paths
    // over, and keeps the timer running while either is left.
    void Tick();
    void Deliver();

    std::string name_;
    std::string folder_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    QSocketNotifier* accepting_ = nullptr;
    QTimer* timer_ = nullptr;
    std::vector<TIncoming> incoming_;
    std::deque<std::string> waiting_;
    bool delivering_ = false;
};

// A command-line path as the running instance must get it: absolute against
// the given working folder.
std::string AbsoluteHandOverPath(const std::string& argument, const std::string& workingFolder);

// The instance name for a display: "kelpad" and the display's name, which
// names the same X display alike with or without its screen number
// (":0" and ":0.0"), in letters, digits and '_' alone. Without a display,
// "kelpad".
std::string InstanceName(const std::string& display);

// The display this process shows its windows on: $DISPLAY under X,
// $WAYLAND_DISPLAY (default "wayland-0") under Wayland, empty elsewhere.
// Needs the application object.
std::string CurrentDisplay();

}  // namespace vorn
