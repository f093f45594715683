#pragma once
#include <string>

namespace vorn {

// The program's folder for settings and data files: $XDG_CONFIG_HOME/kelpad
// ($HOME/.config/kelpad when that is unset or not absolute), with a trailing
// "/". It is created on first use; "" when it cannot be made.
std::string GetAppFolder();
// Where that folder is, whether or not it exists or can be made; "" when no
// home folder is known.
std::string AppFolderPath();

// Points the program's folder elsewhere (tests use a temporary folder); an
// empty text returns to the default.
void SetAppFolder(const std::string& folder);

}  // namespace vorn
