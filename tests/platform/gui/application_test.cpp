#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/form.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "platform/tablet_input.h"

namespace vorn {
namespace {

std::vector<std::string> g_log;

// Three forms made the way start-up makes them; each create handler notes
// which of the forms' global pointers are set by then.
class TFormMainDemo;
class TFormToolDemo;
class TFormLastDemo;
TFormMainDemo* FormMainDemo = nullptr;
TFormToolDemo* FormToolDemo = nullptr;
TFormLastDemo* FormLastDemo = nullptr;

std::string SetPointers()
{
    return std::to_string(FormMainDemo != nullptr) + std::to_string(FormToolDemo != nullptr) +
           std::to_string(FormLastDemo != nullptr);
}

template <const char* name>
class TLoggedForm : public TForm {
public:
    explicit TLoggedForm(TFormStyle style = fsNormal) : TForm(style)
    {
        g_log.push_back(std::string("construct ") + name);
        OnCreate = [](TObject*) { g_log.push_back(std::string("create ") + name + " " + SetPointers()); };
    }
};

constexpr char kMain[] = "main", kTool[] = "tool", kLast[] = "last";

class TFormMainDemo : public TLoggedForm<kMain> {
public:
    TFormMainDemo() : TLoggedForm<kMain>(fsMDIForm) {}
    ~TFormMainDemo() override { FormMainDemo = nullptr; }
};
class TFormToolDemo : public TLoggedForm<kTool> {
public:
    ~TFormToolDemo() override { FormToolDemo = nullptr; }
};
class TFormLastDemo : public TLoggedForm<kLast> {
public:
    ~TFormLastDemo() override { FormLastDemo = nullptr; }
};

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        ASSERT_NE(Application, nullptr);
        Application->CreateForm(FormMainDemo);
        Application->CreateForm(FormToolDemo);
        Application->CreateForm(FormLastDemo);
    }
    void TearDown() override
    {
        Application->OnIdle = nullptr;
        Application->OnMessage = nullptr;
        Application->DestroyForms();
    }
};

TEST_F(ApplicationTest, FormsAreMadeInOrderWithTheirCreateHandlers)
{
    EXPECT_EQ(g_log, (std::vector<std::string>{"construct main", "create main 100", "construct tool",
                                               "create tool 110", "construct last", "create last 111"}));
    EXPECT_EQ(Application->MainForm(), FormMainDemo);
    EXPECT_EQ(GetMainForm(), FormMainDemo);
}

TEST_F(ApplicationTest, TitleCaptionsMessageBoxesThatNameNone)
{
    Application->Title = "kelpad";
    EXPECT_EQ(Application->Title(), "kelpad");
    TModalAnswer answer;
    answer.kind = TModalKind::MessageBox;
    answer.result = kAnswerOk;
    PushModalAnswer(answer);
    EXPECT_EQ(ShowMessageBox(nullptr, "保存しました", kMbIconInformation, kMbOk), kAnswerOk);
    EXPECT_EQ(GetLastMessageBox().caption, "kelpad");
}

TEST_F(ApplicationTest, RunHandlesMessagesUntilTheMainWindowCloses)
{
    bool mainShown = false, keptOpen = false;
    // The first close is refused by its close action; any other action ends
    // the loop.
    int closes = 0;
    FormMainDemo->OnClose = [&](TObject*, TCloseAction& action) { action = ++closes == 1 ? caNone : caHide; };
    QTimer::singleShot(0, [&] {
        mainShown = FormMainDemo->Visible;
        FormToolDemo->Show();
        FormMainDemo->Close();
        keptOpen = FormMainDemo->Visible && !Application->Terminated;
        FormMainDemo->Close();
    });
    Application->Run();
    EXPECT_TRUE(mainShown);  // Run shows the main window
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(closes, 2);
    // The forms went with the loop.
    EXPECT_EQ(FormMainDemo, nullptr);
    EXPECT_EQ(FormToolDemo, nullptr);
    EXPECT_EQ(FormLastDemo, nullptr);
    EXPECT_EQ(GetMainForm(), nullptr);
}

// Forms kept for later, made after the three of the fixture.
class TFormLaterDemo : public TForm {
public:
    explicit TFormLaterDemo(std::string name) { g_log.push_back("construct " + name + " " + SetPointers()); }
};
struct TLaterOne : TFormLaterDemo {
    TLaterOne() : TFormLaterDemo("later1") {}
};
struct TLaterTwo : TFormLaterDemo {
    TLaterTwo() : TFormLaterDemo("later2") {}
};

class ApplicationLaterTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        g_log.clear();
        Application->CreateFormLater(one_);
        Application->CreateFormLater(two_);
        Application->OnLaterFormsMade = [this](const std::vector<TForm*>& made) { made_.push_back(made); };
    }
    void TearDown() override
    {
        Application->OnLaterFormsMade = nullptr;
        ApplicationTest::TearDown();
    }
    bool MadeInOrderOnce() const
    {
        return g_log == std::vector<std::string>{"construct later1 111", "construct later2 111"} &&
               made_ == std::vector<std::vector<TForm*>>{{one_, two_}};
    }

    TLaterOne* one_ = nullptr;
    TLaterTwo* two_ = nullptr;
    std::vector<std::vector<TForm*>> made_;
};

TEST_F(ApplicationLaterTest, LaterFormsWaitForTheFirstPaintOfTheWindowsShown)
{
    FormToolDemo->Show();
    bool waitedForPaint = false;
    std::vector<TForm*> formsSeen;
    bool madeInOrder = false;
    // A shown window's first frame is painted before the forms are made.
    FormToolDemo->OnPaint = [&](TObject*) {
        if (!waitedForPaint) waitedForPaint = one_ == nullptr && Application->LaterFormsWaiting();
    };
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { FormMainDemo->Close(); });
    safety.start(10000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (Application->LaterFormsWaiting()) return;
        poll.stop();
        formsSeen = Application->Forms();
        madeInOrder = MadeInOrderOnce();
        FormMainDemo->Close();
    });
    poll.start(1);
    Application->Run();
    EXPECT_TRUE(waitedForPaint);
    EXPECT_TRUE(madeInOrder);
    // After the forms made at once, as CreateForm makes them.
    ASSERT_EQ(formsSeen.size(), 5u);
    EXPECT_EQ(formsSeen[3], made_.at(0).at(0));
    EXPECT_EQ(formsSeen[4], made_.at(0).at(1));
}

TEST_F(ApplicationLaterTest, InputBeforeThePaintMakesTheLaterFormsFirst)
{
    bool madeBeforeTheKey = false;
    FormToolDemo->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { madeBeforeTheKey = one_ && two_; };
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(FormToolDemo->ClientWidget(), &key);
    EXPECT_TRUE(madeBeforeTheKey);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    QApplication::sendEvent(FormToolDemo->ClientWidget(), &again);
    EXPECT_TRUE(MadeInOrderOnce());  // once only
}

TEST_F(ApplicationLaterTest, DestroyingTheFormsDropsTheLaterOnes)
{
    Application->DestroyForms();
    EXPECT_FALSE(Application->LaterFormsWaiting());
    Application->MakeLaterForms();
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(made_.empty());
}

TEST_F(ApplicationTest, IdleHandlerWaitsForMessagesUnlessItIsNotDone)
{
    // Not done: called again at once, without any message coming.
    int calls = 0;
    Application->OnIdle = [&](TObject* sender, bool& done) {
        EXPECT_EQ(sender, Application);
        done = false;
        if (++calls == 200) Application->Terminate();
    };
    QTimer safety;  // a loop that waits fails, not hangs
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { Application->Terminate(); });
    safety.start(10000);
    Application->Run();
    EXPECT_EQ(calls, 200);
}

TEST_F(ApplicationTest, IdleHandlerRunsOncePerEmptyQueue)
{
    int calls = 0, atFirstTimer = 0;
    Application->OnIdle = [&](TObject*, bool&) { ++calls; };
    QTimer::singleShot(100, [&] {
        atFirstTimer = calls;
        // Started from the first timer, so the queue empties between the two
        // however late the first one fired on a busy machine.
        QTimer::singleShot(50, [&] {
            EXPECT_GT(calls, atFirstTimer);  // the timer's message was followed by idle time
            FormMainDemo->Close();
        });
    });
    Application->Run();
    // A loop that did not wait would have called it thousands of times; a few
    // batches of start-up events each end in one idle call.
    EXPECT_GE(atFirstTimer, 1);
    EXPECT_LE(atFirstTimer, 50);
}

TEST_F(ApplicationTest, MessageHookSeesEventsAndPenMessagesFirst)
{
    int keys = 0;
    std::vector<TMsg> pen;
    Application->OnMessage = [&](TMsg& msg, bool& handled) {
        if (msg.message < kMsgWindowEvent) pen.push_back(msg);
        if (msg.message == kMsgWindowEvent + QEvent::KeyPress && msg.hwnd == FormToolDemo->ClientWidget()) {
            ++keys;
            handled = true;
        }
    };
    int formKeys = 0;
    FormToolDemo->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++formKeys; };
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(FormToolDemo->ClientWidget(), &key);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(formKeys, 0);  // handled by the hook, kept from the window

    GetTabletInput().SetPenInRange(true);
    GetTabletInput().AddPacket(TTabletPacket());
    GetTabletInput().SetPenInRange(false);
    GetTabletInput().Flush();
    ASSERT_EQ(pen.size(), 3u);
    EXPECT_EQ(pen[0].message, kWtProximity);
    EXPECT_EQ(pen[0].lParam & 0xFFFF, 1);
    EXPECT_EQ(pen[1].message, kWtPacket);
    EXPECT_EQ(pen[2].lParam & 0xFFFF, 0);
}

TEST_F(ApplicationTest, ProgressPumpGoesThroughTheApplication)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    PumpMessages();
    EXPECT_TRUE(ran);
}

// Compiles a locale "comma" into the folder that differs from C in its
// decimal comma; false where the system has no locale compiler.
bool MakeCommaLocale(const QString& folder)
{
    QFile source(folder + "/comma.src");
    if (!source.open(QIODevice::WriteOnly)) return false;
    source.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    source.close();
    QProcess compile;
    // Forced (-c): the categories left out are only warned about.
    compile.start("localedef", {"-c", "-i", source.fileName(), "-f", "ANSI_X3.4-1968", "--no-archive",
                                folder + "/comma"});
    return compile.waitForFinished() && QFile::exists(folder + "/comma/LC_NUMERIC");
}

std::string NumberTextIn(const char* numericLocale)
{
    char text[32];
    const char* previous = std::setlocale(LC_NUMERIC, numericLocale);
    std::snprintf(text, sizeof text, "%.2f", 0.5);
    if (previous) std::setlocale(LC_NUMERIC, "C");
    return previous ? text : "";
}

// A person whose locale writes "0,50" still gets "0.50" and reads "0.25" as
// a quarter: the settings file, the dialogs' decimal fields and scripts hold
// numbers in that form.
TEST(WindowLayer, NumbersKeepTheDecimalPointInACommaLocale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (!MakeCommaLocale(dir.path())) GTEST_SKIP() << "no locale compiler";
    const QByteArray oldPath = qgetenv("LOCPATH");
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    const std::string comma = NumberTextIn("comma");
    if (oldPath.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", oldPath);
    ASSERT_EQ(comma, "0,50");  // the locale made is in force where it is set

    QProcess program;
    QStringList env;
    for (const QString& entry : QProcess::systemEnvironment()) {
        if (!entry.startsWith("LC_ALL=") && !entry.startsWith("LOCPATH=")) env << entry;
    }
    env << "LOCPATH=" + dir.path() << "LC_NUMERIC=comma";
    program.setEnvironment(env);
    program.start(QCoreApplication::applicationFilePath(), {"--number-text"});
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "0.50 0.25\n");
}

}  // namespace
}  // namespace vorn
