/*
 * Parses a whole text as a number through the C library and stores the result only after every
 * check has passed.
 */
#include "foundation/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vorn {

namespace {

// True when only blanks follow `end`.
bool OnlyBlanksAfter(const char* end)
{
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0';
}

}  // namespace

bool ParseWholeNumber(const std::string& text, int32_t& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // A successful strtoll does not clear errno, so a stale ERANGE would reject a good number.
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || !OnlyBlanksAfter(end)) return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool ParseDecimal(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    // strtod also accepts "inf" and "nan" without a range error; isfinite turns them away.
    if (end == begin || errno == ERANGE || !OnlyBlanksAfter(end) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace vorn
