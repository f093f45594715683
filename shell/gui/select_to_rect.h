#pragma once

namespace vorn {

// Select > make rectangular: the active document's selection becomes its
// bounding rectangle, one undo step ("Select (to Rect)"), and the document
// window is laid out again; nothing without a document.
void SelectToRect();

}  // namespace vorn
