#pragma once
#include <cstdint>
#include <functional>

namespace vorn {

class TForm;

// What a tool window does with input it does not use itself: keys go on to
// the main window's shortcuts, the wheel to the active document window.
struct TToolWindowInput {
    std::function<void(uint16_t key)> keyDown;
    std::function<void(uint16_t key)> keyUp;
    std::function<void(bool up)> wheel;
};

// Binds the form's key and wheel events to the input's callbacks, which
// the form must outlive; an empty callback drops the event.
void ForwardToolWindowInput(TForm& form, const TToolWindowInput& input);

// Keys go on to the installed program host's main window, the wheel zooms
// its active document window (down zooms in).
const TToolWindowInput& ProgramWindowInput();

}  // namespace vorn
