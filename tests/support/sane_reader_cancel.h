#pragma once
// The scanner library starts its reader threads with asynchronous
// cancellation, and its test backend cancels the reader when a picture
// ends, often while that thread frees its buffer or, exiting, hands its
// allocator caches back. Stopped there, the thread leaves a lock of the
// address sanitizer's allocator taken for good, and the next allocation of
// that size anywhere in the program waits forever. In the test programs
// that scan, every thread is cancelled at its cancellation points only,
// where no allocator lock is held.
//
// Included by exactly one source of each test program that scans. A
// program exports a function that its libraries define too, so the
// library, loaded later, binds to this one rather than to the C library's.

#include <dlfcn.h>
#include <pthread.h>

extern "C" int pthread_setcanceltype(int /*type: every one becomes deferred*/, int* oldType)
{
    using TSetCancelType = int (*)(int, int*);
    static const auto next = reinterpret_cast<TSetCancelType>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
    return next(PTHREAD_CANCEL_DEFERRED, oldType);
}
