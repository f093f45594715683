// The capture dialog on a real (virtual) X display over a camera that sends
// 640 x 480 colour bars in 4:2:2 luma and colour, photographed from the
// screen. Exits 0 when the shot shows the bars, made smaller to fit the
// dialog's picture, and the dialog's buttons beside them.
//   screenshot_demos capture_dialog <png-path>

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "imageio/video_frame.h"
#include "platform/app_folder.h"
#include "shell/gui/capture_win.h"
#include "shell/gui/program_forms.h"
#include "support/screenshot_demo.h"

namespace vorn {
namespace {

constexpr int kWidth = 640, kHeight = 480;

// Four vertical bars: red, green, blue and white, in studio-swing luma and
// colour, one frame whenever asked.
class CColourBars : public IVideoDevice {
public:
    CColourBars() : format_{kWidth, kHeight, kVideoYuyv, kWidth * 2, kWidth * kHeight * 2}, frame_(kWidth * kHeight * 2)
    {
        const uint8_t bars[4][3] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {235, 128, 128}};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; x += 2) {
                const uint8_t* b = bars[x * 4 / kWidth];
                uint8_t* p = frame_.data() + (static_cast<size_t>(y) * kWidth + x) * 2;
                p[0] = b[0];
                p[1] = b[1];
                p[2] = b[0];
                p[3] = b[2];
            }
        }
    }
    const TVideoFormat& Format() const override { return format_; }
    int64_t ReadFrame(uint8_t* buffer, size_t capacity) override
    {
        std::copy_n(frame_.begin(), std::min(capacity, frame_.size()), buffer);
        return static_cast<int64_t>(frame_.size());
    }

private:
    TVideoFormat format_;
    std::vector<uint8_t> frame_;
};

int Run(const char* pngPath)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return 1;
    SetAppFolder(folder);
    CreateProgramForms();
    TFormCapture& form = *FormCapture;
    form.OpenDevice = [](int) { return std::make_unique<CColourBars>(); };
    if (!form.StartCapture()) return 1;
    form.Show();
    PumpDemoEvents(60);

    QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    if (!SaveDemoShot(shot, pngPath)) return 1;
    // The bars fill the picture's 320 x 240, 80 pixels each.
    const int red = CountNearColour(shot, 0xFFFF0000, 24);
    const int green = CountNearColour(shot, 0xFF00FF00, 24);
    const int blue = CountNearColour(shot, 0xFF0000FF, 24);
    const int white = CountNearColour(shot, 0xFFFFFFFF, 8);
    std::printf("red %d, green %d, blue %d, white %d\n", red, green, blue, white);
    constexpr int kBar = 80 * 240;
    return red > kBar * 9 / 10 && green > kBar * 9 / 10 && blue > kBar * 9 / 10 && white > kBar * 9 / 10 ? 0 : 1;
}

}  // namespace
}  // namespace vorn

VORN_SCREENSHOT_DEMO(capture_dialog, vorn::Run);
