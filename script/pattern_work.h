#pragma once
#include <cstddef>

namespace vorn {

// How a string library function searches with a pattern: find and match
// stop at the first match and honour a leading "^"; gmatch and gsub try
// every start position, and only gsub honours "^".
enum class TPatternSearch { kFirst, kEvery, kEveryAnchorable };

// An upper bound of the work of Lua 5.1's pattern matcher, which no hook
// can interrupt: `steps` counts its calls and the subject bytes it reads,
// `depth` its nested C calls (captures and repeated or optional items), the
// two that a pattern can make grow without end.
struct TPatternWork {
    double steps = 0;
    int depth = 0;
};

// The bound for a pattern (read up to its first zero byte, as the matcher
// reads it) over the subject bytes from the first position searched to the
// end. A repeated item can take at most the longest run of subject bytes
// in its class; a choice is tried once when what follows always matches,
// and all but one of its tries fail at once when the next item is a single
// class that shares no byte with it; otherwise every choice multiplies the
// work of what follows. A pattern that is malformed from some item on
// counts up to that item (the matcher raises an error when it gets there).
// The runs are measured in the subject only when the bound with runs as
// long as the subject passes `limit`, and measuring costs no more than it.
TPatternWork PatternWorkBound(const char* subject, size_t subjectLength, const char* pattern, TPatternSearch search,
                              double limit);

// The bound of a plain find (no pattern items): the bytes compared.
double PlainFindWorkBound(const char* subject, size_t subjectLength, const char* text, size_t textLength);

}  // namespace vorn
