#pragma once
#include "vector/vector_kind.h"

namespace vorn {

class IObjectWindowHost;

// The object window's Add items: each asks its dialog, then adds the object
// to the active vector layer as one undo step. Without a document window or
// a vector layer they do nothing; a full layer is reported before the
// dialog opens.

// A rectangle, an ellipse or a frame over the box typed in the add dialog.
void AddBoxFromDialog(IObjectWindowHost& host, TVectorKind kind);
// A gear at the middle of the document window, from the gear dialog.
void AddGearFromDialog(IObjectWindowHost& host);
// A text object from the text dialog, its top-left at the middle of the
// document window: "Vector (Add Text)".
void AddTextFromDialog(IObjectWindowHost& host);
// A comic page guide from the guide dialog: "Vector (Add Template)".
void AddComicGuideFromDialog(IObjectWindowHost& host);

}  // namespace vorn
