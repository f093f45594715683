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

#include <cstddef>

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

// The smallest non-throwing allocation that fails; smaller ones are made
// and not counted.
inline std::size_t& NothrowAllocationFloor()
{
    static std::size_t floor = 0;
    return floor;
}

// Whether the next non-throwing allocation, of n bytes, answers null; counts
// it.
inline bool NextNothrowAllocationFails(std::size_t n)
{
    if (!NothrowAllocationFails() || n < NothrowAllocationFloor()) return false;
    if (NothrowAllocationsLeft() <= 0) return true;
    --NothrowAllocationsLeft();
    return false;
}

class CFailingAllocation {
public:
    // `floor`: only allocations of at least that many bytes fail, as when
    // the heap has room for small blocks only.
    explicit CFailingAllocation(int allowed = 0, std::size_t floor = 0)
    {
        NothrowAllocationsLeft() = allowed;
        NothrowAllocationFloor() = floor;
        NothrowAllocationFails() = true;
    }
    ~CFailingAllocation()
    {
        NothrowAllocationFails() = false;
        NothrowAllocationFloor() = 0;
    }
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
    return vorn::NextNothrowAllocationFails(n) || !next ? nullptr : next(n, tag);
}

void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept
{
    static const vorn::TNothrowNew next = vorn::NextNothrowNew("_ZnamRKSt9nothrow_t");
    return vorn::NextNothrowAllocationFails(n) || !next ? nullptr : next(n, tag);
}
#endif
