#pragma once
#include "files/document_host.h"
#include "imageio/desktop_source.h"

namespace vorn {

// Said when the desktop cannot be read.
constexpr const char* kSnapshotFailedText = "デスクトップ画面を取得できませんでした";

// File > capture > desktop: the whole virtual screen, from its own top-left
// corner (monitors left of or above the primary one included), as a new
// opaque 32-bit document; the windows are laid out again. False, with a
// warning and no document, when the desktop cannot be read or is larger
// than a canvas may be.
bool NewDocumentFromDesktop(IDocumentHost& host, IDesktopSource& desktop);

}  // namespace vorn
