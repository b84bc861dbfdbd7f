/*
 * Tests NativeExtension through a small derived store whose calls are recorded and answered with a
 * scripted outcome. An asynchronous call leaves its reply waiting in MainQueue, and a drain()
 * hands it over, while a synchronous call returns its outcome directly. The queue is shared by the
 * whole process, so the fixture resets it around each test. A typical test calls, checks that
 * nothing has arrived, drains once and then reads the answer.
 */
#include "platform/native/NativeExtension.h"

#include "platform/core/MainQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using platform::MainQueue;
using platform::NativeExtension;
using platform::NativeOutcome;

namespace {

// The smallest stand-in: a store with one asynchronous and one synchronous operation.
class FakeStore : public NativeExtension {
public:
    FakeStore() : NativeExtension("test.store") {}
    void purchase(const std::string& productId, Reply reply) {
        callAsync("purchase", {{"productId", productId}}, std::move(reply));
    }
    // The outcome is the first half of the returned pair. Anything but Success reads as false, so
    // Cancel and TimeOut count as a refusal too.
    bool canMakePayments() { return callSync("canMakePayments", nlohmann::json::object()).first == NativeOutcome::Success; }
    // Goes through deliverLater instead of calling the listener, so the event waits for a drain
    // and is dropped if this store is destroyed first.
    void raiseRefund(std::function<void()> listener) { deliverLater(std::move(listener)); }
};

struct Answer {
    NativeOutcome outcome;
    nlohmann::json result;
};

class NativeExtensionTest : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::reset(); }
    // Pending callbacks capture locals of the test body by reference, and those are gone by now.
    // They have to be dropped here, not run by a later test's drain.
    void TearDown() override { MainQueue::reset(); }
    FakeStore store;
};

TEST_F(NativeExtensionTest, AnswersArriveOnALaterFrameNotInsideTheCall) {
    std::optional<Answer> answer;
    store.purchase("PR_BARS_10", [&](NativeOutcome o, const nlohmann::json& r) { answer = Answer{o, r}; });
    EXPECT_FALSE(answer.has_value());
    MainQueue::instance().drain();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->outcome, NativeOutcome::Success);
    // With no script set, an operation succeeds and carries a null result.
    EXPECT_TRUE(answer->result.is_null());
}

TEST_F(NativeExtensionTest, EachOperationEndsAsScripted) {
    const Answer scripts[] = {
        {NativeOutcome::Success, {{"receipt", "r-1"}}},
        {NativeOutcome::Failure, {{"error", "declined"}}},
        {NativeOutcome::Cancel, nullptr},
        {NativeOutcome::TimeOut, nullptr},
    };
    for (const auto& s : scripts) {
        // Replaces the script of the previous round, so the one store can serve all four outcomes.
        store.script("purchase", s.outcome, s.result);
        std::optional<Answer> answer;
        store.purchase("PR_BARS_10", [&](NativeOutcome o, const nlohmann::json& r) { answer = Answer{o, r}; });
        MainQueue::instance().drain();
        ASSERT_TRUE(answer.has_value()) << platform::outcomeName(s.outcome);
        EXPECT_EQ(answer->outcome, s.outcome);
        EXPECT_EQ(answer->result, s.result);
    }
    store.script("canMakePayments", NativeOutcome::Failure);
    EXPECT_FALSE(store.canMakePayments());
    store.clearScripts();
    EXPECT_TRUE(store.canMakePayments());
}

TEST_F(NativeExtensionTest, EveryCallIsRecordedWithItsArguments) {
    // A null reply is accepted. The queue isn't drained in this test, so the record must be made
    // during the call itself.
    store.purchase("PR_BARS_10", nullptr);
    store.canMakePayments();
    store.purchase("BST_HAMMER", nullptr);
    ASSERT_EQ(store.calls().size(), 3u);
    EXPECT_EQ(store.calls()[1].operation, "canMakePayments");
    const auto purchases = store.argsOf("purchase");
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0], (nlohmann::json{{"productId", "PR_BARS_10"}}));
    EXPECT_EQ(purchases[1], (nlohmann::json{{"productId", "BST_HAMMER"}}));
    store.clearCalls();
    EXPECT_TRUE(store.calls().empty());
}

TEST_F(NativeExtensionTest, ACallMadeWhileAnAnswerIsDeliveredIsAnsweredAFrameLater) {
    int answers = 0;
    store.purchase("a", [&](NativeOutcome, const nlohmann::json&) {
        ++answers;
        store.purchase("b", [&](NativeOutcome, const nlohmann::json&) { ++answers; });
    });
    // This drain runs the reply of "a", which queues "b". The new entry has to wait for the next
    // drain, so the count goes to 1 here and to 2 below.
    MainQueue::instance().drain();
    EXPECT_EQ(answers, 1);
    MainQueue::instance().drain();
    EXPECT_EQ(answers, 2);
}

TEST_F(NativeExtensionTest, NothingArrivesFromAStandInThatIsGone) {
    int delivered = 0;
    {
        FakeStore shortLived;
        shortLived.purchase("PR_BARS_10", [&](NativeOutcome, const nlohmann::json&) { ++delivered; });
        shortLived.raiseRefund([&] { ++delivered; });
    }
    // The destroyed store had two callbacks waiting, worth 1 each. This one adds 10, so a total of
    // 10 and not 11 or 12 shows that neither of them ran.
    store.raiseRefund([&] { delivered += 10; });
    MainQueue::instance().drain();
    EXPECT_EQ(delivered, 10);
}

}  // namespace
