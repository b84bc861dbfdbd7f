/*
 * Checks how a profile loses, holds and refills lives over time, and what follows from that for
 * the full-lives reminder and the periodic inbox refresh. A profile has at most 5 lives and
 * regains one per 1800 seconds, counted from timeact, which is 0 while no refill runs. Time moves
 * when a test calls advance, which fires the profile's one-second timer once startTimer has been
 * called. Because timeact is an absolute server time, a refill can also be caught up after a
 * restart, from the stored profile alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/Services/DataService.h"
#include "game/Services/StorageService.h"
#include "game/Services/NotificationService.h"
#include "platform/native/LocalNotifier.h"
#include "game/profiles/TypedRecord.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Clock.h"
#include "platform/storage/StorageRecord.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle {
namespace {

using test::PlayerDataEnvironment;

// The full-lives notification as the device holds it: seconds until it fires, or none.
struct Reminders {
    // The service is initialised on construction, so a test creates this object before it
    // schedules or expects a reminder.
    Reminders() { NotificationService::getInstance().init(); }
    static std::optional<double> fullLivesIn() {
        const auto* pending = platform::LocalNotifier::instance().pendingById(NotificationService::LocalFullLives);
        if (!pending) return std::nullopt;
        // The due time is absolute on the same clock that advance moves, so the result shrinks as
        // test time passes.
        return double(pending->dueMs - platform::Clock::instance().getTimer()) / 1000;
    }
};

// Hold and Release are livesFreeze(true) and livesFreeze(false). LoseLevel is a release followed
// by the loss of one life, the order in which a failed level is settled.
enum class Op { Advance, SetLives, Hold, Release, LoseLevel };

struct Step {
    Op op;
    double value;                    // seconds to advance, or the lives to write
    double lives;
    int held;
    // An offset of 0 and no offset differ: 0 means a refill that began at the start of the case,
    // nullopt means no refill is running.
    std::optional<double> timeact;   // seconds after the case's start; nullopt: 0
    // Seconds until the next life is due, 0 when no refill is running.
    double newLivesTime;
    int lifeTimeEvents;              // "changed_life_time" sent by this step
};

struct Timeline {
    const char* name;
    double startLives;
    std::vector<Step> steps;
};

class LivesTest : public ::testing::Test {
protected:
    PlayerDataEnvironment env;
    double now() { return DataService::getInstance().getServerCurrentTime(); }
};

TEST_F(LivesTest, Timelines) {
    // The clock jumps to the end of an Advance before its ticks run. Going from 3 lives, 1799
    // seconds give 1799 recounts and no life, and one more second gives the fourth life and moves
    // timeact to 1800. From 1 life, 3610 seconds add two lives, move timeact to 3600 and leave
    // 1800 - 10 = 1790. With one life held, 2 lives and 3600 seconds give 4, which plus the held
    // one is full, so the refill stops before the release.
    const std::vector<Timeline> timelines = {
        {"a level starts with full lives: one held, no refill",
         5,
         {{Op::Hold, 0, 4, 1, std::nullopt, 0, 0}, {Op::Advance, 60, 4, 1, std::nullopt, 0, 0}}},
        {"a lost level gives the held life back and takes one: the refill starts",
         5,
         {{Op::Hold, 0, 4, 1, std::nullopt, 0, 0},
          {Op::Advance, 100, 4, 1, std::nullopt, 0, 0},
          {Op::LoseLevel, 0, 4, 0, 100, 1800, 1},
          {Op::Advance, 1799, 4, 0, 100, 1, 1799},
          {Op::Advance, 1, 5, 0, std::nullopt, 0, 2}}},
        {"1799 seconds add nothing, 1800 add one",
         5,
         {{Op::SetLives, 3, 3, 0, 0, 1800, 1},
          {Op::Advance, 1799, 3, 0, 0, 1, 1799},
          {Op::Advance, 1, 4, 0, 1800, 1800, 2},
          {Op::Advance, 1800, 5, 0, std::nullopt, 0, 2}}},
        {"several periods in one step",
         5,
         // Ticks due within one step all see the clock at its end: the first adds two lives,
         // each of the 3609 others recounts the period.
         {{Op::SetLives, 1, 1, 0, 0, 1800, 1}, {Op::Advance, 2 * 1800 + 10, 3, 0, 3600, 1790, 2 + 3609}}},
        {"held lives count toward full",
         5,
         {{Op::SetLives, 4, 4, 0, 0, 1800, 1},
          {Op::SetLives, 3, 3, 0, 0, 1800, 1},
          {Op::Hold, 0, 2, 1, 0, 1800, 1},
          {Op::Advance, 3600, 4, 1, std::nullopt, 0, 2},
          {Op::Release, 0, 5, 0, std::nullopt, 0, 0}}},
        {"writes are clamped",
         5,
         {{Op::SetLives, 7, 5, 0, std::nullopt, 0, 0},
          {Op::SetLives, -2, 0, 0, 0, 1800, 1},
          {Op::SetLives, 9, 5, 0, std::nullopt, 0, 1}}},
        {"releasing with nothing held changes nothing",
         2,
         {{Op::Release, 0, 2, 0, 0, 1800, 0}}},
        {"a level started with no life left holds none and a win hands none back",
         0,
         {{Op::Hold, 0, 0, 0, 0, 1800, 0}, {Op::Release, 0, 0, 0, 0, 1800, 0}}},
    };
    for (const auto& t : timelines) {
        SCOPED_TRACE(t.name);
        // A new profile for each case, so lives, held count and refill start do not leak from one
        // timeline into the next.
        auto profile = std::make_shared<UserProfile>();
        profile->setLives(t.startLives);
        // Read after setLives, yet cases that begin below 5 lives expect timeact to equal it. That
        // holds because test time stands still between calls to advance.
        const double start = now();
        profile->startTimer();
        int events = 0;
        // Added after the initial setLives and startTimer, so the events they may send are not
        // counted.
        profile->addEventListener(UserProfile::CHANGED_LIVES_TIME, [&](platform::Event&) { ++events; });
        for (std::size_t i = 0; i < t.steps.size(); ++i) {
            const Step& s = t.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            // Counts are per step; without this each expectation would have to include all earlier
            // steps.
            events = 0;
            switch (s.op) {
                case Op::Advance: PlayerDataEnvironment::advance(static_cast<std::int64_t>(s.value * 1000)); break;
                case Op::SetLives: profile->setLives(s.value); break;
                case Op::Hold: profile->livesFreeze(true); break;
                case Op::Release: profile->livesFreeze(false); break;
                case Op::LoseLevel:
                    // The held life returns first and lives() is read afterwards: 4 with one held
                    // becomes 5, then 4. The refill therefore starts at the moment of the loss,
                    // not when the level began.
                    profile->livesFreeze(false);
                    profile->setLives(profile->lives() - 1);
                    break;
            }
            EXPECT_EQ(profile->lives(), s.lives);
            EXPECT_EQ(profile->heldLives(), s.held);
            // The condition tests whether an offset is present, not its value, so an offset of 0
            // still compares with start.
            EXPECT_EQ(profile->timeact(), s.timeact ? start + *s.timeact : 0);
            EXPECT_EQ(profile->newLivesTime(), s.newLivesTime);
            EXPECT_EQ(events, s.lifeTimeEvents);
        }
        // Ends the timer before events goes out of scope, since the listener refers to it, and
        // before the next timeline advances the clock.
        profile->dispose();
    }
}

TEST_F(LivesTest, ALostLevelSchedulesTheFullLivesReminder) {
    Reminders reminders;
    auto profile = std::make_shared<UserProfile>();
    profile->livesFreeze(true);
    // A held life still counts toward full, 4 + 1 = 5, so starting a level schedules nothing.
    EXPECT_FALSE(Reminders::fullLivesIn());
    profile->livesFreeze(false);
    profile->setLives(profile->lives() - 1);
    // One life is missing from the initial 5, which gives 1 * 1800 + 1. No timer was started, so
    // the write to lives schedules the reminder by itself.
    EXPECT_EQ(Reminders::fullLivesIn(), 1801);   // one second after the lives are full

    // Two lives short: the reminder moves out by one more period.
    PlayerDataEnvironment::advance(300'000);
    profile->setLives(3);
    // The running period is not restarted by losing another life. Its remaining 1500 seconds
    // count, then a full 1800 for the second life, then the extra second: 3301.
    EXPECT_EQ(Reminders::fullLivesIn(), 1800 - 300 + 1800 + 1);

    // Refilled by a purchase: no reminder left.
    profile->setLives(5);
    EXPECT_FALSE(Reminders::fullLivesIn());
}

TEST_F(LivesTest, ThreeHoursAwayFillTheLivesAndDropTheReminder) {
    // 10800 seconds are six periods, one more than the five lives missing, so the case also covers
    // the cap on refilling.
    const double threeHoursAgo = now() - 3 * 3600;
    // A stored profile with no lives left, its refill started three hours ago.
    auto record = StorageService::getInstance().getUserProfile("p1");
    UserProfile stored;
    stored.setUuid("p1");
    stored.setTimeact(threeHoursAgo);
    nlohmann::json props = stored.storedProperties();
    // Both values are put straight into the stored properties, so no setter can recount the refill
    // before the record is written.
    props["lives"] = 0;
    props["timeact"] = threeHoursAgo;
    record->data()[UserProfile::RECORD_KEY] = TypedRecord::wrap(UserProfile::TYPE_NAME, props);
    // A restart keeps only flushed data, so without this the profile created below would start
    // from defaults.
    record->flush();
    env.restart();

    Reminders reminders;
    NotificationService::createLocalNotificarion(NotificationService::LocalFullLives, 600);   // left from before
    auto profile = UserProfile::create("p1", nullptr, false);
    // The lives are already full here, before startTimer and with no tick: create itself makes up
    // for the time away.
    EXPECT_EQ(profile->lives(), 5);
    EXPECT_EQ(profile->timeact(), 0);
    EXPECT_EQ(profile->newLivesTime(), 0);
    profile->startTimer();
    EXPECT_FALSE(Reminders::fullLivesIn());
}

TEST_F(LivesTest, TheRefillGoesOnAcrossARestart) {
    auto profile = UserProfile::create("p1", nullptr, false);
    profile->setLives(2);
    const double started = profile->timeact();
    env.restart();   // killed: only what was flushed is left
    auto restored = UserProfile::create("p1", nullptr, false);
    EXPECT_EQ(restored->lives(), 2);
    EXPECT_EQ(restored->timeact(), started);
    // The timer is not running yet, so this period passes as it would with the game closed.
    PlayerDataEnvironment::advance(1800'000);
    restored->startTimer();
    PlayerDataEnvironment::advance(1000);
    EXPECT_EQ(restored->lives(), 3);
    // 1801 seconds have passed, but the new period begins when the life was due. The extra second
    // counts toward the next life instead of being lost.
    EXPECT_EQ(restored->timeact(), started + 1800);
}

TEST_F(LivesTest, TheTimerRefreshesTheInboxEveryThirtyTicksWhileAutoSyncIsOn) {
    env.startServer();
    auto profile = UserProfile::create("p1", nullptr, false);
    auto inbox = UserInbox::create("p1", false);
    int refreshed = 0;
    inbox->addEventListener(UserInbox::UPDATE_INBOX, [&](platform::Event&) { ++refreshed; });
    profile->setInbox(inbox);
    profile->startTimer();
    // If the second call added another timer, ticks would come twice a second and the refresh
    // would already start within the 29 seconds below.
    profile->startTimer();   // once per profile
    auto& http = platform::HttpLoader::shared();

    PlayerDataEnvironment::advance(29'000);
    EXPECT_EQ(http.activeCount(), 0u);
    PlayerDataEnvironment::advance(1'000);   // tick 30
    EXPECT_EQ(http.activeCount(), 1u);
    // The request must finish before the next check, or it would still be counted when autosync is
    // off and no new one is expected.
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return refreshed == 1; }));

    inbox->setAutoSync(false);               // the inbox popup is open
    PlayerDataEnvironment::advance(30'000);  // tick 60 starts nothing
    EXPECT_EQ(http.activeCount(), 0u);
    inbox->setAutoSync(true);
    PlayerDataEnvironment::advance(30'000);  // tick 90 does
    EXPECT_EQ(http.activeCount(), 1u);
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return refreshed == 2; }));

    profile->dispose();                      // stops the timer; the inbox stays attached
    // Ticks 91 to 150 would include two refresh points, 120 and 150, so a timer still running
    // would show up as a request.
    PlayerDataEnvironment::advance(60'000);
    EXPECT_EQ(http.activeCount(), 0u);
    EXPECT_EQ(profile->inbox(), inbox);
}

}  // namespace
}  // namespace tozzle
