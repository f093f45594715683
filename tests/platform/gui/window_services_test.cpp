#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/clipboard.h"
#include "platform/gui/clipboard_qt.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/gui/printer.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/key_state.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "support/file_size_limit.h"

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

// Save As offers "page.v2" for "page.v2.kep": a name whose extension names
// none of the types takes the chosen type's, before the dialog looks for a
// file it would replace; a name a type takes keeps its own.
TEST(FileDialogs, ANameOfNoTypeTakesTheChosenTypesExtension)
{
    const std::string filter = "kelpad (*.kep)|*.kep|PNG (*.png)|*.png;*.PNG";
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"/d/page.v2", "/d/page.v2.kep"}, {"/d/odd.xyz", "/d/odd.xyz.kep"},
                 {"/d/pic.PNG", "/d/pic.PNG"},         {"/d/page.kep", "/d/page.kep"},
                 {"/d/page", "/d/page"},               {"/d.v1/page", "/d.v1/page"}};
    for (const auto& c : cases) EXPECT_EQ(WithTypeSuffix(filter, c.chosen, "kep"), c.written) << c.chosen;
    EXPECT_EQ(WithTypeSuffix("All files (*.*)|*.*", "/d/page.v2", "kep"), "/d/page.v2");

    const QTemporaryDir folder;
    CFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({"kelpad (*.kep)", "PNG (*.png *.PNG)"});
    SuffixFollowsType(dialog, filter, ".kep");
    dialog.typeFilter = filter;
    dialog.setDirectory(folder.path());
    dialog.selectFile("page.v2");
    // As a person leaves it: shown, the name typed in its box.
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(name->hasFocus());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    EXPECT_EQ(dialog.selectedFiles().front().toStdString(), folder.path().toStdString() + "/page.v2.kep");
}

// Typing "/proc" in a file name box, or opening that folder, lists
// /proc/kmsg, whose read waits for the next kernel message: the list must
// not read a file to tell its type. A page of PDF kept under a name that
// tells no type shows that nothing was read.
TEST(FileDialogs, TheListTellsTypesByNameWithoutReadingFiles)
{
    const QTemporaryDir folder;
    const struct {
        const char* name;
        bool pdf;
    } files[] = {{"notes", false}, {"page.pdf", true}};
    for (const auto& f : files) {
        QFile file(folder.filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n1 0 obj\n<< >>\nendobj\n");
    }
    CFileDialog dialog(nullptr, QString(), folder.path());
    const QAbstractFileIconProvider* provider = dialog.iconProvider();
    ASSERT_NE(provider, nullptr);
    for (const auto& f : files) {
        const QFileInfo info(folder.filePath(f.name));
        const QString type = provider->type(info);
        EXPECT_EQ(type.contains("PDF"), f.pdf) << f.name << ": " << type.toStdString();
        EXPECT_FALSE(provider->icon(info).isNull()) << f.name;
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

// Minimised from a title bar button that the window manager offers anyway,
// a dialog the program waits for comes back to be answered.
TEST(ModalAnswers, AMinimisedModalDialogComesBack)
{
    TForm dialog;
    auto* ok = new TBitBtn(&dialog, bkOK);
    bool back = false;
    QTimer::singleShot(0, [ok, &dialog, &back] {
        dialog.setWindowState(Qt::WindowMinimized);
        QTimer::singleShot(0, [ok, &dialog, &back] {
            back = dialog.isVisible() && !dialog.isMinimized();
            ok->Click();
        });
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(back);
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

// A message box owned by the main window while a stay-on-top window (the
// script manager that ran a failing script) is the active one goes with
// that window, so that it cannot open unseen beneath it.
TEST(MessageBoxes, GoWithTheActiveWindowOfTheProgram)
{
    TForm main;
    main.Show();
    main.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(DialogOwner(&main), &main);
    EXPECT_EQ(DialogOwner(nullptr), nullptr);
    TForm manager(fsStayOnTop);
    manager.Show();
    manager.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &manager);
    EXPECT_EQ(DialogOwner(&main), &manager);
    EXPECT_EQ(DialogOwner(&manager), &manager);
}

// A message that looks like markup (a script's comparison, a file name
// with "<" in it) shows every character: taken as markup, "<b and b>" was
// read as a bold tag and the box showed "ac".
TEST(MessageBoxes, ShowTheirTextAsItStands)
{
    TForm owner;
    owner.KeepsWorkingUnderBoxes = true;
    owner.Show();
    for (const std::string text : {"a<b and b>c", "Cannot open \"/tmp/<i>page</i>.kep\""}) {
        SCOPED_TRACE(text);
        std::string shownText;
        int wanted = 0, given = -1;
        TModalAnswer answer = Answer(TModalKind::MessageBox, kAnswerOk);
        answer.action = [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                const auto* label = w->isVisible() ? w->findChild<QLabel*>("qt_msgbox_label") : nullptr;
                if (!label) continue;
                shownText = label->text().toStdString();
                // Drawn as plain text, the label asks for the width of every character.
                wanted = label->fontMetrics().horizontalAdvance(label->text());
                given = label->sizeHint().width();
            }
        };
        PushModalAnswer(answer);
        EXPECT_EQ(ShowMessageBoxDialog(&owner, "kelpad", text, kMbIconWarning, kMbOk), kAnswerOk);
        EXPECT_EQ(shownText, text);
        EXPECT_GE(given, wanted);
    }
}

// A file, folder or colour dialog asked for by the main window while a
// stay-on-top window is the active one (a script run from the script
// manager asking for a file) goes with that window: stacked with the main
// window it opened beneath the manager, its file list and buttons hidden,
// while it blocked the program. A window that keeps working beside its
// dialogs (the progress window) keeps them.
TEST(FileDialogs, GoWithTheActiveWindowOfTheProgram)
{
    TForm main;
    main.Show();
    TForm manager(fsStayOnTop);
    manager.Show();
    manager.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &manager);
    EXPECT_EQ(DialogParent(&main), &manager);
    EXPECT_EQ(DialogParent(nullptr), nullptr);
    TForm progress(fsStayOnTop);
    progress.KeepsWorkingUnderBoxes = true;
    progress.Show();
    EXPECT_EQ(DialogParent(&progress), &progress);
    progress.Hide();
    main.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(DialogParent(&main), &main);
}

// A dialog opened from a stay-on-top tool window (the brush design from the
// brush window's menu) is stacked with that window while it is open, so the
// tool window cannot come up over it; shown from the main window it goes
// with the main window.
TEST(ModalAnswers, ADialogOpenedFromAToolWindowStaysAboveIt)
{
    TForm main;
    SetMainForm(&main);
    main.Show();
    TForm brushes(fsStayOnTop);
    brushes.Show();
    for (TForm* from : {&brushes, &main}) {
        from->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), from);
        TForm dialog;
        auto* ok = new TBitBtn(&dialog, bkOK);
        QWindow* owner = nullptr;
        QTimer::singleShot(0, [&] {
            owner = dialog.windowHandle()->transientParent();
            ok->Click();
        });
        EXPECT_EQ(dialog.ShowModal(), mrOk);
        EXPECT_EQ(owner, from->windowHandle());
    }
    SetMainForm(nullptr);
}

// A dialog a form opens (the colour dialog of the object properties) is
// lifted above the tool windows without making the form's fields native
// windows: those kept their old picture when the form was shown again, so
// text typed there never showed.
TEST(ModalAnswers, ADialogLiftedAboveToolWindowsLeavesItsOwnersFieldsAlone)
{
    TForm owner;
    auto* name = new TEdit(&owner);
    owner.Show();
    QApplication::processEvents();
    {
        QDialog colours(&owner);
        KeepAboveToolWindows(colours);
        ASSERT_NE(colours.windowHandle(), nullptr);
        EXPECT_TRUE(colours.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    }
    for (QWidget* part : owner.findChildren<QWidget*>()) {
        if (part->isWindow()) continue;
        EXPECT_FALSE(part->testAttribute(Qt::WA_NativeWindow)) << part->metaObject()->className();
    }
    EXPECT_EQ(name->internalWinId(), WId(0));
}

// A dialog's OK starting a long operation puts up the progress window at
// once, before the window system has taken the activation from the closed
// dialog: the progress window goes with the main window, not with the
// hidden dialog, to which the window manager would give the keys back when
// the progress window goes (and they reached no window until a menu opened).
TEST(ModalAnswers, AWindowShownRightAfterADialogClosesGoesWithTheMainWindow)
{
    TForm main;
    SetMainForm(&main);
    main.Show();
    main.activateWindow();
    QApplication::processEvents();
    TForm dialog;
    dialog.Show();
    dialog.activateWindow();
    QApplication::processEvents();
    // On a desktop the news that the dialog lost the activation comes after
    // it has gone; the test's window system tells at once.
    dialog.Hide();
    QApplication::setActiveWindow(&dialog);
    ASSERT_EQ(QApplication::activeWindow(), &dialog);
    EXPECT_EQ(DialogOwner(&main), &main);
    TForm progress;
    progress.setWindowModality(Qt::ApplicationModal);
    progress.Show();
    EXPECT_EQ(progress.windowHandle()->transientParent(), main.windowHandle());
    progress.Hide();
    SetMainForm(nullptr);
}

// A key a text field leaves to its window (Ctrl, a function key) reaches the
// window's key handlers both ways, so the document that the window passes
// keys to sees it let go; the keys the field takes (typing) go nowhere else.
// Every kind of field that takes typing in a tool window keeps to it.
TEST(KeyForwarding, AReleaseFollowsItsPressOutOfATextField)
{
    // Each makes its field on the form and gives back the field and a reader of its text.
    using Field = std::function<std::pair<QWidget*, std::function<std::string()>>(TForm&)>;
    const std::pair<const char*, Field> fields[] = {
        {"edit",
         [](TForm& form) {
             auto* edit = new TEdit(&form);
             return std::make_pair<QWidget*, std::function<std::string()>>(edit, [edit] { return edit->Text(); });
         }},
        {"editable list",
         [](TForm& form) {
             auto* list = new TComboBox(&form, csDropDown);
             return std::make_pair<QWidget*, std::function<std::string()>>(list, [list] { return list->Text(); });
         }},
        {"text area",
         [](TForm& form) {
             auto* area = new TMemo(&form);
             return std::make_pair<QWidget*, std::function<std::string()>>(area, [area] { return area->Text(); });
         }},
    };
    for (const auto& [name, make] : fields) {
        SCOPED_TRACE(name);
        TForm form;
        const auto [field, text] = make(form);
        field->setGeometry(10, 10, 80, 21);
        std::vector<std::pair<int, bool>> seen;
        form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen.emplace_back(key, true); };
        form.OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) { seen.emplace_back(key, false); };
        form.Show();
        form.activateWindow();
        field->setFocus();
        QApplication::processEvents();
        const auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
            QWindowSystemInterface::handleKeyEvent(form.windowHandle(), type, key, modifiers, text);
            QWindowSystemInterface::flushWindowSystemEvents();
            QApplication::processEvents();
        };
        send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, QString());
        send(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString());
        send(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QString());
        send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, QString());
        send(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
        send(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, "5");
        const std::vector<std::pair<int, bool>> ctrl{{kVkControl, true}, {kVkControl, false}};
        EXPECT_EQ(seen, ctrl);
        EXPECT_EQ(text(), "5");
    }
}

// The arrows stay in a one-line field, up and down too, though they move
// nothing there: in the tool options' line width, down would otherwise go
// on to the document and mirror its view.
TEST(KeyForwarding, TheArrowsStayInAOneLineField)
{
    TForm form;
    auto* edit = new TEdit(&form);
    edit->setGeometry(10, 10, 80, 21);
    std::vector<int> seen;
    form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back(key); };
    form.OnKeyUp = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back(key); };
    form.Show();
    form.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent(form.windowHandle(), type, key, Qt::NoModifier);
        QWindowSystemInterface::flushWindowSystemEvents();
        QApplication::processEvents();
    }
    EXPECT_EQ(seen, std::vector<int>{});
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

// A PDF printed over an older one replaces it only once it is whole: a job
// that runs out of room, or one over a file marked read-only, fails and
// leaves the old file as it was; the next job into it prints.
TEST(Printer, APdfTakesTheOldFilesPlaceOnlyWhenWhole)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("page.pdf").toStdString();
    const QByteArray old = "the old file";
    const auto readBack = [&] {
        QFile pdf(QString::fromStdString(path));
        return pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray();
    };
    const auto print = [&] {
        TPrinter printer;
        printer.SetOutputFile(path);
        printer.SetResolution(300);
        if (!printer.BeginDoc()) return false;
        std::vector<uint32_t> band(256 * 64, 0xFF000000u);
        printer.Canvas()->Blit(0, 0, band.data(), 256 * 4, 256, 64, 0, 0, 256, 64);
        return printer.EndDoc();
    };
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    {
        CFileSizeLimit full(64);
        EXPECT_FALSE(print());
    }
    EXPECT_EQ(readBack(), old);
    chmod(path.c_str(), 0444);
    EXPECT_FALSE(print());
    EXPECT_EQ(readBack(), old);
    chmod(path.c_str(), 0644);
    ASSERT_TRUE(print());
    const QByteArray bytes = readBack();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.pdf"});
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

}  // namespace
}  // namespace vorn
