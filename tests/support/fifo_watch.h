#pragma once
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

// A named pipe that counts how often the code under test opened it for
// reading. A watcher thread keeps trying to open the writing end without
// waiting, which succeeds only while a reader holds the pipe open; each
// success is counted and at once closed again, so that a reader stuck in
// its open call gets an empty pipe and returns instead of hanging the test.
class CFifoWatch {
public:
    explicit CFifoWatch(const std::string& path) : path(path)
    {
        made = mkfifo(path.c_str(), 0600) == 0;
        watcher = std::thread([this] {
            while (!stop) {
                const int fd = open(this->path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ++readersSeen;
                    close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~CFifoWatch()
    {
        stop = true;
        watcher.join();
    }
    CFifoWatch(const CFifoWatch&) = delete;
    CFifoWatch& operator=(const CFifoWatch&) = delete;

    // Whether the pipe could be made at all.
    bool Made() const { return made; }
    // Times a reader was found holding the pipe open.
    int ReadersSeen() const { return readersSeen; }

private:
    std::string path;
    bool made = false;
    std::atomic<bool> stop{false};
    std::atomic<int> readersSeen{0};
    std::thread watcher;
};

}  // namespace vorn
