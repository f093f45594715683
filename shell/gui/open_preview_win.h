#pragma once
#include <memory>
#include <string>

#include "foundation/image_view.h"
#include "platform/gui/dialogs.h"

namespace vorn {

class TCheckBox;
class TLabel;
class TPaintBox;
class TPanel;
class TProgressBar;

// The open dialog with a preview area below its own controls: while the
// user moves through the files, the selected picture fitted into 150 x 150,
// a progress bar and its size in pixels. Previews every raster format the
// image import reads; LoadPreview adds others.
class TFormOpenPreview : public TOpenDialog {
public:
    TFormOpenPreview();
    ~TFormOpenPreview() override;

    std::unique_ptr<CImageView> PreviewImage;  // white until the first selection
    bool PreviewLoaded = false;                // a picture was made for the current file
    bool PreviewShown = false;                 // a picture was made at least once
    std::unique_ptr<TPanel> Area;              // the added area, lent to the dialog while it runs
    TCheckBox* PreviewCheck;
    TPanel* PreviewPanel;
    TPaintBox* PreviewPaintBox;
    TProgressBar* ProgressBar;
    TLabel* SizeText;

    // Places the added controls by the area's height.
    void LayoutControls();
    // The preview of FileName (the dialog's current file) and its size text.
    void DoSelectionChange();
    // Copies the preview into its box once a picture was ever made.
    void PaintPreview();
    bool IsPreviewChecked() const;
    // Sets the check box and previews again at once.
    void SetPreviewChecked(bool checked);

    // Reads a file the image import does not; the plain dialog reads none.
    virtual bool LoadPreview(const std::string& path, const std::string& extension, CImage32& image, int& width,
                             int& height);

protected:
    void AttachControls(QFileDialog& dialog) override;
    void DetachControls(QFileDialog& dialog) override;
};

// The open dialog of the program's own documents: adds their stored
// thumbnails to the preview.
class TFormOpenPreviewGFX : public TFormOpenPreview {
public:
    bool LoadPreview(const std::string& path, const std::string& extension, CImage32& image, int& width,
                     int& height) override;
};

}  // namespace vorn
