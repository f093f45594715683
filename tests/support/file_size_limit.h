#pragma once
#include <csignal>
#include <sys/resource.h>

namespace vorn {

// Makes every write that would grow a file of this process past `bytes`
// fail (EFBIG) while the object lives: the injected write failure of the
// save tests, which reaches the program's own write calls unchanged.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousSignal);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousSignal)(int) = nullptr;
};

}  // namespace vorn
