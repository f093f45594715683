/*
 * Ignores two signals process-wide, so the failing write itself reports the error.
 */
#include "platform/write_signals.h"

#include <csignal>

namespace vorn {

void LetOversizeWritesFail() { std::signal(SIGXFSZ, SIG_IGN); }

void LetBrokenPipeWritesFail() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace vorn
