#include "platform/gui/single_instance.h"

#include <QGuiApplication>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/tick_clock.h"

namespace vorn {

namespace {

// A later start tries to reach a first instance that holds the lock for
// this long, and then waits this long for its answer.
constexpr int kConnectMs = 2000;
constexpr int kAnswerMs = 10000;
constexpr int kRetryMs = 20;
// The first instance looks at deadlines and waiting paths this often.
constexpr int kTickMs = 100;
constexpr size_t kHeaderBytes = 8;
constexpr size_t kMaxMessageBytes = kHeaderBytes + kHandOverMaxPath;
// The connections the system holds for the event loop to take: a burst of
// starts waits there, and past it a start tries again.
constexpr int kListenBacklog = 64;
constexpr char kAnswer = 1;
// Keeps the socket's path inside what a local address can hold.
constexpr size_t kMaxDisplayName = 48;

// The user's runtime folder, or a private folder of the user's in /tmp.
std::string DefaultFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        if (*runtime) return runtime;
    }
    std::string folder = "/tmp/kelpad-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    return folder;
}

// A folder that only this user can reach: owned by the user, no access for
// group or others.
bool IsPrivateFolder(const std::string& folder)
{
    struct stat st {};
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

bool PeerIsThisUser(int fd)
{
    struct ucred cred {};
    socklen_t length = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == getuid();
}

// A socket listening at the path (owner only), without waiting; -1 when it
// cannot be made.
int Listen(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return -1;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, kListenBacklog) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

uint32_t Little32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

void AppendLittle32(QByteArray& bytes, uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>(v >> (8 * i)));
}

}  // namespace

CSingleInstance::CSingleInstance(const std::string& name, const std::string& folder)
    : name_(name), folder_(folder.empty() ? DefaultFolder() : folder)
{
}

CSingleInstance::~CSingleInstance()
{
    // Each notifier goes before its socket closes.
    for (const TIncoming& in : incoming_) {
        delete in.notifier;
        close(in.fd);
    }
    if (listenFd_ >= 0) {
        delete accepting_;
        close(listenFd_);
        unlink(SocketPath().c_str());
    }
    if (lockFd_ >= 0) close(lockFd_);
}

bool CSingleInstance::Acquire()
{
    if (!IsPrivateFolder(folder_)) return true;  // nothing safe to share: run alone
    lockFd_ = open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) return true;
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd_);
        lockFd_ = -1;
        return false;
    }
    // The lock is ours, so a socket still there was left by a crashed run.
    unlink(SocketPath().c_str());
    listenFd_ = Listen(SocketPath());
    if (listenFd_ >= 0) {
        accepting_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
        QObject::connect(accepting_, &QSocketNotifier::activated, this, [this] { Accept(); });
    }
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
    return true;
}

void CSingleInstance::Accept()
{
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        if (!PeerIsThisUser(fd)) {
            close(fd);
            continue;
        }
        if (incoming_.size() >= kHandOverMaxIncoming) Drop(incoming_.front().fd);
        incoming_.push_back({fd, nullptr, std::string(), GetTickMs()});
        // A sender that wrote its whole message before it was taken is done
        // here; only the others are watched.
        if (Read(fd)) {
            auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
            QObject::connect(notifier, &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
            incoming_.back().notifier = notifier;
        }
    }
    if (!incoming_.empty() && !timer_->isActive()) timer_->start();
}

bool CSingleInstance::Read(int fd)
{
    const auto it = std::find_if(incoming_.begin(), incoming_.end(), [fd](const TIncoming& in) { return in.fd == fd; });
    if (it == incoming_.end()) return false;
    std::string& bytes = it->bytes;
    // No more is read than the longest message can hold.
    char chunk[4096];
    bool ended = false;
    while (bytes.size() < kMaxMessageBytes) {
        const ssize_t got = recv(fd, chunk, std::min(sizeof chunk, kMaxMessageBytes - bytes.size()), 0);
        if (got <= 0) {
            ended = got == 0 || (errno != EAGAIN && errno != EINTR);
            if (got < 0 && errno == EINTR) continue;
            break;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
    const uint32_t length = bytes.size() >= kHeaderBytes ? Little32(bytes, 4) : 0;
    const bool wrong =
        bytes.size() >= kHeaderBytes && (Little32(bytes, 0) != kHandOverWord || length > kHandOverMaxPath);
    if (wrong || (ended && bytes.size() < kHeaderBytes + length)) {
        Drop(fd);
        return false;
    }
    if (bytes.size() < kHeaderBytes || bytes.size() < kHeaderBytes + length) return true;
    std::string path = bytes.substr(kHeaderBytes, length);
    // The text ends at a zero byte, should one come with it.
    path = path.substr(0, path.find('\0'));
    // The one-byte answer always fits the socket's buffer; it stays there
    // for the sender after the close.
    send(fd, &kAnswer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    Drop(fd);
    waiting_.push_back(path);
    QTimer::singleShot(0, this, [this] { Deliver(); });
    return false;
}

void CSingleInstance::Drop(int fd)
{
    const auto it = std::find_if(incoming_.begin(), incoming_.end(), [fd](const TIncoming& in) { return in.fd == fd; });
    if (it == incoming_.end()) return;
    // The notifier may be the one whose signal runs now.
    if (it->notifier) {
        it->notifier->setEnabled(false);
        it->notifier->deleteLater();
    }
    close(fd);
    incoming_.erase(it);
}

void CSingleInstance::Tick()
{
    const uint32_t now = GetTickMs();
    std::vector<int> late;
    for (const TIncoming& in : incoming_) {
        if (now - in.since >= static_cast<uint32_t>(kHandOverDeadlineMs)) late.push_back(in.fd);
    }
    for (int fd : late) Drop(fd);
    Deliver();
    if (incoming_.empty() && waiting_.empty()) timer_->stop();
}

void CSingleInstance::Deliver()
{
    // OnHandOver may show a message box, whose event loop runs this again.
    if (delivering_) return;
    delivering_ = true;
    while (!waiting_.empty() && !(IsBusy && IsBusy())) {
        const std::string path = waiting_.front();
        waiting_.pop_front();
        if (OnHandOver) OnHandOver(path);
    }
    delivering_ = false;
    if (!waiting_.empty() && !timer_->isActive()) timer_->start();
}

THandOverResult CSingleInstance::SendToFirst(const std::string& path)
{
    if (path.size() > kHandOverMaxPath) return THandOverResult::kPathTooLong;
    QByteArray message;
    AppendLittle32(message, kHandOverWord);
    AppendLittle32(message, static_cast<uint32_t>(path.size()));
    message.append(path.data(), static_cast<qsizetype>(path.size()));
    // The first instance takes its lock a moment before it listens: a start
    // that finds nobody tries again for kConnectMs. One that is dropped
    // unanswered (by a first instance that has many connections to read)
    // sends again while kAnswerMs last.
    const uint32_t start = GetTickMs();
    bool reached = false;
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(SocketPath()));
        if (socket.waitForConnected(kConnectMs)) {
            reached = true;
            socket.write(message);
            const bool answered = socket.waitForBytesWritten(kAnswerMs) &&
                                  (socket.bytesAvailable() > 0 || socket.waitForReadyRead(kAnswerMs));
            if (answered && socket.read(1) == QByteArray(&kAnswer, 1)) return THandOverResult::kDelivered;
        }
        const uint32_t waited = GetTickMs() - start;
        if (!reached && waited >= static_cast<uint32_t>(kConnectMs)) return THandOverResult::kUnreached;
        if (waited >= static_cast<uint32_t>(kAnswerMs)) return THandOverResult::kUnanswered;
        QThread::msleep(kRetryMs);
    }
}

std::string AbsoluteHandOverPath(const std::string& argument, const std::string& workingFolder)
{
    if (argument.empty()) return argument;
    // Worked on as bytes: a file name need not be UTF-8, and one that is not
    // must still name its file.
    const std::string joined = argument[0] == '/' ? argument : workingFolder + "/" + argument;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        const size_t slash = std::min(joined.find('/', start), joined.size());
        const std::string part = joined.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string path;
    for (const std::string& part : parts) path += "/" + part;
    return path.empty() ? "/" : path;
}

std::string InstanceName(const std::string& display)
{
    // An X display's screen number follows the last ':' after a '.'.
    const size_t colon = display.rfind(':');
    std::string name = colon == std::string::npos ? display : display.substr(0, display.find('.', colon));
    if (name.empty()) return "kelpad";
    name.resize(std::min(name.size(), kMaxDisplayName));
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return "kelpad-" + name;
}

std::string CurrentDisplay()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == "xcb") return qEnvironmentVariable("DISPLAY").toStdString();
    if (platform == "wayland") return qEnvironmentVariable("WAYLAND_DISPLAY", "wayland-0").toStdString();
    return std::string();
}

}  // namespace vorn
