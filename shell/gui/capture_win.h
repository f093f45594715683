#pragma once
#include "foundation/config_file.h"
#include "foundation/image_view.h"
#include "imageio/video_capture.h"
#include "platform/gui/form.h"
#include "platform/video_device.h"

namespace vorn {

class TBitBtn;
class TPaintBox;
class TStatusBar;
class TTimer;

// File > capture > from device: the live picture of a capture device,
// taken as a document with OK. Made once at start-up; which device it
// opens lives in the settings section "CaptureWindow" ("Device", 0 for
// the first).
class TFormCapture : public TForm {
public:
    TFormCapture();

    TPaintBox* PaintBox;  // hidden: where the picture is painted
    TBitBtn *BitBtn1, *BitBtn2;
    TStatusBar* StatusBar;
    TTimer* Timer;

    // Opens the devices (the system's unless a test gives another).
    TVideoDeviceOpener OpenDevice;
    int DeviceIndex = 0;
    CVideoCapture Capture;

    // Opens the device; false, after telling the user, when there is none
    // or its frames cannot be taken.
    bool StartCapture();
    void StopCapture();
    // Every 50 ms while shown: the newest frame, painted. A frame that
    // disagrees with the device's format ends the dialog with a message.
    void TimerTimer(TObject* Sender);

    void LoadSettings(const CConfigFile& config);
    void SaveSettings(CConfigFile& config) const;

private:
    void PaintFrame();
    CImageView picture_;
};

extern TFormCapture* FormCapture;

}  // namespace vorn
