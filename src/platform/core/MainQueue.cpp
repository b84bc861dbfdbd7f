#include "platform/core/MainQueue.h"

#include <iterator>
#include <utility>

namespace platform {

MainQueue& MainQueue::instance() {
    static MainQueue queue;
    return queue;
}

void MainQueue::reset() {
    MainQueue& q = instance();
    std::vector<Job> dropped;
    {
        std::lock_guard lock(q.mutex_);
        dropped.swap(q.jobs_);
    }
    // `dropped` is destroyed outside the lock: a job's captures may post again.
}

void MainQueue::post(Job job) {
    if (!job) return;
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

void MainQueue::drain() {
    std::vector<Job> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(jobs_);
    }
    // Jobs posted while this batch runs land in jobs_ and wait for the next drain.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        try {
            batch[i]();
        } catch (...) {
            // Keep the jobs that did not run yet, ahead of anything posted meanwhile.
            std::lock_guard lock(mutex_);
            jobs_.insert(jobs_.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                         std::make_move_iterator(batch.end()));
            throw;
        }
    }
}

std::size_t MainQueue::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

}  // namespace platform
