#pragma once
#include "shell/gui/canvas_size_form.h"

namespace vorn {

// Edit > image resolution: a new pixel size every layer is scaled to, and
// the document's resolution. The layer window's layer resize shows it too,
// with its own caption and the resolution field disabled.
class TFormResample : public TFormCanvasSize {
public:
    TFormResample();

    TLabel *LabelReso, *Label3;
    TEdit* EditDpi;
    // Set while a caller fills the size fields: the ratio is not kept then.
    bool Updating = false;

protected:
    bool AspectAllowed() const override { return !Updating; }
};

extern TFormResample* FormResample;

// Edit > image resolution on the active document: the dialog, then either
// "Image (Resolution)" (a new pixel size; an enlargement is asked first) or
// "Image (dpi)" (only the resolution changed). A resolution field that does
// not hold a valid resolution keeps the document's.
void ShowImageResolution();

}  // namespace vorn
