// The open dialog on a real (virtual) X display with a picture selected:
// the file list above, and below it the picture fitted into its box over
// the checkerboard, the preview check box, the size text and the progress
// bar. Exits 0 when the box shows the picture's red and the checkerboard.
//   screenshot_demos open_preview <png-path>

#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "imageio/png_file.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"
#include "shell/gui/open_preview_win.h"
#include "shell/open_preview.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

// The dialog's own steps around Qt's file dialog, reachable here.
class TDemoOpenDialog : public TFormOpenPreviewGFX {
public:
    using TFormOpenPreviewGFX::AttachControls;
    using TFormOpenPreviewGFX::DetachControls;
};

// A wide RGBA picture: red, with a transparent band across its middle.
bool WritePicture(const std::string& path)
{
    constexpr int kWidth = 600, kHeight = 400;
    std::ofstream out(path, std::ios::binary);
    TPngLayout layout;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.colourType = kPngColourRgba;
    layout.channels = 4;
    return EncodePng(
        layout, nullptr,
        [&](const uint8_t* data, size_t length) {
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
            return bool(out);
        },
        [&](int32_t y, uint8_t* row) {
            const bool band = y > kHeight / 3 && y < 2 * kHeight / 3;
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = row + 4 * x;
                p[0] = 0xD0;
                p[1] = 0x20;
                p[2] = 0x20;
                p[3] = band ? 0 : 255;
            }
        });
}

int Run(const char* pngPath)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    const std::string picture = folder + "/picture.png";
    if (!WritePicture(picture)) return 1;

    TDemoOpenDialog form;
    QFileDialog dialog(nullptr, "開く", QString::fromStdString(folder));
    form.AttachControls(dialog);
    dialog.setGeometry(40, 30, 700, 520);
    dialog.show();
    PumpDemoEvents(30);
    // What the file list tells when the user moves onto the picture.
    dialog.selectFile(QString::fromStdString(picture));
    emit dialog.currentChanged(QString::fromStdString(picture));
    PumpDemoEvents(60);

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    const QPoint corner = form.PreviewPaintBox->mapToGlobal(QPoint(0, 0));
    const QImage box = shot.copy(QRect(corner, QSize(kOpenPreviewSide, kOpenPreviewSide)));
    const int red = CountNearColour(box, qRgb(0xD0, 0x20, 0x20), 24);
    const int checker = CountNearColour(box, qRgb(0xE0, 0xE0, 0xE0), 2);
    std::printf("red %d, checker %d, size text \"%s\"\n", red, checker, std::string(form.SizeText->Caption()).c_str());
    dialog.hide();
    form.DetachControls(dialog);
    return red > 4000 && checker > 2000 && form.PreviewLoaded ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(open_preview, vorn::Run);
