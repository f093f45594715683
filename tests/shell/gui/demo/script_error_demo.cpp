// The script manager after a run that failed on line 12, photographed on a
// real (virtual) X display with the failure report in front of it. Exits 0
// when a report box was up, the shot shows the memo's white page and the
// report named the line.
//   screenshot_demos script_error <png-path>

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "document/manga_engine.h"
#include "platform/app_folder.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "script/gui/script_manage_win.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

constexpr char kScript[] =
    "-- 市松模様を描く\n"
    "local size = 32\n"
    "local w, h = kel_width(), kel_height()\n"
    "local layer = kel_img_layer(0)\n"
    "kel_undo_layer()\n"
    "for y = 0, h - 1, size do\n"
    "  for x = 0, w - 1, size do\n"
    "    kel_img32_rect(layer, x, y, size / 2, size / 2, 40, 60, 160, 255)\n"
    "  end\n"
    "end\n"
    "local colours = nil\n"
    "local first = colours[1]  -- 未定義の表を読む\n"
    "kel_dialog_ok('done')\n";

int Run(const char* pngPath)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    const std::string root = folder + "/";
    SetAppFolder(root);
    std::ofstream(root + "checker.lua") << kScript;
    std::ofstream(root + "blank.lua") << "-- blank\n";
    CreateProgramForms();
    MainForm->SetBounds(0, 0, 1024, 700);
    MainForm->Show();
    auto document = std::make_unique<CMangaEngine>();
    if (!document->InitDocument(640, 480, kLayer32)) return 1;
    MainForm->AddDocumentWindow(std::move(document));
    TFormScriptManage& manager = *FormScriptManage;
    manager.Settings.root = root;
    manager.Show();
    manager.SetBounds(260, 120, 640, 440);
    manager.ListBox->ItemIndex = 1;
    manager.LoadEntry(1);
    PumpDemoEvents(40);

    // The report comes when the run fails, which on a loaded machine is
    // long after the click; meanwhile the progress window is the modal one.
    QImage shot;
    bool reportShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        watch.stop();
        PumpDemoEvents(30);
        reportShown = true;
        shot = manager.screen()->grabWindow(0).toImage();
        box->close();
    });
    watch.start(100);
    manager.BitBtnExec->Click();
    const std::string report = GetLastMessageBox().text;
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const int memo = CountNearColour(shot, qRgb(0xFF, 0xFF, 0xFF), 4);
    const bool named = report.find("12 行目") != std::string::npos;
    std::printf("report shown %d, white %d, line named %d\n", reportShown, memo, named);
    DestroyProgramForms();
    return reportShown && named && memo > 20000 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(script_error, vorn::Run);
