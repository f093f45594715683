// The program: one instance per user; a second start hands its file
// argument to the first and ends. The first makes every window in a fixed
// order (the main window first, the start-up finisher last) and runs the
// message loop.
#include <QApplication>
#include <QDir>

#include "platform/gui/application.h"
#include "platform/gui/single_instance.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "view/gui/input_compression.h"

int main(int argc, char** argv)
{
    using namespace vorn;
    // Made absolute against this start's own folder before anything can
    // change folder.
    const std::string argument = argc > 1 ? argv[1] : "";
    const std::string path = argument.empty() ? "" : AbsoluteHandOverPath(argument, QDir::currentPath().toStdString());

    PrepareWindowSystem();
    QApplication app(argc, argv);
    InstallWindowLayer();
    // Every pen sample and mouse move reaches the stroke.
    DisableInputCompression();

    CSingleInstance instance;
    if (!instance.Acquire()) {
        instance.SendToFirst(path);
        return 0;
    }
    instance.OnHandOver = [](const std::string& handed) {
        if (MainForm) MainForm->ReceiveHandOver(handed);
    };

    CreateProgramForms();
    MainForm->CommandLineFile = path;
    Application->Run();
    return 0;
}
