// The program: one instance per user; a second start hands its file
// argument to the first and ends, or, when the first does not take it,
// says why and runs on its own. The first makes the windows shown at start
// in a fixed order (the main window first, the start-up finisher last),
// runs the message loop and makes the dialogs once those windows have
// painted.
#include <QApplication>
#include <QTimer>

#include "platform/file_status.h"
#include "platform/gui/application.h"
#include "platform/gui/single_instance.h"
#include "platform/system_hooks.h"
#include "platform/write_signals.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "shell/ui_text.h"
#include "view/gui/input_compression.h"

namespace {

using namespace vorn;

// The text that says why a second start could not hand over; 0 when it did.
uint8_t HandOverFailureText(THandOverResult result)
{
    switch (result) {
    case THandOverResult::kDelivered: return 0;
    case THandOverResult::kUnreached: return kTextHandOverUnreached;
    default: return kTextHandOverUnanswered;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Made absolute against this start's own folder before anything can
    // change folder.
    const std::string argument = argc > 1 ? argv[1] : "";
    const std::string path = argument.empty() ? "" : AbsoluteHandOverPath(argument, CurrentFolder());

    LetOversizeWritesFail();
    LetBrokenPipeWritesFail();
    PrepareWindowSystem();
    QApplication app(argc, argv);
    InstallWindowLayer();
    // Every pen sample and mouse move reaches the stroke.
    DisableInputCompression();

    CSingleInstance instance(InstanceName(CurrentDisplay()));
    uint8_t failure = 0;
    if (!instance.Acquire()) {
        failure = HandOverFailureText(instance.SendToFirst(path));
        if (!failure) return 0;
    }
    // Handed-over files wait while a new document would get in the way.
    instance.IsBusy = BusyForNewDocument;
    instance.OnHandOver = [](const std::string& handed) {
        // Opening may ask through a dialog.
        Application->MakeLaterForms();
        if (MainForm) MainForm->ReceiveHandOver(handed);
    };

    CreateProgramForms(TDialogTiming::kAfterFirstFrame);
    MainForm->CommandLineFile = path;
    if (failure) {
        QTimer::singleShot(0, [failure] { ShowMessageBox(MainForm, GetUIText(failure), kMbIconWarning, kMbOk); });
    }
    Application->Run();
    return 0;
}
