#pragma once
#include <functional>
#include <string>

#include "filters/filter_apply.h"

namespace vorn {

class CMangaEvent;
class CMangaLayer;
class TForm;

// The steps every filter dialog shares: the entry that brackets the modal
// dialog with the view's preview state, the preview that re-filters the
// view's reduced copy of the visible layer, and the apply of the kernel to
// the active layer as one undo step.

// The active document's controller when it has an active layer, else null.
CMangaEvent* ActiveFilterDocument();
CMangaLayer* ActiveFilterLayer();

// The entry of a filter dialog: without an active document nothing happens.
// Otherwise the view's preview state starts, `reset` prepares the dialog, the
// dialog shows modally, an OK runs `apply` and refreshes the layer list and
// the navigator, and in every case the preview state ends and the document
// window is redrawn. True when the dialog closed with OK.
bool RunFilterDialog(TForm& form, const std::function<void()>& reset, const std::function<void()>& apply);

// Refreshes the view's preview images from the layer, runs the kernel of the
// layer's depth on them within the preview area and repaints the window; a
// depth the filter leaves alone shows the unfiltered layer. Where the
// kernels write past the area (their reach) the layer is copied as well, so
// that what they write there comes from the layer's pixels.
void PreviewFilter(const TFilterKernels& kernels);
// The same with kernels made for the preview's level: `make` receives the
// level's scale (1, 0.5, 0.25 ...) for the sizes it must reduce.
void PreviewFilterScaled(const std::function<TFilterKernels(double scale)>& make);

// The apply step: the kernels on the active layer as the undo step
// "Filter (" + name + ")" (see ApplyFilter); nothing without a document.
TFilterOutcome ApplyFilterToActiveLayer(const std::string& name, const TFilterKernels& kernels,
                                        bool cancellable = false);

}  // namespace vorn
