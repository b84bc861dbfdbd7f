#pragma once
// The one door from other threads into the game thread. Any thread may post a job;
// the frame loop drains the queue once per frame on the game thread, so game state is
// only ever touched there.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainQueue {
public:
    using Job = std::function<void()>;

    static MainQueue& instance();
    static void reset();              // drops every queued job (tests)

    void post(Job job);               // any thread
    void drain();                     // game thread: runs what was queued before this call
    std::size_t pending() const;      // any thread

private:
    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
};

}  // namespace platform
