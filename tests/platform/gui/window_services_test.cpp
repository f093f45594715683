#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLocalSocket>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/clipboard.h"
#include "platform/gui/clipboard_qt.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/gui/printer.h"
#include "platform/gui/single_instance.h"
#include "platform/gui/std_controls.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"

namespace vorn {
namespace {

TModalAnswer Answer(TModalKind kind, int result, const std::string& target = std::string())
{
    TModalAnswer a;
    a.kind = kind;
    a.result = result;
    a.target = target;
    return a;
}

TEST(ModalAnswers, ReturnWithoutShowing)
{
    TForm dialog;
    dialog.Name = "FormRot";
    bool filled = false;
    PushModalAnswer(Answer(TModalKind::MessageBox, kAnswerNo));
    TModalAnswer formAnswer = Answer(TModalKind::Form, mrOk, "FormRot");
    formAnswer.action = [&] {
        filled = true;
        EXPECT_FALSE(dialog.Visible);
    };
    PushModalAnswer(formAnswer);
    TModalAnswer open = Answer(TModalKind::OpenFile, 1);
    open.paths = {"/tmp/a.kep", "/tmp/b.png"};
    open.filterIndex = 3;
    PushModalAnswer(open);
    TModalAnswer colour = Answer(TModalKind::Color, 1);
    colour.colour = 0x123456;
    PushModalAnswer(colour);

    // Answers are taken by kind, whatever order they were queued in.
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(filled);
    EXPECT_EQ(ShowMessageBox(nullptr, "閉じる前に保存しますか？", kMbIconQuestion, kMbYesNoCancel), kAnswerNo);
    TOpenDialog files;
    files.Filter = "kelpad (*.kep)|*.kep|PNG|*.png;*.PNG";
    ASSERT_TRUE(files.Execute());
    EXPECT_EQ(files.FileName, "/tmp/a.kep");
    EXPECT_EQ(files.Files.size(), 2u);
    EXPECT_EQ(files.FilterIndex, 3);
    uint32_t chosen = 0;
    EXPECT_TRUE(ShowColorDialog(nullptr, chosen));
    EXPECT_EQ(chosen, 0x123456u);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    // Without a user and without an answer a dialog cancels at once.
    EXPECT_FALSE(files.Execute());
    EXPECT_EQ(FilterToQt("kelpad (*.kep)|*.kep|PNG|*.png;*.PNG"),
              (std::vector<std::string>{"kelpad (*.kep)", "PNG (*.png *.PNG)"}));
}

// A name typed without an extension takes that of the type chosen in the
// dialog, and the fallback where the type names none.
TEST(FileDialogs, TypedNamesTakeTheExtensionOfTheChosenType)
{
    const std::string filter = "kelpad (*.kep)|*.kep|PNG (*.png)|*.png;*.PNG|All files|*.*|Any|*";
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const std::vector<std::string> shown = FilterToQt(filter);
    QStringList filters;
    for (const std::string& f : shown) filters << QString::fromStdString(f);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[1]);
    SuffixFollowsType(dialog, filter, ".kep");
    EXPECT_EQ(dialog.defaultSuffix(), "png");
    const struct {
        int chosen;
        const char* suffix;
    } cases[] = {{0, "kep"}, {1, "png"}, {2, "kep"}, {3, "kep"}};
    for (const auto& c : cases) {
        emit dialog.filterSelected(filters[c.chosen]);
        EXPECT_EQ(dialog.defaultSuffix(), c.suffix) << c.chosen;
    }
}

TEST(ModalAnswers, ButtonResultEndsARealModalShowing)
{
    TForm dialog;
    auto* ok = new TBitBtn(&dialog, bkOK);
    // While it is open it stands above the windows that stay on top of the
    // main window; afterwards it is an ordinary window again.
    bool above = false;
    QTimer::singleShot(0, [ok, &dialog, &above] {
        above = dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        ok->Click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_FALSE(dialog.Visible);
    EXPECT_TRUE(above);
    EXPECT_FALSE(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// The frame with document windows and a tool window beside it.
TEST(Mdi, CurrentChildStaysWhileAToolWindowHasTheFocus)
{
    TForm frame(fsMDIForm);
    SetMainForm(&frame);
    frame.ClientWidth = 600;
    frame.ClientHeight = 400;
    frame.Show();
    std::vector<TForm*> children;
    for (int i = 0; i < 3; ++i) {
        auto* child = new TForm(fsMDIChild, &frame);
        child->Caption = "doc" + std::to_string(i);
        child->Left = 25 * i;
        child->Top = 25 * i;
        child->Show();
        children.push_back(child);
    }
    EXPECT_EQ(frame.MDIChildCount(), 3);
    EXPECT_EQ(frame.MDIChildren(0), children[0]);  // in the order they were made
    EXPECT_EQ(frame.MDIChildren(2)->Caption(), "doc2");
    EXPECT_EQ(children[1]->Left, 25);
    frame.MdiArea()->setActiveSubWindow(children[1]->SubWindow());
    EXPECT_EQ(frame.ActiveMDIChild(), children[1]);

    TForm tool(fsStayOnTop);
    tool.BorderStyle = bsToolWindow;
    tool.Show();
    tool.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(frame.ActiveMDIChild(), children[1]);

    // At exit every document window is asked; one refusal keeps all open.
    int asked = 0;
    for (TForm* child : children) {
        child->OnCloseQuery = [&asked, child, &children](TObject*, bool& canClose) {
            ++asked;
            canClose = child != children[2];
        };
    }
    frame.Close();
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(frame.Visible);
    SetMainForm(nullptr);
}

TEST(Printer, PrintsAPageIntoAPdfFile)
{
    QTemporaryDir dir;
    std::string path = dir.filePath("page.pdf").toStdString();
    TPrinter printer;
    printer.SetOutputFile(path);
    printer.SetResolution(600);
    printer.SetPaperMm(210, 297);
    printer.SetMarginsMm(4.2333, 4.2333);  // 100 dots at 600 dpi
    printer.SetCopies(2);
    EXPECT_EQ(printer.DpiX(), 600);
    EXPECT_NEAR(printer.PaperWidth(), 4960, 3);  // the page size is kept in points
    EXPECT_NEAR(printer.OffsetX(), 100, 3);
    EXPECT_NEAR(printer.PageWidth(), printer.PaperWidth() - 2 * printer.OffsetX(), 1);
    EXPECT_EQ(printer.Copies(), 2);
    ASSERT_TRUE(printer.BeginDoc());
    std::vector<uint32_t> band(256 * 64, 0xFF000000u);
    printer.Canvas()->Blit(0, 0, band.data(), 256 * 4, 256, 64, 0, 0, 256, 64);
    printer.EndDoc();
    QFile pdf(QString::fromStdString(path));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Type /Page") || bytes.contains("/Type/Page"));
}

// A job begun with nowhere to go fails; the printer then still takes a new
// destination, keeps its settings and prints.
TEST(Printer, AFailedJobLeavesThePrinterUsable)
{
    QTemporaryDir dir;
    TPrinter printer;
    printer.SetOutputFile("");
    printer.SetResolution(300);
    printer.SetCopies(3);
    if (printer.HasDestination()) GTEST_SKIP() << "the system has a printer";
    EXPECT_FALSE(printer.BeginDoc());
    const std::string path = dir.filePath("page.pdf").toStdString();
    printer.SetOutputFile(path);
    EXPECT_TRUE(printer.HasDestination());
    EXPECT_EQ(printer.DpiX(), 300);
    EXPECT_EQ(printer.Copies(), 3);
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_TRUE(printer.EndDoc());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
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
    EXPECT_EQ(AbsoluteHandOverPath("../x.png", "/home/u/pics"), "/home/u/x.png");
}

// The hand-over message: data word and path length, 32-bit little-endian
// each, then the bytes.
QByteArray HandOver(uint32_t word, uint32_t length, const QByteArray& bytes)
{
    QByteArray message;
    for (uint32_t v : {word, length}) {
        for (int i = 0; i < 4; ++i) message.append(static_cast<char>(v >> (8 * i)));
    }
    return message + bytes;
}

// Pumps messages until the condition holds or five seconds have passed.
template <class TCondition>
void PumpUntil(TCondition condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

TEST(SingleInstance, OnlyWholeMessagesWithTheDataWordOpen)
{
    QTemporaryDir dir;
    CSingleInstance first("kelpad", dir.path().toStdString());
    ASSERT_TRUE(first.Acquire());
    std::vector<std::string> received;
    first.OnHandOver = [&](const std::string& path) { received.push_back(path); };
    const QByteArray kPath("/tmp/a.kep");
    struct Case {
        const char* name;
        QByteArray message;
        const char* opened;  // null: nothing opens
    } cases[] = {
        {"whole", HandOver(kHandOverWord, 10, kPath), "/tmp/a.kep"},
        {"empty path raises only", HandOver(kHandOverWord, 0, ""), ""},
        {"up to the first zero", HandOver(kHandOverWord, 14, kPath + QByteArray("\0xyz", 4)), "/tmp/a.kep"},
        {"no more than announced", HandOver(kHandOverWord, 4, kPath), "/tmp"},
        {"another data word", HandOver(0x04030201u, 10, kPath), nullptr},
        {"longer than a path", HandOver(kHandOverWord, kHandOverMaxPath + 1, QByteArray(kHandOverMaxPath + 1, 'a')),
         nullptr},
        {"fewer bytes than announced", HandOver(kHandOverWord, 20, kPath), nullptr},
        {"half a header", HandOver(kHandOverWord, 10, "").left(6), nullptr},
    };
    for (const Case& c : cases) {
        received.clear();
        QLocalSocket raw;
        raw.connectToServer(QString::fromStdString(first.SocketPath()));
        ASSERT_TRUE(raw.waitForConnected(1000)) << c.name;
        raw.write(c.message);
        ASSERT_TRUE(raw.waitForBytesWritten(1000)) << c.name;
        // A sender that stops early is gone, not waited for.
        if (!c.opened) raw.disconnectFromServer();
        // The receiver takes connections in order: once a whole message sent
        // after this one has opened, this one has had its turn.
        QLocalSocket marker;
        marker.connectToServer(QString::fromStdString(first.SocketPath()));
        ASSERT_TRUE(marker.waitForConnected(1000)) << c.name;
        marker.write(HandOver(kHandOverWord, 7, "/marker"));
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
        delivered = instance.SendToFirst("/tmp/a.kep");
        done = true;
    });
    PumpUntil([&] { return clock.Reads() >= 2; });
    EXPECT_GE(clock.Reads(), 2u);  // the first try found nobody listening
    EXPECT_FALSE(done.load());
    CSingleInstance first("kelpad", folder);
    EXPECT_TRUE(first.Acquire());
    std::vector<std::string> received;
    first.OnHandOver = [&](const std::string& path) { received.push_back(path); };
    PumpUntil([&] { return done.load(); });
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
        delivered = instance.SendToFirst("/tmp/a.kep");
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

}  // namespace
}  // namespace vorn
