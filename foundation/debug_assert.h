#pragma once
// VORN_ASSERT(condition): a check of a programmer's promise (a precondition
// a caller must keep, an invariant the code must hold). Debug builds (NDEBUG
// not defined) print the condition with its file and line and stop the
// program when it is false; release builds compile it out without evaluating
// the condition. Bad data and exhausted memory are not programmer errors:
// they get a false or null result, never an assertion.

namespace vorn {

// Prints "file:line: assertion failed: condition" to stderr and aborts.
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

}  // namespace vorn

#ifdef NDEBUG
#define VORN_ASSERT(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#else
#define VORN_ASSERT(condition) \
    (static_cast<bool>(condition) ? static_cast<void>(0) : ::vorn::AssertionFailed(#condition, __FILE__, __LINE__))
#endif
