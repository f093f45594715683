#pragma once

namespace vorn {

// The text that tells a person memory ran out, for the messages the
// document engine shows itself (an undo or redo that could not be done).
// The shell installs its interface text, which follows the language switch;
// until then it is "Not enough memory", so the engine runs without the shell.
using TNoMemoryTextProc = const char* (*)();

// Installs the text source; null goes back to "Not enough memory".
void InstallNoMemoryText(TNoMemoryTextProc text);
// The text now.
const char* NoMemoryText();

}  // namespace vorn
