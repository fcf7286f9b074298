// Kept threads for shared-out work (workers.h).
#include "present/workers.h"

#include <algorithm>

namespace platform_present {

// Shares the parts of one job between the calling thread and helpers that sleep between jobs. Run
// publishes the job under the mutex, resets the ticket and wakes the helpers, then takes parts
// itself through Take, as Serve does in each helper. Parts are claimed without the mutex by
// raising the ticket, while returned parts are counted under it; Run returns once that count
// reaches the job's.
Workers::Workers(int helpers)
{
    threads_.reserve(std::max(0, helpers));
    for (int i = 0; i < helpers; ++i) threads_.emplace_back(&Workers::Serve, this);
}

Workers::~Workers()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int Workers::Take(uint32_t run, int count, const std::function<void(int)>& part)
{
    int ran = 0;
    uint64_t ticket = ticket_.load(std::memory_order_acquire);
    for (;;) {
        const int next = static_cast<int>(ticket & 0xFFFFFFFFu);
        if (static_cast<uint32_t>(ticket >> 32) != run || next >= count) return ran;
        // A failed exchange reloads ticket, so run and part are checked again before the next try.
        // A ticket of run 3, part 5 claims part 5 and leaves part 6.
        if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel)) continue;
        part(next);
        ++ran;
        ticket = ticket_.load(std::memory_order_acquire);
    }
}

void Workers::Run(int count, const std::function<void(int)>& part)
{
    if (count <= 0) return;
    if (threads_.empty() || count == 1) {
        for (int i = 0; i < count; ++i) part(i);
        return;
    }
    uint32_t run;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        run = ++run_;
        part_ = &part;
        count_ = count;
        done_ = 0;
        ticket_.store(static_cast<uint64_t>(run) << 32, std::memory_order_release);
    }
    wake_.notify_all();
    const int ran = Take(run, count, part);
    std::unique_lock<std::mutex> lock(mutex_);
    done_ += ran;
    finished_.wait(lock, [&] { return done_ == count; });
    part_ = nullptr;
}

void Workers::Serve()
{
    uint32_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || run_ != seen; });
        if (stopping_) return;
        seen = run_;
        if (!part_) continue;  // that run is over
        const std::function<void(int)>& part = *part_;
        const int count = count_;
        lock.unlock();
        const int ran = Take(seen, count, part);
        lock.lock();
        // A helper that ran nothing may hold a run already over, so it leaves the current count
        // alone.
        if (ran == 0) continue;
        done_ += ran;
        if (done_ == count_) finished_.notify_one();
    }
}

int Workers::HelpersFor(int most)
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)most;
    return 0;  // the page's build has no threads
#else
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // With 8 cores and most at 4 this gives 3, the caller being the fourth thread; an unknown core
    // count, 0, gives none.
    return std::clamp(std::min(cores, most) - 1, 0, most - 1);
#endif
}

}  // namespace platform_present
