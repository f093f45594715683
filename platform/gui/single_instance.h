#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <QObject>

class QLocalServer;

namespace vorn {

// The data word that marks a hand-over message.
constexpr uint32_t kHandOverWord = 0x48064806u;
// The longest path a hand-over carries.
constexpr size_t kHandOverMaxPath = 4096;

// One running instance per user. The first start holds a lock file and
// listens on a private local socket (owner-only, in the user's runtime
// folder); a later start finds the lock held, sends its file argument over
// the socket and exits. A socket left by a crashed run is removed; messages
// from another user or without the data word are ignored.
//
// Message: the data word and the path's byte length (32-bit little-endian
// each), then the path's bytes. An empty path only raises the window.
class CSingleInstance : public QObject {
public:
    // `folder`: where the lock and the socket live; empty: $XDG_RUNTIME_DIR
    // (or a private folder in /tmp).
    explicit CSingleInstance(const std::string& name = "kelpad", const std::string& folder = std::string());
    ~CSingleInstance() override;

    // True when this process is the first instance (it then listens).
    bool Acquire();
    // Sends a path to the first instance, waiting a little for one that
    // holds the lock but does not listen yet; true when it was delivered.
    bool SendToFirst(const std::string& path);

    // The first instance receives a hand-over: raise and restore the main
    // window, then open the path unless it is empty.
    std::function<void(const std::string& path)> OnHandOver;

    std::string SocketPath() const { return folder_ + "/" + name_ + ".socket"; }
    std::string LockPath() const { return folder_ + "/" + name_ + ".lock"; }

private:
    void Receive();

    std::string name_;
    std::string folder_;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
};

// A command-line path as the running instance must get it: absolute against
// the given working folder.
std::string AbsoluteHandOverPath(const std::string& argument, const std::string& workingFolder);

}  // namespace vorn
