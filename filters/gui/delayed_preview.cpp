/*
 * Polls a dialog's settings by timer: edits only stamp a time, and Check previews once that stamp
 * is old enough and something has changed.
 */
#include "filters/gui/delayed_preview.h"

#include "platform/gui/form.h"
#include "platform/gui/timer.h"
#include "platform/tick_clock.h"

namespace vorn {

CDelayedPreview::CDelayedPreview(TForm& form, uint32_t settleMs)
    : form_(form), timer_(new TTimer(form.Widget())), settleMs_(settleMs)
{
    timer_->Interval = kPollMs;
    timer_->Enabled = false;
    timer_->OnTimer = [this](TObject*) { Check(); };
}

void CDelayedPreview::Edited()
{
    lastEdit_ = GetTickMs();
}

void CDelayedPreview::ChangedOutside()
{
    outside_ = true;
}

void CDelayedPreview::Previewed()
{
    shown_ = settings();
    outside_ = false;
    lastEdit_ = GetTickMs();
    timer_->Enabled = true;
}

void CDelayedPreview::Check()
{
    if (!form_.Visible()) {
        timer_->Enabled = false;
        return;
    }
    if ((wanted && !wanted()) || GetTickMs() - lastEdit_ <= settleMs_) return;
    if (!outside_ && settings() == shown_) return;
    // Recorded before preview() runs, so a change that arrives while it draws still counts as new
    // at a later check.
    Previewed();
    preview();
}

}  // namespace vorn
