#pragma once
// The entry of a fuzz target. Built for libFuzzer, each target is a program
// of its own and the entry is libFuzzer's; otherwise every target is a
// function of the one replay program, which finds it by its name.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace vorn {

// Reads one input; always 0, as libFuzzer asks.
using FuzzTarget = int (*)(const uint8_t* data, size_t size);

// The replay program's targets by name.
inline std::map<std::string, FuzzTarget>& FuzzTargets()
{
    static std::map<std::string, FuzzTarget> targets;
    return targets;
}

// Adds a target under its name; true, for a static initialiser.
inline bool RegisterFuzzTarget(const char* name, FuzzTarget target)
{
    FuzzTargets()[name] = target;
    return true;
}

}  // namespace vorn

// Begins the definition of the target called name (a bare word, the source
// file's name), whose body reads `data` and `size`.
#ifdef VORN_LIBFUZZER
#define VORN_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define VORN_FUZZ_TARGET(name)                                                                                  \
    static int FuzzTarget_##name(const uint8_t* data, size_t size);                                             \
    [[maybe_unused]] static const bool kFuzzTarget_##name = vorn::RegisterFuzzTarget(#name, FuzzTarget_##name); \
    static int FuzzTarget_##name(const uint8_t* data, size_t size)
#endif
