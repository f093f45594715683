/*
 * Builds a small fixed-size dialog around an emblem computed pixel by pixel, so no image file is
 * needed. The constructor draws the emblem once and hands it to the image control. After that only
 * the link label has behaviour of its own: a click passes its caption to the desktop as a URL.
 */
#include "script/gui/script_about_win.h"

#include <QDesktopServices>
#include <QUrl>

#include <cmath>
#include <vector>

#include "platform/gui/dialogs.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"
#include "platform/system_hooks.h"

namespace vorn {

TFormScriptAbout* FormScriptAbout = nullptr;

namespace {

constexpr int kEmblemSide = 128;
constexpr char kLanguageSite[] = "https://www.lua.org/";

// The emblem: a deep blue planet with a white crater and a small moon.
std::vector<uint32_t> DrawEmblem()
{
    std::vector<uint32_t> pixels(kEmblemSide * kEmblemSide, 0xFFFFFFFFu);
    const struct {
        double cx, cy, r;
        uint32_t colour;
    } discs[] = {{60, 68, 48, 0xFF000080u}, {78, 50, 14, 0xFFFFFFFFu}, {110, 18, 13, 0xFF000080u}};
    for (int y = 0; y < kEmblemSide; ++y) {
        for (int x = 0; x < kEmblemSide; ++x) {
            // Later discs paint over earlier ones, so the crater must come after the planet: pixel
            // (78, 50) is about 25 from the planet's centre and turns blue, then lies within 14 of
            // the crater's and ends white.
            for (const auto& d : discs) {
                if (std::hypot(x + 0.5 - d.cx, y + 0.5 - d.cy) <= d.r) pixels[y * kEmblemSide + x] = d.colour;
            }
        }
    }
    return pixels;
}

}  // namespace

TFormScriptAbout::TFormScriptAbout() : TForm(fsNormal)
{
    Name = "FormScriptAbout";
    Caption = "About Script";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 200;
    ClientHeight = 225;
    Label1 = new TLabel(this);
    Label1->SetBounds(12, 8, 128, 14);
    Label1->Caption = "Powered by";
    Image1 = new TImage(this);
    Image1->SetBounds(12, 28, kEmblemSide, kEmblemSide);
    const std::vector<uint32_t> emblem = DrawEmblem();
    Image1->SetPicture(emblem.data(), kEmblemSide, kEmblemSide);
    LabelURL = new TLabel(this);
    LabelURL->SetBounds(24, 165, 120, 14);
    LabelURL->Caption = kLanguageSite;
    LabelURL->SetLink(true);
    LabelURL->OnClick = [this](TObject*) {
        // Leaves before the wait cursor is set, so there is nothing to restore.
        if (NoUserPresent()) return;
        const TCursorHandle previous = BeginWaitCursor();
        QDesktopServices::openUrl(QUrl(QString::fromStdString(LabelURL->Caption())));
        EndWaitCursor(previous);
    };
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(28, 188, 96, 25);
}

}  // namespace vorn
