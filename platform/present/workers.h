// A few threads kept to share out the parts of one piece of work with the thread that asks for
// it, such as the bands of rows of a frame being scaled. Each thread takes the next part not yet
// taken, the caller too, so that a thread slow to wake costs no more than doing without it.
#ifndef PLATFORM_PRESENT_WORKERS_H
#define PLATFORM_PRESENT_WORKERS_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform_present {

class Workers {
public:
    // `helpers` threads besides the caller's own.
    explicit Workers(int helpers);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Runs part(i) once for each i in [0, count), on the caller and the helpers, in no set
    // order; returns when every part has returned.
    void Run(int count, const std::function<void(int)>& part);

    // Helpers worth starting on this machine for work shared by at most `most` threads
    // (none where the build has no threads).
    static int HelpersFor(int most);

private:
    void Serve();
    // Runs parts of run `run` while any are left untaken; gives how many it ran.
    int Take(uint32_t run, int count, const std::function<void(int)>& part);

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    // The current run's number (high half) and its next part not yet taken (low half), so that
    // a thread still holding an earlier run never takes a part of a later one.
    std::atomic<uint64_t> ticket_{0};
    const std::function<void(int)>* part_ = nullptr;
    uint32_t run_ = 0;
    int count_ = 0;
    int done_ = 0;  // parts of the current run that have returned
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform_present

#endif
