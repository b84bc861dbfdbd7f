/*
 * Drives LocalNotifier with a simulated clock: notices are queued with a delay, frame() moves time
 * on, and what has come due passes from the pending list to the delivered one. The id is the key
 * for replacing, cancelling and looking up a notice. Scripted failures cover a refused notice and
 * a device without support.
 */
#include "StandInFixture.h"

#include <stdexcept>

using platform::LocalNotification;
using platform::LocalNotifier;
using platform::NativeOutcome;

namespace {

class LocalNotifierTest : public platform::test::StandInTest {
protected:
    // The body doubles as ticker text. The fixed title shows up again in the log line that a
    // delivery writes.
    static LocalNotification notice(int id, double delay, const std::string& body) {
        LocalNotification n;
        n.id = id;
        n.delaySeconds = delay;
        n.title = "Tozzlemoor";
        n.body = body;
        n.tickerText = body;
        return n;
    }
};

TEST_F(LocalNotifierTest, TheSameIdReplacesThePendingNotice) {
    auto& notifier = LocalNotifier::instance();
    notifier.notifyUser(notice(1, 60, "first"));
    notifier.notifyUser(notice(7, 30, "other"));
    frame(10'000);
    notifier.notifyUser(notice(1, 120, "second"));
    const auto pending = notifier.pending();
    ASSERT_EQ(pending.size(), 2u);
    // Id 1 still comes first although it is now due at 130,000 ms and id 7 at 30,000 ms, so the
    // list isn't sorted by due time.
    EXPECT_EQ(pending[0].notification.id, 1);
    EXPECT_EQ(pending[0].notification.body, "second");
    EXPECT_EQ(pending[0].dueMs, 10'000 + 120'000);  // counted from the replacement
    EXPECT_EQ(pending[1].notification.id, 7);
}

TEST_F(LocalNotifierTest, ANoticeIsDeliveredAndLoggedWhenTheClockReachesIt) {
    auto& notifier = LocalNotifier::instance();
    notifier.notifyUser(notice(5, 2, "Your energy is refilled!"));
    // The notice is due at 2,000 ms. This stops one millisecond short, and the next frame lands
    // exactly on the due time, which already counts as reached.
    frame(1'999);
    EXPECT_TRUE(notifier.delivered().empty());
    ASSERT_NE(notifier.pendingById(5), nullptr);
    frame(1);
    ASSERT_EQ(notifier.delivered().size(), 1u);
    EXPECT_EQ(notifier.delivered()[0].body, "Your energy is refilled!");
    EXPECT_EQ(notifier.pendingById(5), nullptr);
    EXPECT_NE(log.find("Local notification 5: Tozzlemoor | Your energy is refilled!"), std::string::npos) << log;
    frame(60'000);
    EXPECT_EQ(notifier.delivered().size(), 1u);  // once
}

TEST_F(LocalNotifierTest, CancelledNoticesNeverComeDue) {
    auto& notifier = LocalNotifier::instance();
    notifier.notifyUser(notice(1, 1, "a"));
    notifier.notifyUser(notice(2, 1, "b"));
    notifier.notifyUser(notice(3, 1, "c"));
    notifier.cancel(2);
    notifier.cancel(99);  // unknown: nothing
    ASSERT_EQ(notifier.pending().size(), 2u);
    frame(1'000);
    ASSERT_EQ(notifier.delivered().size(), 2u);
    // Both come due in the same millisecond and are delivered in the order 1, 3.
    EXPECT_EQ(notifier.delivered()[0].id, 1);
    EXPECT_EQ(notifier.delivered()[1].id, 3);

    notifier.notifyUser(notice(4, 1, "d"));
    notifier.notifyUser(notice(5, 1, "e"));
    notifier.cancelAll();
    EXPECT_TRUE(notifier.pending().empty());
    frame(5'000);
    // The two are those delivered earlier: cancelAll() empties the pending list but leaves the
    // delivered record alone.
    EXPECT_EQ(notifier.delivered().size(), 2u);
}

TEST_F(LocalNotifierTest, ARefusedNoticeThrowsAndLeavesThePendingOne) {
    auto& notifier = LocalNotifier::instance();
    notifier.notifyUser(notice(1, 60, "kept"));
    notifier.script("notifyUser", NativeOutcome::Failure);
    // Id 1 is reused on purpose. An accepted notice would replace the pending one, so the refusal
    // has to take effect before anything is replaced.
    EXPECT_THROW(notifier.notifyUser(notice(1, 5, "refused")), std::runtime_error);
    ASSERT_NE(notifier.pendingById(1), nullptr);
    EXPECT_EQ(notifier.pendingById(1)->notification.body, "kept");
}

TEST_F(LocalNotifierTest, SupportAndRegistration) {
    auto& notifier = LocalNotifier::instance();
    EXPECT_TRUE(notifier.isSupported());
    EXPECT_FALSE(notifier.isRegistered());
    notifier.registerForNotifications();
    // Registration takes effect inside the call, with no frame in between.
    EXPECT_TRUE(notifier.isRegistered());
    notifier.script("isSupported", NativeOutcome::Failure);
    EXPECT_FALSE(notifier.isSupported());
}

}  // namespace
