/*
 * Checks a queue that takes jobs from any thread and runs them in posting order on the thread that
 * drains it. The tests post lambdas that record their effects, then call drain and compare. They
 * share one queue instance, so the fixture resets it before and after each test.
 */
#include "platform/core/MainQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using platform::MainQueue;

namespace {

class MainQueueTest : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::reset(); }
    void TearDown() override { MainQueue::reset(); }
    // Bound before SetUp calls reset and used after it, so reset must empty this same instance,
    // not replace it.
    MainQueue& queue = MainQueue::instance();
};

TEST_F(MainQueueTest, JobsRunAtDrainInOrderOfPosting) {
    std::string seen;
    queue.post([&] { seen += 'a'; });
    queue.post([&] { seen += 'b'; });
    EXPECT_EQ(seen, "");
    EXPECT_EQ(queue.pending(), 2u);
    queue.drain();
    EXPECT_EQ(seen, "ab");
    EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(MainQueueTest, JobPostedWhileDrainingWaitsForTheNextDrain) {
    int runs = 0;
    queue.post([&] {
        ++runs;
        // The inner job joins the queue during a drain; running it at once would let a job that
        // reposts itself keep drain from returning.
        queue.post([&] { ++runs; });
    });
    queue.drain();
    EXPECT_EQ(runs, 1);
    queue.drain();
    EXPECT_EQ(runs, 2);
}

TEST_F(MainQueueTest, JobsFromManyThreadsAllArriveOnTheDrainingThread) {
    const std::thread::id gameThread = std::this_thread::get_id();
    int runs = 0;
    bool allOnGameThread = true;
    std::vector<std::thread> posters;
    for (int t = 0; t < 8; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                queue.post([&] {
                    // These plain variables need no lock, because the jobs run inside drain on one
                    // thread and not on the posters.
                    ++runs;
                    allOnGameThread = allOnGameThread && std::this_thread::get_id() == gameThread;
                });
        });
    // Joining first ensures that all 2000 posts have happened before the single drain.
    for (auto& p : posters) p.join();
    queue.drain();
    EXPECT_EQ(runs, 8 * 250);
    EXPECT_TRUE(allOnGameThread);
}

TEST_F(MainQueueTest, AThrowingJobKeepsTheRestForTheNextDrain) {
    std::string seen;
    queue.post([&] { seen += 'a'; });
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { seen += 'c'; });
    EXPECT_THROW(queue.drain(), std::runtime_error);
    EXPECT_EQ(seen, "a");
    queue.post([&] { seen += 'd'; });
    queue.drain();
    // The job that threw is gone, and "c" kept its place ahead of the newly posted "d".
    EXPECT_EQ(seen, "acd");
}

TEST_F(MainQueueTest, ResetDropsQueuedJobs) {
    int runs = 0;
    queue.post([&] { ++runs; });
    MainQueue::reset();
    queue.drain();
    EXPECT_EQ(runs, 0);
}

}  // namespace
