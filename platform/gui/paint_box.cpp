/*
 * Two widgets that show a retained surface: the paint box forwards repaint requests to OnPaint,
 * while the image is filled from pixels in memory or from a file.
 */
#include "platform/gui/paint_box.h"

#include <QImage>

namespace vorn {

TPaintBox::TPaintBox(TWinControl* parent) : TSurfaceWidget(ParentWidgetOf(parent)), TControl(this, parent)
{
    SetPaintHandler([this] {
        if (OnPaint) OnPaint(this);
    });
    resize(105, 105);
    show();
}

TImage::TImage(TWinControl* parent)
    : TSurfaceWidget(ParentWidgetOf(parent)),
      TControl(this, parent),
      Stretch([this] { return stretch_; }, [this](const bool& v) { stretch_ = v; }),
      Transparent([this] { return transparent_; }, [this](const bool& v) { transparent_ = v; })
{
    resize(105, 105);
    show();
}

void TImage::SetPicture(const uint32_t* pixels, int width, int height)
{
    resize(width, height);
    Surface().Resize(width, height);
    // The fourth argument is the length of a source row in bytes: 16 pixels of 4 bytes make 64.
    Surface().Blit(0, 0, pixels, width * 4, width, height, 0, 0, width, height);
}

bool TImage::LoadFromFile(const std::string& path)
{
    QImage image;
    // Both failure returns come before SetPicture, so a file that cannot be read leaves the old
    // picture in place.
    if (!image.load(QString::fromStdString(path))) return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return false;
    // Rows of 32-bit pixels follow each other without padding.
    SetPicture(reinterpret_cast<const uint32_t*>(image.constBits()), image.width(), image.height());
    return true;
}

}  // namespace vorn
