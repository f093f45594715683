#pragma once

namespace vorn {

// Switches off Qt's merging of consecutive tablet and mouse-move events, so
// that every pen sample and every mouse move reaches the document window's
// input controller and its stroke. Call once after the application object
// exists, before the first document window shows.
void DisableInputCompression();

}  // namespace vorn
