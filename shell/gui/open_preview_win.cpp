/*
 * Adds a picture preview to a Qt file dialog. AttachControls puts the ready-made Area into the
 * dialog's grid and listens for a new current file; each change stores the path in FileName and
 * runs DoSelectionChange. That has MakeOpenPreview fill PreviewImage and the size text, and
 * PaintPreview then copies the image into its box. DetachControls takes Area back when the dialog
 * is done with it. The derived class changes only the reader that is offered for further files.
 */
#include "shell/gui/open_preview_win.h"

#include <QFileDialog>
#include <QGridLayout>

#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/std_controls.h"
#include "shell/gui/menu_helpers.h"
#include "shell/open_preview.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFF;
// The added area: wide enough for the box and the texts beside it.
constexpr int kAreaWidth = 390, kAreaHeight = 160;
constexpr int kControlLeft = 174, kControlWidth = 200, kControlHeight = 16;
constexpr int kBoxLeft = 16, kBoxBottomGap = 2;
constexpr int kSizeTextRise = 38, kCheckRise = 58, kProgressRise = 22;
constexpr int kPercentFull = 100, kProgressStep = 10;

}  // namespace

TFormOpenPreview::TFormOpenPreview()
    : PreviewImage(std::make_unique<CImageView>(kOpenPreviewSide, kOpenPreviewSide)),
      Area(std::make_unique<TPanel>(nullptr))
{
    PreviewImage->Fill(kWhite);
    Area->BevelOuter = bvNone;
    Area->SetBounds(0, 0, kAreaWidth, kAreaHeight);
    Area->setMinimumHeight(kAreaHeight);
    Area->hide();
    PreviewCheck = new TCheckBox(Area.get());
    PreviewCheck->Name = "refCheckBox";
    PreviewCheck->Caption = "プレビュー表示(&P)";
    PreviewCheck->SetBounds(kControlLeft, 0, kControlWidth, kControlHeight);
    // The tick is set before OnClick is assigned, so it starts no preview while the progress bar
    // and the size label do not exist yet.
    PreviewCheck->Checked = true;
    PreviewCheck->OnClick = [this](TObject*) { DoSelectionChange(); };
    PreviewPanel = new TPanel(Area.get());
    PreviewPanel->Name = "prevPaintBox";
    PreviewPanel->BevelOuter = bvLowered;
    PreviewPanel->SetBounds(kBoxLeft, 0, kOpenPreviewSide, kOpenPreviewSide);
    PreviewPaintBox = new TPaintBox(PreviewPanel);
    PreviewPaintBox->Align = alClient;
    PreviewPaintBox->OnPaint = [this](TObject*) { PaintPreview(); };
    ProgressBar = new TProgressBar(Area.get());
    ProgressBar->SetBounds(kControlLeft, 0, kControlWidth, kControlHeight);
    ProgressBar->Min = 0;
    ProgressBar->Max = kPercentFull;
    ProgressBar->Step = kProgressStep;
    SizeText = new TLabel(Area.get());
    SizeText->SetBounds(kControlLeft, 0, kControlWidth, kControlHeight);
    SizeText->Caption = PreviewSizeText(false, 0, 0);
    Area->OnResize = [this](TObject*) { LayoutControls(); };
    LayoutControls();
}

TFormOpenPreview::~TFormOpenPreview() = default;

// Places everything upward from the bottom edge, so the controls keep their distance from it when
// the area grows. At the height of 160 the tick box sits at 102, the size text at 122, the
// progress bar at 138 and the 150-pixel box at 160 - 150 - 2 = 8.
void TFormOpenPreview::LayoutControls()
{
    const int h = Area->ClientHeight();
    SizeText->SetBounds(kControlLeft, h - kSizeTextRise, kControlWidth, kControlHeight);
    PreviewCheck->SetBounds(kControlLeft, h - kCheckRise, kControlWidth, kControlHeight);
    ProgressBar->SetBounds(kControlLeft, h - kProgressRise, kControlWidth, kControlHeight);
    PreviewPanel->SetBounds(kBoxLeft, h - kOpenPreviewSide - kBoxBottomGap, kOpenPreviewSide, kOpenPreviewSide);
}

void TFormOpenPreview::DoSelectionChange()
{
    const TProgressProc progress = [this](TProgressInfo info) {
        // Only percent reports move the bar. repaint() draws at once instead of waiting for the
        // event loop, which does not run while the file is being read.
        if (info.kind == kProgressKindPercent) ProgressBar->Position = static_cast<int>(info.percent);
        ProgressBar->repaint();
        return true;
    };
    const TPreviewReader reader = [this](const std::string& path, const std::string& extension, CImage32& image,
                                         int& width, int& height) {
        return LoadPreview(path, extension, image, width, height);
    };
    std::string text;
    {
        // The inner block ends the wait state before the label and the box are updated.
        CWait wait;
        PreviewLoaded = MakeOpenPreview(FileName, IsPreviewChecked(), reader, *PreviewImage, text, progress);
    }
    // Once true this stays true: a later file without a picture clears PreviewLoaded, but the box
    // goes on being painted from PreviewImage.
    PreviewShown = PreviewShown || PreviewLoaded;
    SizeText->Caption = text;
    PaintPreview();
}

void TFormOpenPreview::PaintPreview()
{
    if (PreviewShown) PreviewImage->PaintToWindow(PreviewPaintBox->Surface(), 0, 0);
}

bool TFormOpenPreview::IsPreviewChecked() const { return PreviewCheck->Checked(); }

// Both ways lead to one preview. Calling DoSelectionChange after a real change as well would read
// the file twice.
void TFormOpenPreview::SetPreviewChecked(bool checked)
{
    // A change of the tick previews through the box's own click handler.
    if (IsPreviewChecked() != checked) PreviewCheck->Checked = checked;
    else DoSelectionChange();
}

// Returning false tells the caller that nothing was read; image, width and height are left
// untouched.
bool TFormOpenPreview::LoadPreview(const std::string&, const std::string&, CImage32&, int&, int&) { return false; }

void TFormOpenPreview::AttachControls(QFileDialog& dialog)
{
    // The area needs the dialog's own widgets, not the desktop's dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // rowCount() is the first free row: a grid with rows 0 to 3 gets the area in row 4, across all
    // columns. With another kind of layout the area stays hidden.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(Area.get(), grid->rowCount(), 0, 1, grid->columnCount());
        Area->show();
    }
    // The dialog is also the context object, so the connection ends with it and cannot call back
    // for a dialog that is gone.
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [this](const QString& path) {
        FileName = path.toStdString();
        DoSelectionChange();
    });
    LayoutControls();
    PaintPreview();
}

// Adding Area to the layout made it a child of the dialog, and Qt deletes children with their
// parent. Clearing the parent leaves the unique_ptr as the only owner, so the area is not deleted
// twice and can be lent again.
void TFormOpenPreview::DetachControls(QFileDialog& dialog)
{
    if (QLayout* layout = dialog.layout()) layout->removeWidget(Area.get());
    Area->hide();
    Area->setParent(nullptr);
}

bool TFormOpenPreviewGFX::LoadPreview(const std::string& path, const std::string& extension, CImage32& image,
                                      int& width, int& height)
{
    return ReadDocumentPreview(path, extension, image, width, height);
}

}  // namespace vorn
