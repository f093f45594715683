#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/gui/single_instance.h"
#include "platform/tick_clock.h"

namespace vorn {
namespace {

using TClock = std::chrono::steady_clock;

// Runs the event loop, as the program's user-interface thread does, until
// the condition (set by other threads) holds or ten seconds have passed; a
// timer wakes the loop to look at it.
void PumpUntil(const std::function<bool()>& condition)
{
    QTimer wake;
    wake.start(1);
    const TClock::time_point end = TClock::now() + std::chrono::seconds(10);
    while (!condition() && TClock::now() < end) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A peer of the socket with plain system calls, for the threads that play
// other starts: connected, or -1. Without waiting, a connect to a listener
// whose queue is full fails instead of waiting for room.
int Connect(const std::string& path, bool wait = true)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (wait ? 0 : SOCK_NONBLOCK), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

std::string Message(uint32_t word, uint32_t length, const std::string& bytes)
{
    std::string message;
    for (uint32_t v : {word, length}) {
        for (int i = 0; i < 4; ++i) message += static_cast<char>(v >> (8 * i));
    }
    return message + bytes;
}

bool Send(int fd, const std::string& bytes)
{
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// A second start that hands a path over and waits up to five seconds for
// the answer: the milliseconds it took, or -1 without an answer.
long long HandOverMs(const std::string& socketPath, const std::string& path)
{
    const TClock::time_point start = TClock::now();
    const int fd = Connect(socketPath);
    if (fd < 0) return -1;
    char answer = 0;
    pollfd wait{fd, POLLIN, 0};
    const bool answered = Send(fd, Message(kHandOverWord, static_cast<uint32_t>(path.size()), path)) &&
                          poll(&wait, 1, 5000) == 1 && recv(fd, &answer, 1, 0) == 1 && answer == 1;
    close(fd);
    if (!answered) return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
}

// The second instance runs as a process of its own: this test program, asked
// to hand over a path (see main.cpp).
TEST(SingleInstance, SecondStartHandsItsPathToTheFirst)
{
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::string folder = dir.path().toStdString();
    // A socket file left by a crashed run does not stop the first instance.
    QFile stale(dir.filePath("kelpad.socket"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    CSingleInstance first("kelpad", folder);
    ASSERT_TRUE(first.Acquire());
    std::vector<std::string> received;
    first.OnHandOver = [&](const std::string& path) { received.push_back(path); };

    QProcess second;
    QStringList env = QProcess::systemEnvironment();
    env << "XDG_RUNTIME_DIR=" + dir.path();
    second.setEnvironment(env);
    second.setWorkingDirectory(dir.path());
    second.start(QCoreApplication::applicationFilePath(), {"--hand-over", "pages/p1.kep"});
    ASSERT_TRUE(second.waitForStarted());
    while (second.state() != QProcess::NotRunning) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        second.waitForFinished(20);
    }
    QApplication::processEvents();
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(received, (std::vector<std::string>{folder + "/pages/p1.kep"}));

    // Another start while the first runs is refused the lock.
    CSingleInstance other("kelpad", folder);
    EXPECT_FALSE(other.Acquire());
}

TEST(SingleInstance, HandOverPathsAreMadeAbsoluteByteForByte)
{
    // Names that are not UTF-8 (here Latin-1) must still name their files.
    const struct {
        const char* argument;
        const char* folder;
        const char* path;
    } cases[] = {
        {"../x.png", "/home/u/pics", "/home/u/x.png"},
        {"./a//b/./c.kel", "/w", "/w/a/b/c.kel"},
        {"/abs/../p.png", "/w", "/p.png"},
        {"pic\xe9.png", "/home/u", "/home/u/pic\xe9.png"},
        {"x.png", "/caf\xe9/\xff\xfe", "/caf\xe9/\xff\xfe/x.png"},
        {"/\xff/../\xfe/\xe3\x83\xAC.kel", "/w", "/\xfe/\xe3\x83\xAC.kel"},
        {"../../../x", "/a", "/x"},
        {"", "/w", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AbsoluteHandOverPath(c.argument, c.folder), c.path) << c.argument;
}

TEST(SingleInstance, OnlyWholeMessagesWithTheDataWordOpen)
{
    QTemporaryDir dir;
    CSingleInstance first("kelpad", dir.path().toStdString());
    ASSERT_TRUE(first.Acquire());
    std::vector<std::string> received;
    first.OnHandOver = [&](const std::string& path) { received.push_back(path); };
    const std::string kPath("/tmp/a.kep");
    struct Case {
        const char* name;
        std::string message;
        const char* opened;  // null: nothing opens
    } cases[] = {
        {"whole", Message(kHandOverWord, 10, kPath), "/tmp/a.kep"},
        {"empty path raises only", Message(kHandOverWord, 0, ""), ""},
        {"up to the first zero", Message(kHandOverWord, 14, kPath + std::string("\0xyz", 4)), "/tmp/a.kep"},
        {"no more than announced", Message(kHandOverWord, 4, kPath), "/tmp"},
        {"another data word", Message(0x04030201u, 10, kPath), nullptr},
        {"longer than a path", Message(kHandOverWord, kHandOverMaxPath + 1, std::string(kHandOverMaxPath + 1, 'a')),
         nullptr},
        {"fewer bytes than announced", Message(kHandOverWord, 20, kPath), nullptr},
        {"half a header", Message(kHandOverWord, 10, "").substr(0, 6), nullptr},
    };
    for (const Case& c : cases) {
        received.clear();
        QLocalSocket raw;
        raw.connectToServer(QString::fromStdString(first.SocketPath()));
        ASSERT_TRUE(raw.waitForConnected(1000)) << c.name;
        raw.write(c.message.data(), static_cast<qint64>(c.message.size()));
        ASSERT_TRUE(raw.waitForBytesWritten(1000)) << c.name;
        // A sender that stops early is gone, not waited for.
        if (!c.opened) raw.disconnectFromServer();
        // The receiver takes connections in order: once a whole message sent
        // after this one has opened, this one has had its turn.
        QLocalSocket marker;
        marker.connectToServer(QString::fromStdString(first.SocketPath()));
        ASSERT_TRUE(marker.waitForConnected(1000)) << c.name;
        marker.write(QByteArray::fromStdString(Message(kHandOverWord, 7, "/marker")));
        ASSERT_TRUE(marker.waitForBytesWritten(1000)) << c.name;
        PumpUntil([&] { return !received.empty() && received.back() == "/marker"; });
        std::vector<std::string> expected = {"/marker"};
        if (c.opened) expected.insert(expected.begin(), c.opened);
        EXPECT_EQ(received, expected) << c.name;
        // A message that opens is answered (the pumping may have read the
        // answer in already).
        if (c.opened) {
            if (raw.bytesAvailable() == 0) raw.waitForReadyRead(1000);
            EXPECT_EQ(raw.read(1), QByteArray("\x01")) << c.name;
        }
    }
}

// Two starts at once: the second finds the lock held a moment before the
// first listens, and still hands its path over. The clock stands still, so
// the second keeps trying however long the first takes; it has read the
// clock twice once its first try has failed.
TEST(SingleInstance, SecondStartWaitsForTheFirstToListen)
{
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();
    CFakeTickClock clock(1000);
    std::atomic<bool> done{false};
    bool delivered = false;
    std::thread second([&] {
        CSingleInstance instance("kelpad", folder);
        delivered = instance.SendToFirst("/tmp/a.kep") == THandOverResult::kDelivered;
        done = true;
    });
    PumpUntil([&] { return clock.Reads() >= 2; });
    EXPECT_GE(clock.Reads(), 2u);  // the first try found nobody listening
    EXPECT_FALSE(done.load());
    CSingleInstance first("kelpad", folder);
    EXPECT_TRUE(first.Acquire());
    std::vector<std::string> received;
    first.OnHandOver = [&](const std::string& path) { received.push_back(path); };
    // The answer goes out as soon as the message is whole; the path is
    // handed on from the event loop, possibly a little later.
    PumpUntil([&] { return done.load() && !received.empty(); });
    second.join();
    EXPECT_TRUE(delivered);
    EXPECT_EQ(received, std::vector<std::string>{"/tmp/a.kep"});
}

// With nobody listening, a start keeps trying for two seconds of the clock
// and then gives up.
TEST(SingleInstance, SendingGivesUpWhenTheTimeIsUp)
{
    QTemporaryDir dir;
    CFakeTickClock clock(1000);
    std::atomic<bool> done{false};
    bool delivered = true;
    std::thread second([&] {
        CSingleInstance instance("kelpad", dir.path().toStdString());
        delivered = instance.SendToFirst("/tmp/a.kep") == THandOverResult::kDelivered;
        done = true;
    });
    PumpUntil([&] { return clock.Reads() >= 2; });
    clock.Advance(1999);
    const uint32_t reads = clock.Reads();
    PumpUntil([&] { return clock.Reads() >= reads + 2; });
    EXPECT_FALSE(done.load());  // still trying a moment before the time is up
    clock.Advance(1);
    PumpUntil([&] { return done.load(); });
    second.join();
    EXPECT_FALSE(delivered);
}

// Peers that play against the first instance while the user-interface
// thread pumps its events; each runs until told to stop.
struct TAttack {
    const char* name;
    std::function<void(const std::string& socketPath, const std::atomic<bool>& stop)> run;
};

const TAttack kAttacks[] = {
    {"a sender that writes a byte every 100 ms",
     [](const std::string& socketPath, const std::atomic<bool>& stop) {
         const std::string message = Message(kHandOverWord, 100, std::string(100, 'a'));
         int fd = -1;
         for (size_t i = 0; !stop; ++i) {
             if (fd < 0 || !Send(fd, message.substr(i % message.size(), 1))) {
                 if (fd >= 0) close(fd);
                 fd = Connect(socketPath);
             }
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
         }
         if (fd >= 0) close(fd);
     }},
    {"two hundred connections that say nothing",
     [](const std::string& socketPath, const std::atomic<bool>& stop) {
         std::vector<int> fds;
         for (int i = 0; i < 200 && !stop; ++i) fds.push_back(Connect(socketPath, false));
         while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
         for (int fd : fds) {
             if (fd >= 0) close(fd);
         }
     }},
    {"garbage without end",
     [](const std::string& socketPath, const std::atomic<bool>& stop) {
         std::string garbage(4096, '\0');
         for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 + 7);
         int fd = -1;
         while (!stop) {
             if (fd < 0 || !Send(fd, garbage)) {
                 if (fd >= 0) close(fd);
                 fd = Connect(socketPath);
             }
         }
         if (fd >= 0) close(fd);
     }},
    {"lengths past any path, then bytes without end",
     [](const std::string& socketPath, const std::atomic<bool>& stop) {
         const std::string filler(4096, 'x');
         int fd = -1;
         while (!stop) {
             if (fd < 0 || !Send(fd, filler)) {
                 if (fd >= 0) close(fd);
                 fd = Connect(socketPath);
                 if (fd >= 0) Send(fd, Message(kHandOverWord, 0xFFFFFFFFu, ""));
             }
         }
         if (fd >= 0) close(fd);
     }},
};

// Under each attack the user-interface thread stays free: a start that
// hands a path over meanwhile gets its answer at once, and its path opens.
// A receiver that waits on a peer holds the thread for seconds; the bound
// leaves room for a loaded machine (unloaded, the answer takes a few ms).
TEST(SingleInstance, AttacksLeaveTheWindowsFreeToAnswer)
{
    constexpr long long kProbeBoundMs = 1000;
    QTemporaryDir dir;
    CSingleInstance first("kelpad", dir.path().toStdString());
    ASSERT_TRUE(first.Acquire());
    std::vector<std::string> received;
    first.OnHandOver = [&](const std::string& path) { received.push_back(path); };
    for (const TAttack& attack : kAttacks) {
        SCOPED_TRACE(attack.name);
        received.clear();
        std::atomic<bool> stop{false}, stopped{false};
        std::thread attacker([&] {
            attack.run(first.SocketPath(), stop);
            stopped = true;
        });
        QThread::msleep(300);  // the attack under way, unpumped
        std::atomic<long long> probeMs{-2};
        std::thread probe([&] { probeMs = HandOverMs(first.SocketPath(), "/probe.kep"); });
        PumpUntil([&] { return probeMs != -2; });
        probe.join();
        PumpUntil([&] { return !received.empty(); });
        stop = true;
        PumpUntil([&] { return stopped.load(); });
        attacker.join();
        EXPECT_GE(probeMs, 0);
        EXPECT_LT(probeMs, kProbeBoundMs);
        EXPECT_EQ(received, std::vector<std::string>{"/probe.kep"});
    }
}

// Two hundred starts at once each get their answer, and every path opens,
// one at a time, once the program is no longer busy.
TEST(SingleInstance, ManyStartsAtOnceAllHandOver)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    CSingleInstance first("kelpad", folder);
    ASSERT_TRUE(first.Acquire());
    bool busy = true;
    std::multiset<std::string> received;
    first.IsBusy = [&] { return busy; };
    first.OnHandOver = [&](const std::string& path) { received.insert(path); };
    constexpr int kStarts = 200;
    std::atomic<int> done{0}, delivered{0};
    // The starts are made by a thread of their own while this one pumps its
    // events, as the program's does. Qt's sockets wait on their own only in
    // threads that Qt started.
    std::vector<std::unique_ptr<QThread>> starts;
    std::unique_ptr<QThread> maker(QThread::create([&] {
        for (int i = 0; i < kStarts; ++i) {
            starts.emplace_back(QThread::create([&, i] {
                CSingleInstance start("kelpad", folder);
                if (start.SendToFirst("/p" + std::to_string(i) + ".kep") == THandOverResult::kDelivered) ++delivered;
                ++done;
            }));
            starts.back()->start();
        }
    }));
    maker->start();
    PumpUntil([&] { return done == kStarts; });
    maker->wait();
    for (auto& start : starts) start->wait();
    EXPECT_EQ(delivered, kStarts);
    EXPECT_TRUE(received.empty());  // the program was busy
    busy = false;
    PumpUntil([&] { return received.size() == kStarts; });
    std::multiset<std::string> expected;
    for (int i = 0; i < kStarts; ++i) expected.insert("/p" + std::to_string(i) + ".kep");
    EXPECT_EQ(received, expected);
}

// A start says why it could not hand over: the path is too long, nobody
// listens, or what listens drops the message without an answer, however
// often the start sends it again (for ten seconds of the clock).
TEST(SingleInstance, FailedHandOversSayWhy)
{
    QTemporaryDir dir;
    CSingleInstance start("kelpad", dir.path().toStdString());
    EXPECT_EQ(start.SendToFirst(std::string(kHandOverMaxPath + 1, 'a')), THandOverResult::kPathTooLong);
    EXPECT_EQ(start.SendToFirst("/a.kep"), THandOverResult::kUnreached);

    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    start.SocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 8), 0);
    std::atomic<bool> stop{false};
    std::atomic<int> dropped{0};
    std::thread dropper([&] {
        while (!stop) {
            const int peer = accept(server, nullptr, nullptr);
            if (peer < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            close(peer);
            ++dropped;
        }
    });
    CFakeTickClock clock(1000);
    std::atomic<bool> done{false};
    THandOverResult result = THandOverResult::kDelivered;
    std::thread sender([&] {
        result = start.SendToFirst("/a.kep");
        done = true;
    });
    while (dropped < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(done.load());  // sent again after each drop
    clock.Advance(10000);
    sender.join();
    stop = true;
    dropper.join();
    close(server);
    EXPECT_EQ(result, THandOverResult::kUnanswered);
}


// Each display (a login session of its own) has its own running instance:
// a start on another display runs rather than handing its file to a window
// the person cannot see; the same display, however named, shares one.
TEST(SingleInstance, EachDisplayHasItsOwnInstance)
{
    const struct {
        const char* display;
        const char* name;
    } kCases[] = {
        {"", "kelpad"},
        {":0", "kelpad-_0"},
        {":0.0", "kelpad-_0"},
        {":1", "kelpad-_1"},
        {"localhost:10.0", "kelpad-localhost_10"},
        {"wayland-0", "kelpad-wayland_0"},
        {"../../x/y", "kelpad-______x_y"},
    };
    for (const auto& c : kCases) EXPECT_EQ(InstanceName(c.display), c.name) << c.display;
    EXPECT_EQ(InstanceName(std::string(300, 'w')).size(), std::string("kelpad-").size() + 48);

    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string folder = dir.path().toStdString();
    CSingleInstance first(InstanceName(":0"), folder);
    CSingleInstance otherDisplay(InstanceName(":1"), folder);
    CSingleInstance sameDisplay(InstanceName(":0.0"), folder);
    EXPECT_TRUE(first.Acquire());
    EXPECT_TRUE(otherDisplay.Acquire());
    EXPECT_FALSE(sameDisplay.Acquire());
}

}  // namespace
}  // namespace vorn
