#pragma once
#include <string>
#include <vector>

namespace vorn {

class TForm;

// Asks which of several scanners to scan from, by their names: the index
// chosen, or -1 when the user cancels. A prepared answer for the form
// "ScannerChoice" gives its result as the index.
int ChooseScanner(TForm* owner, const std::vector<std::string>& names);

}  // namespace vorn
