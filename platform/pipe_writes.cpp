/*
 * Sets SIGPIPE to ignored for the whole process; exec keeps that setting.
 */
#include "platform/pipe_writes.h"

#include <csignal>

namespace vorn {

void LetBrokenPipeWritesFail() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace vorn
