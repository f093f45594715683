#pragma once
#include <vector>

class QKeyEvent;

namespace vorn {

// The keys a text field left to its window while they are held. A key the
// field does not type with (Ctrl, Shift, a function key) goes on to the
// window, which may pass it to the document; its release must follow the
// same way, or the document takes the key as held for good (the next shape
// drag, wanting no key held, is dropped). The releases of keys the field
// typed with stay in the field, as their presses did.
class PassedOnKeys {
public:
    // After the field handled a press: remembers it when the field left it.
    void NotePress(const QKeyEvent& event);
    // After the field handled a release: passes it on when its press went
    // on, keeps it in the field otherwise.
    void Route(QKeyEvent& event);

private:
    std::vector<int> held_;
};

}  // namespace vorn
