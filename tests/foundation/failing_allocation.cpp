#include "failing_allocation.h"

#include <dlfcn.h>

#include <cstddef>
#include <new>

namespace {

bool failNothrow = false;

using TNothrowNew = void* (*)(std::size_t, const std::nothrow_t&) noexcept;

// The form this file replaces, as the next library in the lookup order (the
// address sanitizer's runtime, or the C++ library) defines it; memory from it
// goes back through the ordinary delete.
TNothrowNew NextDefinition(const char* mangledName)
{
    return reinterpret_cast<TNothrowNew>(dlsym(RTLD_NEXT, mangledName));
}

}  // namespace

void* operator new(std::size_t n, const std::nothrow_t& tag) noexcept
{
    static const TNothrowNew next = NextDefinition("_ZnwmRKSt9nothrow_t");
    return failNothrow || !next ? nullptr : next(n, tag);
}

void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept
{
    static const TNothrowNew next = NextDefinition("_ZnamRKSt9nothrow_t");
    return failNothrow || !next ? nullptr : next(n, tag);
}

namespace vorn {

CFailingAllocation::CFailingAllocation() { failNothrow = true; }
CFailingAllocation::~CFailingAllocation() { failNothrow = false; }

}  // namespace vorn
