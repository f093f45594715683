#pragma once
#include <cstdint>
#include <string>

#include "foundation/config_file.h"
#include "foundation/image_view.h"
#include "imageio/desktop_source.h"
#include "imageio/recording_settings.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TScrollBar;
class TStatusBar;
class TTimer;

// File > recording > begin: the rectangle of the desktop to record, its
// scale and frame rate, with a live preview of the rectangle that scrolls
// and a status line telling where the pointer is. Made once at start-up;
// its fields live in the settings section "MovieWindow".
class TFormMovie : public TForm {
public:
    TFormMovie();

    TPaintBox* PaintBox;  // hidden: where the preview is painted
    TScrollBar *ScrollBarX, *ScrollBarY;
    TGroupBox* GroupBox;
    TLabel *LabelX, *LabelY, *Label2, *Label4, *Label1;
    TEdit *EditX, *EditY, *EditWidth, *EditHeight;
    TComboBox *ComboBoxSize, *ComboBoxFps;
    TCheckBox* CheckBoxActive;
    TBitBtn *BitBtn1, *BitBtn2;
    TStatusBar* StatusBar;
    TTimer* Timer;

    // The desktop the preview and the status line read (the window
    // system's unless a test gives another).
    IDesktopSource* Desktop;

    // The fields as typed, and back.
    TRecordingFields Fields() const;
    void SetFields(const TRecordingFields& fields);
    // Reads the fields and cuts the rectangle to the desktop. False, with
    // the label of the first field that holds no integer, otherwise.
    bool GetSettings(TRecordingArea& area, std::string& badField);
    // The rectangle at the chosen scale into the preview, the scroll bars
    // set for it; nothing while hidden or while a field is no integer.
    void UpdatePreview();
    // The preview on a checkerboard at the scroll positions.
    void PaintPreview();
    // The pointer's position and its distance from the rectangle's corner.
    void TimerTimer(TObject* Sender);

    void LoadSettings(const CConfigFile& config);
    void SaveSettings(CConfigFile& config) const;

    CImageView Preview;
    CImageView PaintImage;

private:
    void FormCreate(TObject* Sender);
    int32_t originLeft_ = 0, originTop_ = 0;
};

extern TFormMovie* FormMovie;

}  // namespace vorn
