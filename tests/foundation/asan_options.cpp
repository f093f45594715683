// The image tests ask for allocations that cannot succeed; under the address
// sanitizer such a request then returns null, as the system allocator does,
// instead of stopping the run.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
