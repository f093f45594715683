#pragma once
// Exhausted memory for the tests: while a CFailingAllocation lives, every
// non-throwing allocation (`new (std::nothrow)`, single or array) returns
// null, as it does when the heap is spent. Other allocations are untouched.
// One at a time; the tests run on one thread.

namespace vorn {

class CFailingAllocation {
public:
    CFailingAllocation();
    ~CFailingAllocation();
    CFailingAllocation(const CFailingAllocation&) = delete;
    CFailingAllocation& operator=(const CFailingAllocation&) = delete;
};

}  // namespace vorn
