/*
 * Checks what NotificationService hands to LocalNotifier: the reminders scheduled by init, the
 * full-lives notice, and when either is replaced, cancelled or delivered. The tests act through
 * the service or a UserProfile, move the kit's clock, then read pending(), delivered() and the
 * recorded calls. Order matters: init comes before a notice is asked for, and the clock jumps at
 * once for plain due times but moves in one-second steps where the lives' own timer has to tick
 * along. Service and notifier are shared singletons, which the fixture resets around each test.
 */
#include "NotificationTestKit.h"

#include <array>

namespace tozzle {
namespace {

using test::NotificationTest;

// The "en" reminder texts, 1 to 10.
const std::array<const char*, 10> REMINDER_TEXTS = {
    "Smash it, Splash it, Squeeze it. All THAT - ONLY IN TOZZLEMOOR!",
    "Keep Calm and Play Tozzlemoor!",
    "Careful!! Tozzles are watching you!",
    "Aren't you forgetting something? Tozzle Land is waiting for you!",
    "Hurry!!! Tozzles need your help!!! ",
    "How long of the line can You make? Our record is 21 and yours?",
    "Let's smash some walls. Let's play Tozzlemoor!",
    "Reward yourself with a little time with Tozzlemoor!",
    "Little Tozzles Love You! Come play with us!",
    "A level a day keeps the stress away. Play Tozzle!",
};
constexpr const char* FULL_LIVES_TEXT = "Your energy is refilled! Come play Tozzle!";
constexpr int DAY = 86400;

class LocalRemindersTest : public NotificationTest {};

TEST_F(LocalRemindersTest, InitSchedulesFourRemindersUnderTheirDelays) {
    // The texts drawn for this seed, replayed the way the service draws them.
    MathUtils::setSeed(2024);
    // The replay holds as long as init draws one number per reminder, in order of delay, and takes
    // nothing else from this generator first; an extra draw would shift the bodies.
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) drawn.push_back(int(MathUtils::random(1, 10)));
    MathUtils::setSeed(2024);

    NotificationService::getInstance().init();
    EXPECT_TRUE(notifier().isRegistered());
    const auto pending = notifier().pending();
    ASSERT_EQ(pending.size(), 4u);
    // The delays come to 86420, 259240, 432060 and 864080 seconds. Each delay is also the
    // reminder's id, so two reminders with the same delay would share an id.
    const int delays[] = {DAY + 20, 3 * DAY + 40, 5 * DAY + 60, 10 * DAY + 80};
    for (int i = 0; i < 4; ++i) {
        const auto& n = pending[std::size_t(i)].notification;
        EXPECT_EQ(n.id, delays[i]);
        EXPECT_EQ(n.delaySeconds, delays[i]);
        // The due time equals the bare delay because the test's clock stands at 0 when init runs.
        EXPECT_EQ(pending[std::size_t(i)].dueMs, std::int64_t(delays[i]) * 1000);
        EXPECT_EQ(n.title, "Tozzlemoor");
        EXPECT_EQ(n.body, REMINDER_TEXTS[std::size_t(drawn[std::size_t(i)] - 1)]) << i;
        EXPECT_EQ(n.tickerText, n.body);
        EXPECT_TRUE(n.playSound);
        EXPECT_TRUE(n.vibrate);
        EXPECT_EQ(n.count, 1);
    }
}

TEST_F(LocalRemindersTest, RemindersFallDueOnTheSteppedClock) {
    NotificationService::getInstance().init();
    jump(std::int64_t(DAY + 19) * 1000);
    EXPECT_TRUE(notifier().delivered().empty());
    jump(1000);
    ASSERT_EQ(notifier().delivered().size(), 1u);
    EXPECT_EQ(notifier().delivered()[0].id, DAY + 20);
    jump(std::int64_t(10 * DAY) * 1000);
    EXPECT_EQ(notifier().delivered().size(), 4u);
    EXPECT_TRUE(notifier().pending().empty());
}

TEST_F(LocalRemindersTest, ASecondInitDoesNothingAndANewStartReplacesEverything) {
    auto& service = NotificationService::getInstance();
    service.init();
    NotificationService::createLocalNotificarion(NotificationService::LocalFullLives, 7200);
    // At 3600 s the notice, due at 7202 s, is still pending, and it would be lost if the second
    // init cancelled again.
    jump(3600 * 1000);
    service.init();
    EXPECT_EQ(notifier().argsOf("cancelAll").size(), 1u);
    EXPECT_EQ(notifier().pending().size(), 5u);

    // Each start of the game: everything pending goes, four reminders counted from now.
    service.resetLocalNotification();
    const auto pending = notifier().pending();
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(notifier().pendingById(NotificationService::LocalFullLives), nullptr);
    // 3600 s on the clock plus 86420 s gives 90020 s; a reminder left over from init would still
    // be due at 86420 s.
    EXPECT_EQ(pending[0].dueMs, std::int64_t(3600 + DAY + 20) * 1000);
}

TEST_F(LocalRemindersTest, TheFullLivesNoticeComesTwoSecondsAfterTheGivenDelay) {
    NotificationService::getInstance().init();
    NotificationService::createLocalNotificarion(NotificationService::LocalFullLives, 1799);
    const auto* n = notifier().pendingById(1);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->notification.delaySeconds, 1801);
    EXPECT_EQ(n->notification.title, "Tozzlemoor");
    EXPECT_EQ(n->notification.body, FULL_LIVES_TEXT);
    EXPECT_EQ(n->notification.tickerText, FULL_LIVES_TEXT);

    // Neither 2 nor 0 schedules anything: the count below stays at what init and the one accepted
    // notice, id 1, have made.
    NotificationService::createLocalNotificarion(2, 1799);
    NotificationService::createLocalNotificarion(0, 1799);
    EXPECT_EQ(notifier().pending().size(), 5u);  // the four reminders and the full-lives notice
}

TEST_F(LocalRemindersTest, AnIdOfZeroTakesTheDelayAsTheId) {
    NotificationService::getInstance().init();
    // No id is passed, so the delay of 90 s becomes the id, as with the reminders. The strings go
    // in as ticker, body, title, and the ticker check would catch a swap.
    NotificationService::getInstance().addLocalNotification(90, "ticker", "body", "title");
    ASSERT_NE(notifier().pendingById(90), nullptr);
    EXPECT_EQ(notifier().pendingById(90)->notification.tickerText, "ticker");
}

TEST_F(LocalRemindersTest, RemovingWorksOnlyWhileTheGameIsInFront) {
    auto& service = NotificationService::getInstance();
    service.init();
    NotificationService::createLocalNotificarion(NotificationService::LocalFullLives, 100);
    // While the game is marked inactive, removal is ignored both for a single id and for -1, which
    // clears everything once the game is active again. A notice therefore stays in place for a
    // player who is away.
    AppConfig::setIsAppActive(false);
    NotificationService::removeLocalNotification(1);
    NotificationService::removeLocalNotification(-1);
    EXPECT_EQ(notifier().pending().size(), 5u);
    // In the background the notice is scheduled again under the same id, replacing it.
    NotificationService::createLocalNotificarion(NotificationService::LocalFullLives, 300);
    EXPECT_EQ(notifier().pending().size(), 5u);
    EXPECT_EQ(notifier().pendingById(1)->notification.delaySeconds, 302);

    AppConfig::setIsAppActive(true);
    NotificationService::removeLocalNotification(1);
    EXPECT_EQ(notifier().pendingById(1), nullptr);
    EXPECT_EQ(notifier().pending().size(), 4u);
    NotificationService::removeLocalNotification(-1);
    EXPECT_TRUE(notifier().pending().empty());
}

TEST_F(LocalRemindersTest, NothingIsScheduledWhereLocalNotificationsAreOff) {
    struct Case {
        const char* name;
        bool deviceSwitch;
        bool supported;
    };
    const Case cases[] = {
        {"the device's local notifications switched off", false, true},
        {"a platform without local notifications", true, false},
    };
    for (const auto& c : cases) {
        resetNotifications();
        // Set on each pass, so the second case runs with the switch on and is stopped by the
        // missing platform support alone.
        AppConfig::setIsEnableLocalNotification(c.deviceSwitch);
        if (!c.supported) notifier().script("isSupported", platform::NativeOutcome::Failure);
        NotificationService::getInstance().init();
        NotificationService::createLocalNotificarion(NotificationService::LocalFullLives, 100);
        NotificationService::getInstance().addLocalNotification(50, "t", "b", "t");
        NotificationService::removeLocalNotification(-1);
        EXPECT_TRUE(notifier().pending().empty()) << c.name;
        // An empty pending list would also fit a notice that was scheduled and then removed, so
        // the recorded calls are checked as well.
        EXPECT_TRUE(notifier().argsOf("notifyUser").empty()) << c.name;
        EXPECT_TRUE(notifier().argsOf("cancelAll").empty()) << c.name;
        EXPECT_FALSE(notifier().isRegistered()) << c.name;
    }
}

TEST_F(LocalRemindersTest, ARefusedNoticeIsIgnored) {
    notifier().script("notifyUser", platform::NativeOutcome::Failure);
    EXPECT_NO_THROW(NotificationService::getInstance().init());
    // Four calls show that a refusal of the first reminder does not stop the other three.
    EXPECT_EQ(notifier().argsOf("notifyUser").size(), 4u);
    EXPECT_TRUE(notifier().pending().empty());
    notifier().script("notifyUser", platform::NativeOutcome::Success);
    NotificationService::createLocalNotificarion(NotificationService::LocalFullLives, 10);
    EXPECT_NE(notifier().pendingById(1), nullptr);
}

// ---- the full-lives notice and the lives ------------------------------------------------------

TEST_F(LocalRemindersTest, TheFullLivesNoticeMovesWithTheLives) {
    NotificationService::getInstance().init();
    auto profile = becomeCurrent("-guest-1");
    // From here advance() moves the clock in one-second steps, so the profile's timer fires along
    // the way instead of after one big leap.
    profile->startTimer();
    ASSERT_EQ(profile->lives(), 5);
    EXPECT_EQ(notifier().pendingById(1), nullptr);  // full: nothing to announce

    // A lost level takes a life: full again 1800 s later, the notice one second after.
    profile->setLives(4);
    ASSERT_NE(notifier().pendingById(1), nullptr);
    EXPECT_EQ(notifier().pendingById(1)->notification.delaySeconds, 1801);

    // Refilled by a purchase: nothing left to announce.
    advance(200 * 1000);
    profile->setLives(5);
    EXPECT_EQ(notifier().pendingById(1), nullptr);

    // Two lives lost: full in two periods; after one period the notice moves to the next.
    profile->setLives(3);
    ASSERT_NE(notifier().pendingById(1), nullptr);
    const auto firstDue = notifier().pendingById(1)->dueMs;
    EXPECT_EQ(notifier().pendingById(1)->notification.delaySeconds, 2 * 1800 + 1);
    advance(1800 * 1000);
    EXPECT_EQ(profile->lives(), 4);
    ASSERT_NE(notifier().pendingById(1), nullptr);
    EXPECT_EQ(notifier().pendingById(1)->notification.delaySeconds, 1801);
    // The notice was first due 3601 s after the loss; scheduled anew 1800 s later with 1801 s to
    // go, it lands on 3601 s again.
    EXPECT_EQ(notifier().pendingById(1)->dueMs, firstDue);  // the same moment, scheduled anew

    // Full again while the game is in front: the notice goes before it falls due.
    advance(1800 * 1000);
    EXPECT_EQ(profile->lives(), 5);
    // The lives were full at 1800 s and the notice was due at 1801 s. Ten more seconds pass that
    // moment, so a notice left in place would show up in delivered().
    advance(10 * 1000);
    EXPECT_EQ(notifier().pendingById(1), nullptr);
    for (const auto& n : notifier().delivered()) EXPECT_NE(n.id, 1);
}

TEST_F(LocalRemindersTest, InTheBackgroundTheFullLivesNoticeIsDelivered) {
    NotificationService::getInstance().init();
    auto profile = becomeCurrent("-guest-1");
    profile->startTimer();
    profile->setLives(4);
    // Removal is ignored from here on, so when the last life returns at 1800 s the notice stays
    // and falls due at 1801 s.
    AppConfig::setIsAppActive(false);
    advance(1801 * 1000);
    EXPECT_EQ(profile->lives(), 5);
    ASSERT_FALSE(notifier().delivered().empty());
    EXPECT_EQ(notifier().delivered().back().id, 1);
    EXPECT_EQ(notifier().delivered().back().body, FULL_LIVES_TEXT);
}

}  // namespace
}  // namespace tozzle
