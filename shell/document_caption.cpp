/*
 * Formats a document's path, zoom, size and resolution into the window caption and four status
 * texts.
 */
#include "shell/document_caption.h"

#include <cstdio>

#include "foundation/units.h"

namespace vorn {

namespace {

constexpr const char* kUntitled = "Untitled";

std::string Cm(int pixels, int dpi)
{
    char text[64];
    // 600 pixels at 300 dpi give "5.08"; a dpi of zero or less gives "0.00" instead of a division
    // by zero.
    std::snprintf(text, sizeof text, "%.2f", dpi > 0 ? pixels * kCmPerInch / dpi : 0.0);
    return text;
}

std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TDocumentCaption MakeDocumentCaption(const std::string& path, double zoom, bool mirrored, int width, int height,
                                     int dpi)
{
    TDocumentCaption c;
    // The cast drops the fraction, so a zoom of 0.666 reads 66.
    const std::string z = std::to_string(static_cast<int>(zoom * 100));
    // An unsaved document shows its name once, not as "Untitled - Untitled".
    c.caption = path == kUntitled ? path : FileNamePart(path) + " - " + path;
    c.caption += " ( " + z + "% )";
    c.panels[0] = z + "%" + (mirrored ? " (反転)" : "");
    c.panels[1] = std::to_string(width) + " * " + std::to_string(height) + " pixel";
    c.panels[2] = Cm(width, dpi) + " * " + Cm(height, dpi) + " cm";
    c.panels[3] = std::to_string(dpi) + "dpi";
    return c;
}

}  // namespace vorn
