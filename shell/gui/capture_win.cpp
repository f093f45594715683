/*
 * Shows live pictures from a capture device in a dialog. StartCapture opens the device and
 * StopCapture closes it; in between, a timer that runs while the dialog is shown grabs frames and
 * paints them. The device number is read from the settings at creation and checked before use.
 */
#include "shell/gui/capture_win.h"

#include <algorithm>

#include "foundation/blit_desc.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/timer.h"
#include "platform/system_hooks.h"
#include "shell/gui/main.h"

namespace vorn {

TFormCapture* FormCapture = nullptr;

namespace {

constexpr const char* kSection = "CaptureWindow";
constexpr int kPictureX = 108, kPictureY = 12, kPictureWidth = 320, kPictureHeight = 240;
// Capture devices the setting may name.
constexpr int32_t kMaxDeviceIndex = 63;

}  // namespace

TFormCapture::TFormCapture() : TForm(fsNormal), OpenDevice(OpenVideoDevice)
{
    Name = "FormCapture";
    Caption = "キャプチャデバイスからの入力";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    Font->Name = "Tahoma";
    Font->Height = 11;
    ClientWidth = 435;
    ClientHeight = 277;

    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(kPictureX, kPictureY, kPictureWidth, kPictureHeight);
    // Never shown itself: PaintFrame draws straight onto the form at the same coordinates.
    PaintBox->Visible = false;
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(12, 12, 89, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(12, 40, 89, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;

    Timer = new TTimer(this);
    Timer->Interval = 50;
    Timer->Enabled = false;
    Timer->OnTimer = Handler(this, &TFormCapture::TimerTimer);
    OnShow = [this](TObject*) { Timer->Enabled = true; };
    OnHide = [this](TObject*) { Timer->Enabled = false; };
    OnPaint = [this](TObject*) { PaintFrame(); };
    OnCreate = [this](TObject*) {
        if (MainForm) LoadSettings(MainForm->Config);
    };
}

bool TFormCapture::StartCapture()
{
    // Any result but kOpen is told to the user at once, so a caller needs only the bool.
    const TCaptureStart started = Capture.Start(OpenDevice, DeviceIndex);
    if (started == TCaptureStart::kOpen) return true;
    ShowMessageBox(this, started == TCaptureStart::kNoDevice ? kNoCaptureDeviceText : kCaptureFrameFailedText,
                   kMbIconWarning, kMbOk);
    return false;
}

void TFormCapture::StopCapture() { Capture.Stop(); }

void TFormCapture::TimerTimer(TObject*)
{
    // The timer follows the dialog's visibility, not the device, so ticks with no open device must
    // do nothing.
    if (!Capture.IsOpen()) return;
    if (!Capture.Grab()) {
        // Stopped before the message, because a message box keeps handling events and further
        // ticks would open more boxes on top of it.
        Timer->Enabled = false;
        ShowMessageBox(this, kCaptureFrameFailedText, kMbIconWarning, kMbOk);
        if (Modal()) ModalResult = mrCancel;
        return;
    }
    PaintFrame();
}

void TFormCapture::PaintFrame()
{
    const CImage32& frame = Capture.Frame();
    // Checking the pixels also keeps an empty frame away from the divisions by its width and
    // height below.
    if (!Capture.IsOpen() || !frame.pixels) return;
    if (!picture_.Create(kPictureWidth, kPictureHeight)) return;
    // Black shows wherever the frame, drawn from the top left corner, does not reach.
    picture_.Fill(0xFF000000);
    // A larger frame is shown whole, made smaller to fit.
    const double scale = std::min({1.0, double{kPictureWidth} / frame.width, double{kPictureHeight} / frame.height});
    // A 1280 x 720 frame gets scale 0.25 and becomes 320 x 180, with 60 black rows below; a 160 x
    // 120 frame keeps its size. The minimum of 1 stops a very long, thin frame from shrinking to a
    // side of 0.
    const int32_t w = std::max(1, static_cast<int32_t>(frame.width * scale));
    const int32_t h = std::max(1, static_cast<int32_t>(frame.height * scale));
    TBltDesc copy;
    BlendImage32Scaled(picture_, copy, 0, 0, w, h, frame);
    picture_.PaintToWindow(Surface(), kPictureX, kPictureY);
}

void TFormCapture::LoadSettings(const CConfigFile& config)
{
    int32_t index = 0;
    // An absent, negative or too large number selects the first device: 63 is accepted, 64 becomes
    // 0.
    DeviceIndex = config.GetNum(kSection, "Device", index) && index >= 0 && index <= kMaxDeviceIndex ? index : 0;
}

void TFormCapture::SaveSettings(CConfigFile& config) const { config.SetNum(kSection, "Device", DeviceIndex); }

}  // namespace vorn
