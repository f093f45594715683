#pragma once
#include <string>

namespace vorn {

// The path of a document never saved.
constexpr const char* kUntitledPath = "Untitled";

// The caption and status-panel texts of a document window.
struct TDocumentCaption {
    std::string caption;  // "Untitled ( 100% )", "pic.kep - /dir/pic.kep ( 100% )"
    std::string panels[4];  // zoom, pixel size, size in cm, resolution
};

// The texts for a document at `zoom` (1.0 = 100 %, shown truncated), with
// its path ("Untitled" for one never saved), canvas size and resolution;
// `mirrored` adds " (反転)" to the zoom panel.
TDocumentCaption MakeDocumentCaption(const std::string& path, double zoom, bool mirrored, int width, int height,
                                     int dpi);

}  // namespace vorn
