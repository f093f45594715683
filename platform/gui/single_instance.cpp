#include "platform/gui/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr int kTimeoutMs = 2000;
constexpr int kRetryMs = 20;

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

bool PeerIsThisUser(const QLocalSocket* socket)
{
    struct ucred cred {};
    socklen_t length = sizeof cred;
    int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == getuid();
}

uint32_t Little32(const QByteArray& bytes, int at)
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
    if (server_) server_->close();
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
    QLocalServer::removeServer(QString::fromStdString(SocketPath()));
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (server_->listen(QString::fromStdString(SocketPath()))) {
        QObject::connect(server_, &QLocalServer::newConnection, this, [this] { Receive(); });
    }
    return true;
}

void CSingleInstance::Receive()
{
    while (QLocalSocket* raw = server_->nextPendingConnection()) {
        std::unique_ptr<QLocalSocket, void (*)(QLocalSocket*)> socket(raw, [](QLocalSocket* s) { s->deleteLater(); });
        if (!PeerIsThisUser(socket.get())) continue;
        QByteArray message;
        // Header first, then exactly the announced path; a sender that stops
        // early or announces too much is dropped.
        while (message.size() < 8 && socket->waitForReadyRead(kTimeoutMs)) message += socket->readAll();
        if (message.size() < 8 || Little32(message, 0) != kHandOverWord) continue;
        uint32_t length = Little32(message, 4);
        if (length > kHandOverMaxPath) continue;
        while (static_cast<uint32_t>(message.size()) < 8 + length && socket->waitForReadyRead(kTimeoutMs)) {
            message += socket->readAll();
        }
        if (static_cast<uint32_t>(message.size()) < 8 + length) continue;
        std::string path(message.constData() + 8, length);
        // The text ends at a zero byte, should one come with it.
        path = path.substr(0, path.find('\0'));
        socket->write("\x01", 1);
        socket->waitForBytesWritten(kTimeoutMs);
        if (OnHandOver) OnHandOver(path);
    }
}

bool CSingleInstance::SendToFirst(const std::string& path)
{
    if (path.size() > kHandOverMaxPath) return false;
    // The first instance takes its lock a moment before it listens: a start
    // that falls in between tries again until the time is up.
    QLocalSocket socket;
    const uint32_t start = GetTickMs();
    for (;;) {
        socket.connectToServer(QString::fromStdString(SocketPath()));
        if (socket.waitForConnected(kTimeoutMs)) break;
        socket.abort();
        if (GetTickMs() - start >= static_cast<uint32_t>(kTimeoutMs)) return false;
        QThread::msleep(kRetryMs);
    }
    QByteArray message;
    AppendLittle32(message, kHandOverWord);
    AppendLittle32(message, static_cast<uint32_t>(path.size()));
    message.append(path.data(), static_cast<qsizetype>(path.size()));
    socket.write(message);
    if (!socket.waitForBytesWritten(kTimeoutMs)) return false;
    // The receiver answers once it has the whole message.
    return socket.waitForReadyRead(kTimeoutMs) && socket.read(1) == "\x01";
}

std::string AbsoluteHandOverPath(const std::string& argument, const std::string& workingFolder)
{
    if (argument.empty()) return argument;
    QString path = QString::fromStdString(argument);
    if (QDir::isAbsolutePath(path)) return QDir::cleanPath(path).toStdString();
    return QDir::cleanPath(QDir(QString::fromStdString(workingFolder)).absoluteFilePath(path)).toStdString();
}

}  // namespace vorn
