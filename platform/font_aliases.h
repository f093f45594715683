#pragma once

namespace vorn {

// Teaches fontconfig the Windows font names of the windows ("ＭＳ Ｐゴシック",
// "MS UI Gothic", "Tahoma" and their relatives) as aliases of installed
// fonts: Japanese faces take the IPA Gothic fonts, Latin faces a common sans
// serif. Runs before Qt reads the font configuration; true when fontconfig
// took the rules. The rules go in once; later calls answer as the first.
bool InstallFontAliases();

}  // namespace vorn
