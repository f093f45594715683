#pragma once
// Exhausted memory for the tests: while a CFailingAllocation lives, every
// non-throwing allocation (`new (std::nothrow)`, single or array) returns
// null, as it does when the heap is spent, once the number it allows has
// been made (none by default; a few let an operation run out half way).
// Other allocations are untouched. One at a time; the tests run on one
// thread.
//
// The replaced allocation functions are defined by the one source file of
// each test program that defines VORN_DEFINE_FAILING_ALLOCATION before it
// includes this header.

namespace vorn {

// Whether the non-throwing allocation functions answer null.
inline bool& NothrowAllocationFails()
{
    static bool fails = false;
    return fails;
}

// Non-throwing allocations still granted while NothrowAllocationFails is set.
inline int& NothrowAllocationsLeft()
{
    static int left = 0;
    return left;
}

// Whether the next non-throwing allocation answers null; counts it.
inline bool NextNothrowAllocationFails()
{
    if (!NothrowAllocationFails()) return false;
    if (NothrowAllocationsLeft() <= 0) return true;
    --NothrowAllocationsLeft();
    return false;
}

class CFailingAllocation {
public:
    explicit CFailingAllocation(int allowed = 0)
    {
        NothrowAllocationsLeft() = allowed;
        NothrowAllocationFails() = true;
    }
    ~CFailingAllocation() { NothrowAllocationFails() = false; }
    CFailingAllocation(const CFailingAllocation&) = delete;
    CFailingAllocation& operator=(const CFailingAllocation&) = delete;
};

}  // namespace vorn

#ifdef VORN_DEFINE_FAILING_ALLOCATION
#include <dlfcn.h>

#include <cstddef>
#include <new>

namespace vorn {

using TNothrowNew = void* (*)(std::size_t, const std::nothrow_t&) noexcept;

// The form replaced below, as the next library in the lookup order (the
// address sanitizer's runtime, or the C++ library) defines it; memory from it
// goes back through the ordinary delete.
inline TNothrowNew NextNothrowNew(const char* mangledName)
{
    return reinterpret_cast<TNothrowNew>(dlsym(RTLD_NEXT, mangledName));
}

}  // namespace vorn

void* operator new(std::size_t n, const std::nothrow_t& tag) noexcept
{
    static const vorn::TNothrowNew next = vorn::NextNothrowNew("_ZnwmRKSt9nothrow_t");
    return vorn::NextNothrowAllocationFails() || !next ? nullptr : next(n, tag);
}

void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept
{
    static const vorn::TNothrowNew next = vorn::NextNothrowNew("_ZnamRKSt9nothrow_t");
    return vorn::NextNothrowAllocationFails() || !next ? nullptr : next(n, tag);
}
#endif
