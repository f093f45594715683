#pragma once
#include <string>

namespace vorn {

// The program's folder for settings and data files: $XDG_CONFIG_HOME/kelpad
// ($HOME/.config/kelpad when that is unset or not absolute), with a trailing
// "/". It is created on first use; "" when it cannot be made.
std::string GetAppFolder();

// Points the program's folder elsewhere (tests use a temporary folder); an
// empty text returns to the default.
void SetAppFolder(const std::string& folder);

}  // namespace vorn
