#pragma once
#include "platform/gui/form.h"

namespace vorn {

// The never-shown form made last of all: its create handler finishes
// start-up once every window exists and has read its settings.
class TFormLast : public TForm {
public:
    TFormLast();
    // Brings the main window back onto a monitor, selects the first tool,
    // greys the pressure options without a tablet, applies the saved
    // language and starts the main window's timers.
    void FormCreate(TObject* Sender);
};

extern TFormLast* FormLast;

}  // namespace vorn
