#pragma once
#include <cstdint>
#include <type_traits>

namespace vorn {

// A fixed set of worker threads, started on first use, that share out the
// independent jobs of one call among themselves and the calling thread.

// One job: `index` runs from 0 to the call's count - 1.
using TParallelJobProc = void (*)(void* context, int32_t index);

// Runs proc(context, 0) .. proc(context, count - 1), each exactly once, in
// any order and on any thread, and returns when all have finished. Runs them
// all on the caller when only one thread is allowed, when the call comes
// from inside a job, or when another thread's call holds the workers, so
// that a call never waits on itself. Nothing here fails: a worker that
// cannot be started only leaves fewer of them.
void RunParallelJobs(int32_t count, TParallelJobProc proc, void* context);

// The same with any callable taking the job index.
template <class TJob>
void ParallelFor(int32_t count, TJob&& job)
{
    using TBare = std::remove_reference_t<TJob>;
    RunParallelJobs(
        count, [](void* context, int32_t index) { (*static_cast<TBare*>(context))(index); },
        const_cast<void*>(static_cast<const void*>(&job)));
}

// The most threads one call uses, the caller's included: the cores this
// process may run on, at most kMaxParallelThreads, at most the set limit.
int32_t ParallelThreadCount();
constexpr int32_t kMaxParallelThreads = 8;

// Caps the threads of later calls (1 runs every job on the caller, for
// comparing threaded results with single-threaded ones); 0 lifts the cap.
void SetParallelThreadLimit(int32_t limit);

}  // namespace vorn
