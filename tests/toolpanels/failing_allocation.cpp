// The allocation functions that CFailingAllocation makes fail, once for this
// test program.
#define VORN_DEFINE_FAILING_ALLOCATION
#include "support/failing_allocation.h"
