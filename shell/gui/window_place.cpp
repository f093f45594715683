/*
 * Moves a form to the bottom left of the screen, and flips a tool window's visibility while
 * recording the result.
 */
#include "shell/gui/window_place.h"

#include "platform/gui/form.h"
#include "platform/gui/screens.h"

namespace vorn {

void PlaceAtBottomLeft(TForm& form)
{
    form.Left = 0;
    form.Top = GetSystemMetric(kMetricFullScreenHeight) - form.Height();
}

void ToggleToolWindow(TForm* form, bool* wantVisible)
{
    // Without a window the wanted state stays untouched.
    if (!form) return;
    const bool show = !form->Visible();
    if (show) form->Show();
    else form->Hide();
    if (wantVisible) *wantVisible = show;
}

}  // namespace vorn
