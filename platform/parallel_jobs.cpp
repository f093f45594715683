#include "platform/parallel_jobs.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vorn {

namespace {

// The workers and the one call they serve. A call publishes its job under
// `lock` and bumps `generation`; of the first `wanted` workers, those that
// wake while the call is still `open` join it, counting themselves into
// `busy` and out again when they run out of jobs. Once the caller has run
// out of jobs it closes the call, so that a worker the system has not run
// yet (a loaded machine may hold it back for a whole time slice) no longer
// delays the caller: the caller waits only for the jobs that workers hold,
// and `callLock` keeps the next call out until then.
struct TWorkerPool {
    std::mutex callLock;
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable done;
    uint64_t generation = 0;
    TParallelJobProc proc = nullptr;
    void* context = nullptr;
    int32_t count = 0;
    int32_t wanted = 0;
    int32_t busy = 0;
    bool open = false;
    std::atomic<int32_t> next{0};
    int32_t workers = 0;
    bool started = false;
};

// Never destroyed: the workers wait on it until the process ends.
TWorkerPool& Pool()
{
    static TWorkerPool* pool = new TWorkerPool;
    return *pool;
}

std::atomic<int32_t> gLimit{0};
thread_local bool tInJob = false;

void RunShare(TWorkerPool& pool)
{
    for (int32_t i = pool.next.fetch_add(1); i < pool.count; i = pool.next.fetch_add(1)) pool.proc(pool.context, i);
}

void RunOnCaller(int32_t count, TParallelJobProc proc, void* context)
{
    for (int32_t i = 0; i < count; ++i) proc(context, i);
}

void* WorkerMain(void* arg)
{
    const int32_t index = static_cast<int32_t>(reinterpret_cast<intptr_t>(arg));
    TWorkerPool& pool = Pool();
    tInJob = true;
    uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(pool.lock);
    for (;;) {
        pool.wake.wait(hold, [&] { return pool.generation != seen; });
        seen = pool.generation;
        if (index >= pool.wanted || !pool.open) continue;
        ++pool.busy;
        hold.unlock();
        RunShare(pool);
        hold.lock();
        if (--pool.busy == 0 && !pool.open) pool.done.notify_one();
    }
    return nullptr;
}

void StartWorkers(TWorkerPool& pool)
{
    pool.started = true;
    const int32_t wanted = std::min(ParallelThreadCount(), kMaxParallelThreads) - 1;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return;
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    for (int32_t i = 0; i < wanted; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, &attr, WorkerMain, reinterpret_cast<void*>(static_cast<intptr_t>(i))) != 0)
            break;
        ++pool.workers;
    }
    pthread_attr_destroy(&attr);
}

int32_t CoresAllowed()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

}  // namespace

int32_t ParallelThreadCount()
{
    static const int32_t cores = std::min(CoresAllowed(), kMaxParallelThreads);
    const int32_t limit = gLimit.load();
    return limit > 0 ? std::min(limit, cores) : cores;
}

void SetParallelThreadLimit(int32_t limit) { gLimit.store(std::max(0, limit)); }

void RunParallelJobs(int32_t count, TParallelJobProc proc, void* context)
{
    const int32_t threads = std::min(ParallelThreadCount(), count);
    if (threads <= 1 || tInJob) return RunOnCaller(count, proc, context);
    TWorkerPool& pool = Pool();
    std::unique_lock<std::mutex> call(pool.callLock, std::try_to_lock);
    if (!call.owns_lock()) return RunOnCaller(count, proc, context);
    if (!pool.started) StartWorkers(pool);
    const int32_t helpers = std::min(threads - 1, pool.workers);
    if (helpers == 0) return RunOnCaller(count, proc, context);
    {
        std::lock_guard<std::mutex> hold(pool.lock);
        pool.proc = proc;
        pool.context = context;
        pool.count = count;
        pool.next.store(0);
        pool.wanted = helpers;
        pool.busy = 0;
        pool.open = true;
        ++pool.generation;
    }
    pool.wake.notify_all();
    tInJob = true;
    RunShare(pool);
    tInJob = false;
    std::unique_lock<std::mutex> hold(pool.lock);
    pool.open = false;
    pool.done.wait(hold, [&] { return pool.busy == 0; });
}

}  // namespace vorn
