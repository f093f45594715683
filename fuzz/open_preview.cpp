// Fuzz target: the open dialog's preview of the selected file, through the
// readers it uses (the image import and the documents' stored thumbnails),
// the extension picked by the first byte (FuzzOpenPath).
#include "shell/open_preview.h"

#include <string>

#include "fuzz_input.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(open_preview)
{
    using namespace vorn;
    if (size == 0) return 0;
    const std::string path = FuzzOpenPath(data, size);
    const bool pair = path.size() > 4 && path.compare(path.size() - 4, 4, ".kel") == 0;
    for (const std::string& shown : {path, pair ? path + "bin" : path}) {  // a pair by either part
        CImage32 preview(kOpenPreviewSide, kOpenPreviewSide);
        std::string sizeText;
        MakeOpenPreview(shown, true, ReadDocumentPreview, preview, sizeText, nullptr);
        if (!pair) break;
    }
    return 0;
}
