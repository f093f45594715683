#include "platform/font_aliases.h"

#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vorn {

namespace {

// Proportional faces prefer the proportional IPA font, fixed-pitch ones the
// fixed-pitch one; each keeps a general fallback after it.
const char kAliasRules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same"><family>ＭＳ Ｐゴシック</family>
    <prefer><family>IPAPGothic</family><family>IPAGothic</family></prefer><default><family>sans-serif</family></default></alias>
  <alias binding="same"><family>MS PGothic</family>
    <prefer><family>IPAPGothic</family><family>IPAGothic</family></prefer><default><family>sans-serif</family></default></alias>
  <alias binding="same"><family>MS UI Gothic</family>
    <prefer><family>IPAPGothic</family><family>IPAGothic</family></prefer><default><family>sans-serif</family></default></alias>
  <alias binding="same"><family>ＭＳ ゴシック</family>
    <prefer><family>IPAGothic</family><family>IPAPGothic</family></prefer><default><family>monospace</family></default></alias>
  <alias binding="same"><family>MS Gothic</family>
    <prefer><family>IPAGothic</family><family>IPAPGothic</family></prefer><default><family>monospace</family></default></alias>
  <alias binding="same"><family>Tahoma</family>
    <prefer><family>DejaVu Sans</family><family>IPAPGothic</family></prefer><default><family>sans-serif</family></default></alias>
</fontconfig>
)";

}  // namespace

namespace {

bool InstallOnce()
{
#if defined(__SANITIZE_ADDRESS__)
    // fontconfig keeps parts of the parsed rules unreachable for the life of
    // the process; the leak checker is not to count them.
    __lsan::ScopedDisabler keepConfiguration;
#endif
    if (!FcInit()) return false;
    FcConfig* config = FcConfigGetCurrent();
    return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAliasRules), FcTrue) == FcTrue;
}

}  // namespace

bool InstallFontAliases()
{
    static const bool installed = InstallOnce();
    return installed;
}

}  // namespace vorn
