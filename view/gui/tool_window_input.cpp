/*
 * Routes a tool window's keys and wheel to a set of callbacks, and supplies the set that leads to
 * the program host.
 */
#include "view/gui/tool_window_input.h"

#include "platform/gui/form.h"
#include "view/program_host.h"

namespace vorn {

void ForwardToolWindowInput(TForm& form, const TToolWindowInput& input)
{
    // The handlers hold a reference to input, so it must outlive them; the static from
    // ProgramWindowInput does.
    form.OnKeyDown = [&input](TObject*, uint16_t& Key, TShiftState) {
        if (input.keyDown) input.keyDown(Key);
    };
    form.OnKeyUp = [&input](TObject*, uint16_t& Key, TShiftState) {
        if (input.keyUp) input.keyUp(Key);
    };
    form.OnMouseWheelUp = [&input](TObject*, TShiftState, TPoint, bool& Handled) {
        if (input.wheel) input.wheel(true);
        // The wheel counts as handled even without a callback.
        Handled = true;
    };
    form.OnMouseWheelDown = [&input](TObject*, TShiftState, TPoint, bool& Handled) {
        if (input.wheel) input.wheel(false);
        Handled = true;
    };
}

const TToolWindowInput& ProgramWindowInput()
{
    // The host is looked up at each event, and the wheel direction is inverted: up passes false to
    // ZoomDocument.
    static const TToolWindowInput input{[](uint16_t key) { ProgramHost().ForwardKeyDown(key); },
                                        [](uint16_t key) { ProgramHost().ForwardKeyUp(key); },
                                        [](bool up) { ProgramHost().ZoomDocument(!up); }};
    return input;
}

}  // namespace vorn
