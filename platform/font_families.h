#pragma once
#include <string>
#include <vector>

namespace vorn {

// Character-set numbers of the Windows font interface that documents store
// with a face name.
constexpr int kCharsetAnsi = 0;
constexpr int kCharsetShiftJis = 128;

// One installed scalable font family for one character set.
struct TFontFamily {
    std::string name;  // UTF-8 family name
    int charset = kCharsetAnsi;
};

// The installed scalable families through fontconfig: with `japanese`
// first every family covering Japanese (character set 128), each followed by
// its vertical variant ("@" + name), then every family covering Latin (0);
// each pass sorted by name, so a family that covers both is listed twice.
std::vector<TFontFamily> ListFontFamilies(bool japanese);

}  // namespace vorn
