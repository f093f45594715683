#include "script/pattern_work.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstring>
#include <vector>

namespace vorn {

namespace {

// The matcher's nested calls that a script may make: later Lua versions
// stop at the same depth.
constexpr int kMaxCountedDepth = 200;

using TClass = std::bitset<256>;

// The bytes a class letter of the matcher stands for (%a, %d, ... and the
// capital letters for their complements; any other character for itself),
// asked of the same <cctype> functions the matcher asks.
TClass LetterClass(unsigned char letter)
{
    TClass bytes;
    for (int c = 0; c < 256; ++c) {
        int in = 0;
        switch (std::tolower(letter)) {
        case 'a': in = std::isalpha(c); break;
        case 'c': in = std::iscntrl(c); break;
        case 'd': in = std::isdigit(c); break;
        case 'l': in = std::islower(c); break;
        case 'p': in = std::ispunct(c); break;
        case 's': in = std::isspace(c); break;
        case 'u': in = std::isupper(c); break;
        case 'w': in = std::isalnum(c); break;
        case 'x': in = std::isxdigit(c); break;
        case 'z': in = c == 0; break;
        default: bytes[c] = c == letter; continue;
        }
        bytes[c] = std::islower(letter) ? in != 0 : in == 0;
    }
    return bytes;
}

// The end of the single-character class at p, as the matcher finds it;
// null when the pattern ends inside it.
const char* ClassEnd(const char* p)
{
    switch (*p++) {
    case '%': return *p ? p + 1 : nullptr;
    case '[':
        if (*p == '^') ++p;
        do {
            if (!*p) return nullptr;
            if (*(p++) == '%' && *p) ++p;
        } while (*p != ']');
        return p + 1;
    default: return p;
    }
}

// The bytes of a bracket class from its '[' to its ']' (`close`).
TClass BracketClass(const char* p, const char* close)
{
    TClass bytes;
    const bool negated = p[1] == '^';
    if (negated) ++p;
    while (++p < close) {
        if (*p == '%') {
            ++p;
            bytes |= LetterClass(static_cast<unsigned char>(*p));
        } else if (p[1] == '-' && p + 2 < close) {
            for (int c = static_cast<unsigned char>(*p); c <= static_cast<unsigned char>(p[2]); ++c) bytes[c] = true;
            p += 2;
        } else {
            bytes[static_cast<unsigned char>(*p)] = true;
        }
    }
    return negated ? ~bytes : bytes;
}

// The bytes of the single-character class from p to its end.
TClass SingleClass(const char* p, const char* end)
{
    switch (*p) {
    case '.': return TClass().set();
    case '%': return LetterClass(static_cast<unsigned char>(p[1]));
    case '[': return BracketClass(p, end - 1);
    default: {
        TClass bytes;
        bytes[static_cast<unsigned char>(*p)] = true;
        return bytes;
    }
    }
}

// The pattern as the matcher walks it: runs of items that call nothing
// (single classes, %b, %f, back-references, the end anchor) folded into
// one node, and the items that call the matcher again (captures, repeated
// and optional classes) each a node of their own.
struct TNode {
    enum Kind { kItems, kCapture, kRepeat } kind = kItems;
    double cost = 0;         // kItems: the reads of the run; kRepeat: of one test
    char repeat = 0;         // kRepeat: '?', '*', '+' or '-'
    bool guard = false;      // the first item is a test that fails against some bytes
    bool endAnchor = false;  // kItems: the first item is the end anchor
    TClass bytes;            // kRepeat, and kItems with a guard: the first class
    double run = 0;          // kRepeat: the longest subject run in its class
};

class CPatternWalk {
public:
    CPatternWalk(const char* pattern, double subjectLength) : n(subjectLength) { Parse(pattern); }

    std::vector<TNode> nodes;
    int depth = 0;

private:
    TNode& Items()
    {
        if (nodes.empty() || nodes.back().kind != TNode::kItems) nodes.emplace_back();
        return nodes.back();
    }
    void Call(TNode::Kind kind)
    {
        nodes.emplace_back();
        nodes.back().kind = kind;
        ++depth;
    }
    // The first item of a run: a single class or the end anchor guards.
    void FirstItem(TNode& run, const TClass* bytes, bool endAnchor)
    {
        if (run.cost > 0) return;
        run.guard = bytes != nullptr || endAnchor;
        run.endAnchor = endAnchor;
        if (bytes) run.bytes = *bytes;
    }

    void Parse(const char* p)
    {
        while (*p && depth <= kMaxCountedDepth) {
            if (*p == '(') {
                Call(TNode::kCapture);
                p += p[1] == ')' ? 2 : 1;
                continue;
            }
            if (*p == ')') {
                Call(TNode::kCapture);
                ++p;
                continue;
            }
            if (*p == '$' && !p[1]) {
                TNode& run = Items();
                FirstItem(run, nullptr, true);
                run.cost += 1;
                return;
            }
            if (*p == '%' && p[1] == 'b') {
                if (!p[2] || !p[3]) return;
                TNode& run = Items();
                FirstItem(run, nullptr, false);
                run.cost += n + 1;
                p += 4;
                continue;
            }
            if (*p == '%' && p[1] == 'f') {
                p += 2;
                const char* end = *p == '[' ? ClassEnd(p) : nullptr;
                if (!end) return;
                TNode& run = Items();
                FirstItem(run, nullptr, false);
                run.cost += static_cast<double>(end - p);
                p = end;
                continue;
            }
            if (*p == '%' && std::isdigit(static_cast<unsigned char>(p[1]))) {
                TNode& run = Items();
                FirstItem(run, nullptr, false);
                run.cost += n + 1;
                p += 2;
                continue;
            }
            const char* end = ClassEnd(p);
            if (!end) return;
            const double test = static_cast<double>(end - p);
            const TClass bytes = SingleClass(p, end);
            if (*end && std::strchr("?*+-", *end)) {
                Call(TNode::kRepeat);
                TNode& node = nodes.back();
                node.repeat = *end;
                node.guard = *end == '+';
                node.cost = test;
                node.bytes = bytes;
                node.run = n;
                p = end + 1;
            } else {
                TNode& run = Items();
                FirstItem(run, &bytes, false);
                run.cost += test;
                p = end;
            }
        }
    }

    double n;
};

// The longest run of subject bytes in each repeated class.
void MeasureRuns(std::vector<TNode>& nodes, const unsigned char* subject, size_t length)
{
    for (TNode& node : nodes) {
        if (node.kind != TNode::kRepeat) continue;
        size_t longest = 0, current = 0;
        for (size_t i = 0; i < length; ++i) {
            current = node.bytes[subject[i]] ? current + 1 : 0;
            longest = std::max(longest, current);
        }
        node.run = static_cast<double>(longest);
    }
}

// The guard after a repeated class: the next node past the captures fails
// at once, at the cost returned, on every byte of the class; 0 when not.
double GuardCost(const std::vector<TNode>& nodes, size_t k, const TClass& bytes)
{
    double captures = 0;
    for (size_t i = k + 1; i < nodes.size(); ++i) {
        const TNode& next = nodes[i];
        if (next.kind == TNode::kCapture) {
            captures += 1;
            continue;
        }
        const bool fails = next.guard && (next.endAnchor || (next.bytes & bytes).none());
        return fails ? captures + next.cost : 0;
    }
    return 0;
}

// The matcher's work from some node on, from one position.
struct TMatchWork {
    double any = 1;      // whatever the outcome
    double failing = 0;  // when it fails (0: it cannot fail)
    bool alwaysMatches = true;
    // No choice is ever tried twice when the match succeeds: its reads
    // then lie in the bytes it takes, plus one test a node.
    bool straight = true;
};

TMatchWork MatchWork(const std::vector<TNode>& nodes)
{
    TMatchWork tail;
    for (size_t k = nodes.size(); k-- > 0;) {
        const TNode& node = nodes[k];
        switch (node.kind) {
        case TNode::kItems:
            tail.any += node.cost;
            tail.failing += node.cost;
            tail.alwaysMatches = false;
            break;
        case TNode::kCapture:
            tail.any += 1;
            tail.failing += 1;
            break;
        case TNode::kRepeat: {
            const double tries = node.repeat == '?' ? 2 : node.run + 1;
            const double tests = node.repeat == '?' ? node.cost : tries * node.cost;
            if (tail.alwaysMatches) {
                // The first try matches; only a '+' whose first test fails can fail.
                tail.any += tests;
                tail.failing = node.repeat == '+' ? node.cost : 0;
            } else if (const double guard = GuardCost(nodes, k, node.bytes)) {
                tail.any += tests + (tries - 1) * guard;
                tail.failing += tests + (tries - 1) * guard;
                tail.straight = false;
            } else {
                tail.any = tests + tries * tail.any;
                tail.failing = tests + tries * tail.failing;
                tail.straight = false;
            }
            if (node.repeat == '+') tail.alwaysMatches = false;
            break;
        }
        }
    }
    return tail;
}

}  // namespace

TPatternWork PatternWorkBound(const char* subject, size_t subjectLength, const char* pattern, TPatternSearch search,
                              double limit)
{
    const bool anchored = search != TPatternSearch::kEvery && *pattern == '^';
    if (anchored) ++pattern;
    const double n = static_cast<double>(subjectLength);
    CPatternWalk walk(pattern, n);
    const double length = static_cast<double>(std::strlen(pattern));
    // Every start but the last fails when the search stops at the first
    // match; when it goes on, a straight match reads no more than it takes.
    const auto bound = [&] {
        const TMatchWork start = MatchWork(walk.nodes);
        if (anchored) return start.any + length;
        if (search == TPatternSearch::kFirst) return (n + 1) * start.failing + start.any + length;
        if (start.straight) return (n + 1) * (start.failing + 2 * length) + n * length;
        return (n + 1) * start.any + length;
    };
    TPatternWork work;
    work.depth = walk.depth;
    work.steps = bound();
    const double repeats = static_cast<double>(std::count_if(
        walk.nodes.begin(), walk.nodes.end(), [](const TNode& node) { return node.kind == TNode::kRepeat; }));
    if (work.steps > limit && n * repeats <= limit) {
        MeasureRuns(walk.nodes, reinterpret_cast<const unsigned char*>(subject), subjectLength);
        work.steps = bound();
    }
    return work;
}

double PlainFindWorkBound(const char* subject, size_t subjectLength, const char* text, size_t textLength)
{
    if (textLength == 0 || textLength > subjectLength) return 1;
    // Each place where the first byte occurs is compared with the rest.
    const size_t candidates =
        static_cast<size_t>(std::count(subject, subject + subjectLength - textLength + 1, text[0]));
    return static_cast<double>(subjectLength) + static_cast<double>(candidates) * static_cast<double>(textLength);
}

}  // namespace vorn
