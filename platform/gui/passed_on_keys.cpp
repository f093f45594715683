/*
 * Remembers keys whose press a field left unaccepted, so that their release goes the same way.
 */
#include "platform/gui/passed_on_keys.h"

#include <QKeyEvent>
#include <algorithm>

namespace vorn {

void PassedOnKeys::NotePress(const QKeyEvent& event)
{
    // Repeated presses add no second entry, since the release erases just one.
    const bool held = std::find(held_.begin(), held_.end(), event.key()) != held_.end();
    if (!event.isAccepted() && !held) held_.push_back(event.key());
}

void PassedOnKeys::Route(QKeyEvent& event)
{
    const auto pressed = std::find(held_.begin(), held_.end(), event.key());
    if (pressed == held_.end()) {
        event.accept();
        return;
    }
    if (event.isAutoRepeat()) return;
    held_.erase(pressed);
    event.ignore();
}

}  // namespace vorn
