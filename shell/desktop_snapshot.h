#pragma once
#include "files/document_host.h"
#include "foundation/image32.h"
#include "imageio/desktop_source.h"

namespace vorn {

// Said when the desktop cannot be read.
constexpr const char* kSnapshotFailedText = "デスクトップ画面を取得できませんでした";

// File > capture > desktop: the whole virtual screen, from its own top-left
// corner (monitors left of or above the primary one included), into
// `picture`, which NewDocumentFromCapture then opens. False, with a warning
// and no picture, when the desktop cannot be read or is larger than a
// canvas may be.
bool TakeDesktopSnapshot(IDocumentHost& host, IDesktopSource& desktop, CImage32& picture);

}  // namespace vorn
