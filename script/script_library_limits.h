#pragma once

struct lua_State;

namespace vorn {

// The string and table library functions whose work no hook can interrupt
// (they loop in C without calling Lua code) are replaced by stand-ins that
// first bound the work the call would do and raise a Lua error naming the
// argument ("bad argument #2 to 'rep' (resulting string too large)") when
// it could take more than a fraction of a second; otherwise they call
// Lua's own function unchanged:
// - strings built byte by byte (rep, upper, lower, reverse, format, gsub
//   with a replacement text, table.concat) stay within 16 MiB, and rep
//   repeats at most 2^26 times;
// - the pattern functions (find, match, gmatch, gsub) stay within a bound
//   of the matcher's work (pattern_work.h) and 200 nested matcher calls;
// - table.insert and table.remove move at most 2^24 elements, table.sort
//   sorts at most 2^18 elements without a Lua comparison function, and
//   table.concat, table.foreach and table.foreachi (the last two with a C
//   function) visit at most 2^22 elements.
void InstallLibraryLimits(lua_State* L);

}  // namespace vorn
