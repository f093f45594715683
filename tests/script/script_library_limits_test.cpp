/*
 * Checks that the script host turns down string and table calls that would take too long, and
 * still gives correct results for everyday ones. Each test keeps a table of Lua expressions, wraps
 * them in protected calls and joins them into one script behind shared setup globals. The fixture
 * writes that script to a temporary file and runs it on a scripted host. A case that goes wrong
 * halts the script with its own source text, so the C++ side only compares the exit status and the
 * message boxes.
 */
#include <gtest/gtest.h>

#include "script_test_host.h"

namespace vorn {
namespace {

using ScriptLibraryLimitsTest = ScriptTest;

// Library calls that would loop in C, where no hook reaches them, for more
// than a fraction of a second are refused with an error that names the
// function and the argument.
TEST_F(ScriptLibraryLimitsTest, LongLibraryWorkIsRefused)
{
    // Several cases step just past 2^24 characters. The global big is 'x' doubled 24 times, so it
    // holds exactly 2^24; big .. 'x' is one over, '%q' adds two quotes, and 'xy' repeated 2^23 + 1
    // times gives 2^24 + 2.
    const struct {
        const char* call;
        // Part of the expected message, pasted into a double-quoted Lua string, so it must hold no
        // double quote or backslash. Entries that stop before the closing parenthesis accept a
        // longer reason.
        const char* error;
    } cases[] = {
        {"string.rep('', 2^31 - 1)", "bad argument #2 to 'rep' (resulting string too large)"},
        {"string.rep('xy', 2^23 + 1)", "bad argument #2 to 'rep' (resulting string too large)"},
        {"string.upper(big .. 'x')", "bad argument #1 to 'upper' (string too long)"},
        {"string.format('%q', big)", "bad argument #1 to 'format' (resulting string too large)"},
        {"string.gsub(string.rep('a', 2^20), 'a', '%0%0%0%0%0%0%0%0%0%0%0%0%0%0%0%0%0')",
         "bad argument #3 to 'gsub' (resulting string too large)"},
        {"string.find(string.rep('a', 2000), string.rep('a-', 12) .. 'b')",
         "bad argument #2 to 'find' (pattern too complex for a subject this long)"},
        {"string.match(string.rep('a', 20000), '.-b')",
         "bad argument #2 to 'match' (pattern too complex for a subject this long)"},
        {"string.gmatch(string.rep('ab', 20000), '(a*)(.-)b(.-)c')",
         "bad argument #2 to 'gmatch' (pattern too complex for a subject this long)"},
        {"string.gsub(string.rep('a', 4000), 'a-a-b', '')", "bad argument #2 to 'gsub' (pattern too complex"},
        {"string.find('a', string.rep('a?', 201))", "bad argument #2 to 'find' (pattern too complex)"},
        {"string.find(big, string.rep('x', 2^10) .. 'y', 1, true)",
         "bad argument #2 to 'find' (text too long to look for in a subject this long)"},
        {"table.insert({}, -2^30, 1)", "bad argument #2 to 'insert' (position too far from the end)"},
        {"table.sort(numbers)", "bad argument #1 to 'sort' (too many elements to sort without a Lua comparison"},
        {"table.sort(numbers, math.max)", "bad argument #1 to 'sort' (too many elements"},
        {"table.concat({big, big})", "bad argument #1 to 'concat' (resulting string too large)"},
    };
    // One run tries every case and halts with the first that goes wrong.
    std::string script =
        "big = 'x' for i = 1, 24 do big = big .. big end\n"
        "numbers = {} for i = 1, 2^18 + 1 do numbers[i] = -i end\n";
    for (const auto& c : cases) {
        // ok is tested first because after a call that succeeds e may be a number, a table or nil,
        // on which e:find would itself fail. The final true makes the search plain, since the
        // messages contain parentheses that a pattern would read as captures. The [==[ ]==]
        // brackets let the call keep its quotes.
        script += std::string("do local ok, e = pcall(function() return ") + c.call +
                  " end)\n"
                  "if ok or not e:find(\"" +
                  c.error + "\", 1, true) then kel_halt([==[" + c.call + ": ]==] .. tostring(e)) end end\n";
    }
    EXPECT_EQ(Run(script), 0);
    // Comparing with an empty vector, not just testing for emptiness, makes a failure print the
    // texts shown.
    EXPECT_EQ(Messages(), std::vector<std::string>());
}

// The same functions on ordinary work give what Lua's own give: common
// idioms over a megabyte of text pass, and the pattern items all read as
// the matcher reads them.
TEST_F(ScriptLibraryLimitsTest, OrdinaryWorkPasses)
{
    // Each entry must be one Lua expression that gives a true value, so checks that need
    // statements are wrapped in a function called on the spot. Backslashes are read by C++ first:
    // '\\n' reaches Lua as '\n'.
    const char* const checks[] = {
        "string.rep('ab', 3) == 'ababab' and string.rep('x', 0) == '' and ('x'):rep(1000):upper() == ('X'):rep(1000)",
        "select(2, string.gsub('a b  c', '%s+', '_')) == 2 and string.format('%5.1f|%q', 2.25, 'a\"') == '  "
        "2.2|\"a\\\\\"\"'",
        "(function() local n = 0 for line in text:gmatch('[^\\n]+') do n = n + 1 end return n == 10000 end)()",
        "(function() local n = 0 for k, v in pairs_text:gmatch('(%w+)=(%w+)') do n = n + 1 end return n == 100000 "
        "end)()",
        "#(('  ' .. text .. '  '):match('^%s*(.-)%s*$')) == #text - 1",
        "text:find('yz', 1, true) == nil and text:find('x\\n', 1, true) == 99",
        "string.find('a]b', '[]]') == 2 and string.find('x%y', '%%') == 2 and string.find('a(b(c)d)e', '%b()') == 2",
        "string.find('THE (quick) fox', '%f[%a]%a+', 5) == 6 and string.match('abcabc', '(abc)%1') == 'abc'",
        "string.match('key = value', '^(%w+)%s*=%s*(%w+)$') == 'key' and string.match('a1-b2', '[%a%d]+%-(%w)') == 'b'",
        "select(2, pcall(string.find, 'abc', '[a')):find('malformed pattern') ~= nil",
        "select(2, pcall(string.find, 'abc', '%')):find('malformed pattern') ~= nil",
        "(function() table.sort(numbers, function(a, b) return a < b end) return numbers[1] == -(2^18 + 1) end)()",
        "(function() local t = {1, 2, 3} table.insert(t, 1, 0) table.remove(t) return table.concat(t, ',') == '0,1,2' "
        "end)()",
    };
    // Each line of text is 99 x's and a newline, so 'x\n' is first found at 99, and trimming drops
    // the last newline too, leaving #text - 1. The numbers run downwards from -1, so sorting must
    // bring the last one to the front.
    std::string script =
        "text = string.rep(string.rep('x', 99) .. '\\n', 10000)\n"
        "pairs_text = string.rep('k=v ', 100000)\n"
        "numbers = {} for i = 1, 2^18 + 1 do numbers[i] = -i end\n";
    for (const char* check : checks) {
        // A raised error leaves ok false and a wrong result leaves e false or nil; both halt.
        // tostring is needed because a boolean or nil can't be concatenated.
        script += std::string("do local ok, e = pcall(function() return ") + check +
                  " end)\n"
                  "if not (ok and e) then kel_halt([==[" +
                  check + ": ]==] .. tostring(e)) end end\n";
    }
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>());
}

}  // namespace
}  // namespace vorn
