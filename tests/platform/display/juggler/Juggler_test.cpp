/*
 * Checks the Juggler as a clock that advances tweens, delayed calls, other jugglers and custom
 * objects in the order they were added, above all when callbacks change it in the middle of an
 * advance. Objects join through add(), tween() or delayCall(), and time moves only through
 * advanceTime(). Results are read from animated properties, counters or a text log. Tweens here
 * run evenly, so one from 0 to 100 over 1 s stands at 25 after 0.25 s. A juggler owns what is on
 * it, and a tween sits on one juggler at a time.
 */
#include "platform/display/Juggler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::DelayedCallHandle;
using platform::DisplayObject;
using platform::IAnimatable;
using platform::Juggler;
using platform::Tween;
using Property = platform::Tween::Property;

namespace {

// Records every advance it gets and runs an optional action inside it.
class Recorder : public IAnimatable {
public:
    // Several recorders share one log by reference, which is how the order between objects becomes
    // visible. The log must outlive them.
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void advanceTime(double seconds) override {
        // std::to_string writes six decimals; the first four characters turn 0.500000 into "0.50",
        // which is exact enough for the steps used.
        log_.push_back(name_ + ":" + std::to_string(seconds).substr(0, 4));
        // Runs after the entry is written, so an object that removes itself here still shows up
        // for this advance.
        if (action) action();
    }
    std::function<void()> action;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(Juggler, AdvancesObjectsInTheOrderAddedAndSumsItsTime) {
    Juggler juggler;
    std::vector<std::string> log;
    auto a = std::make_shared<Recorder>("a", log);
    auto b = std::make_shared<Recorder>("b", log);
    auto c = std::make_shared<Recorder>("c", log);
    // Added as b, a, c, so neither the order of creation nor of names could pass for the order of
    // adding.
    juggler.add(b);
    juggler.add(a);
    juggler.add(c);
    juggler.add(a);  // already there: no second slot
    juggler.advanceTime(0.25);
    juggler.advanceTime(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"b:0.25", "a:0.25", "c:0.25", "b:0.50", "a:0.50", "c:0.50"}));
    EXPECT_DOUBLE_EQ(juggler.elapsedTime(), 0.75);
}

TEST(Juggler, ObjectAddedDuringAnAdvanceStartsWithTheNextOne) {
    Juggler juggler;
    std::vector<std::string> log;
    auto adder = std::make_shared<Recorder>("adder", log);
    auto late = std::make_shared<Recorder>("late", log);
    // Runs at both advances. The second time late is already there, so it still gets a single 0.50
    // entry.
    adder->action = [&] { juggler.add(late); };
    juggler.add(adder);
    juggler.advanceTime(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:0.25"}));
    juggler.advanceTime(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"adder:0.25", "adder:0.50", "late:0.50"}));
}

TEST(Juggler, ObjectRemovedDuringAnAdvanceIsNotAdvancedAgain) {
    Juggler juggler;
    std::vector<std::string> log;
    auto a = std::make_shared<Recorder>("a", log);
    auto b = std::make_shared<Recorder>("b", log);
    auto c = std::make_shared<Recorder>("c", log);
    // a goes first, so b is taken off before its turn and a during its own. c must still get its
    // turn although two slots before it have gone.
    a->action = [&] {
        juggler.remove(b);
        juggler.remove(a);  // itself too
    };
    juggler.add(a);
    juggler.add(b);
    juggler.add(c);
    juggler.advanceTime(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0.25", "c:0.25"}));
    EXPECT_FALSE(juggler.contains(a));
    EXPECT_FALSE(juggler.contains(b));
    EXPECT_TRUE(juggler.contains(c));
    juggler.advanceTime(0.5);
    EXPECT_EQ(log.back(), "c:0.50");
    EXPECT_EQ(log.size(), 3u);
}

TEST(Juggler, PurgeDuringAnAdvanceStopsEverythingAfterIt) {
    // The purge comes from a tween's onUpdate or from a delayed call, ahead of other work.
    for (bool fromTween : {true, false}) {
        Juggler juggler;
        auto mover = std::make_shared<DisplayObject>();
        auto other = std::make_shared<DisplayObject>();
        bool laterCallRan = false;
        // Put on before the other work, and it purges within the first advance of 0.25, so nothing
        // behind it may run even in that same step.
        if (fromTween) juggler.tween(mover, 1.0)->animate(Property::X, 100).setOnUpdate([&] { juggler.purge(); });
        else juggler.delayCall([&] { juggler.purge(); }, 0.25);
        juggler.tween(other, 1.0)->animate(Property::X, 100);
        juggler.delayCall([&] { laterCallRan = true; }, 0.25);

        juggler.advanceTime(0.25);
        // A second step shows that purged work stays gone and was not just put off. The delayed
        // call would have been overdue by now.
        juggler.advanceTime(0.25);
        EXPECT_DOUBLE_EQ(other->x(), 0) << fromTween;
        EXPECT_FALSE(laterCallRan) << fromTween;
        EXPECT_FALSE(juggler.containsTweens(other)) << fromTween;

        // The clock still works afterwards.
        juggler.tween(other, 1.0)->animate(Property::X, 10);
        juggler.advanceTime(0.5);
        // Half of a 1 s tween from 0 to 10, starting from the untouched value 0.
        EXPECT_DOUBLE_EQ(other->x(), 5) << fromTween;
    }
}

TEST(Juggler, RemovingTheTweensOfOneTargetKeepsTheOthers) {
    Juggler juggler;
    auto a = std::make_shared<DisplayObject>();
    auto b = std::make_shared<DisplayObject>();
    juggler.tween(a, 1.0)->animate(Property::X, 100);
    // A second tween of the same target on another property: removing by target has to find both.
    juggler.tween(a, 1.0)->animate(Property::Y, 100);
    juggler.tween(b, 1.0)->animate(Property::X, 100);
    bool called = false;
    juggler.delayCall([&] { called = true; }, 0.5);

    EXPECT_TRUE(juggler.containsTweens(a));
    juggler.removeTweens(a);
    EXPECT_FALSE(juggler.containsTweens(a));
    EXPECT_TRUE(juggler.containsTweens(b));
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(a->x(), 0);
    EXPECT_DOUBLE_EQ(a->y(), 0);
    // b's tween gets half its way, and the delayed call, which has no target, is left alone too.
    EXPECT_DOUBLE_EQ(b->x(), 50);
    EXPECT_TRUE(called);
}

TEST(Juggler, TargetCanRemoveItsTweensByItsOwnWeakReference) {
    Juggler juggler;
    auto a = std::make_shared<DisplayObject>();
    juggler.tween(a, 1.0)->animate(Property::X, 100);
    // Lets an object name itself as the target when it has no shared_ptr to itself at hand.
    juggler.removeTweens(a->weak());
    EXPECT_FALSE(juggler.containsTweens(a));
}

TEST(Juggler, ContainsTweensIsFalseOnceTheTweensAreDoneOrTheTargetIsGone) {
    Juggler juggler;
    auto a = std::make_shared<DisplayObject>();
    auto b = std::make_shared<DisplayObject>();
    juggler.tween(a, 0.5)->animate(Property::X, 1);
    // Long enough to be still running after the advance, so only dispose() can end it.
    juggler.tween(b, 5.0)->animate(Property::X, 1);
    juggler.advanceTime(0.5);
    EXPECT_FALSE(juggler.containsTweens(a));
    EXPECT_TRUE(juggler.containsTweens(b));
    b->dispose();
    // No advance in between: the answer must change at once, even though the test still holds b.
    EXPECT_FALSE(juggler.containsTweens(b));
}

TEST(Juggler, TimeFlowsThroughNestedJugglersAndStopsWhenOneIsRemoved) {
    Juggler shared;
    auto board = std::make_shared<Juggler>();
    auto panel = std::make_shared<Juggler>();
    shared.add(board);
    board->add(panel);  // two levels deep
    auto item = std::make_shared<DisplayObject>();
    auto star = std::make_shared<DisplayObject>();
    board->tween(item, 1.0)->animate(Property::X, 100);
    panel->tween(star, 1.0)->animate(Property::Y, 100);

    // Time enters at the outermost clock only and must reach panel, through board, within this one
    // call.
    shared.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(item->x(), 25);
    EXPECT_DOUBLE_EQ(star->y(), 25);
    EXPECT_DOUBLE_EQ(board->elapsedTime(), 0.25);
    EXPECT_DOUBLE_EQ(panel->elapsedTime(), 0.25);

    // Stops panel as well, because it gets its time only through board.
    shared.remove(board);
    shared.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(item->x(), 25);
    EXPECT_DOUBLE_EQ(star->y(), 25);
    EXPECT_TRUE(board->containsTweens(item));  // the tween still waits on the detached clock
}

TEST(Juggler, NestedJugglerPurgedAndDroppedFromItsOwnCallbackIsSafe) {
    // A board that, on a tween's completion, disposes itself: purges its clock, takes it off
    // the shared clock and lets it go, all inside the board clock's own advance.
    Juggler shared;
    auto boardClock = std::make_shared<Juggler>();
    shared.add(boardClock);
    auto item = std::make_shared<DisplayObject>();
    auto laterItem = std::make_shared<DisplayObject>();
    auto hud = std::make_shared<DisplayObject>();
    bool laterCallRan = false;

    // At 0.5 item finishes at 100 and this callback runs. laterItem's tween and the call due at
    // the same moment come after it on the purged clock and must not run, while hud on the shared
    // clock still gets its half second and stands at 50.
    boardClock->tween(item, 0.5)->animate(Property::X, 100).setOnComplete([&] {
        boardClock->purge();
        shared.remove(boardClock);
        boardClock.reset();  // the last owner besides the running advance
    });
    boardClock->tween(laterItem, 1.0)->animate(Property::X, 100);
    boardClock->delayCall([&] { laterCallRan = true; }, 0.5);
    shared.tween(hud, 1.0)->animate(Property::X, 100);  // on the shared clock, after the board

    shared.advanceTime(0.5);
    // The callback captured the pointer by reference, so null here proves that it ran to its last
    // line.
    EXPECT_EQ(boardClock, nullptr);
    EXPECT_DOUBLE_EQ(item->x(), 100);
    EXPECT_DOUBLE_EQ(laterItem->x(), 0);
    EXPECT_FALSE(laterCallRan);
    EXPECT_DOUBLE_EQ(hud->x(), 50);
    // The board is off the shared clock now: hud completes its way and laterItem stays put.
    shared.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(laterItem->x(), 0);
    EXPECT_DOUBLE_EQ(hud->x(), 100);
}

TEST(Juggler, TargetDisposedByAnEarlierCallOfTheSameClockIsNotTouched) {
    Juggler juggler;
    auto item = std::make_shared<DisplayObject>();
    // Added before the tween and due in its first step, so the item is disposed just ahead of the
    // tween's turn in the same advance.
    juggler.delayCall([&] { item->dispose(); }, 0.25);
    int updates = 0;
    auto tween = juggler.tween(item, 1.0);
    tween->animate(Property::X, 100).setOnUpdate([&] { ++updates; });
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(item->x(), 0);
    EXPECT_EQ(updates, 0);
    // The juggler lets the tween go by itself, although the test still holds both tween and item.
    EXPECT_FALSE(juggler.contains(tween));
}

TEST(Juggler, TweensAndDelayedCallsAddedTwiceHoldOneSlotAndCanComeBackOnceRemoved) {
    Juggler juggler;
    auto box = std::make_shared<DisplayObject>();
    auto tween = juggler.tween(box, 1.0);
    tween->animate(Property::X, 100);
    int calls = 0;
    auto call = std::make_shared<platform::DelayedCall>([&] { ++calls; }, 0.25, 0);
    for (int i = 0; i < 2; ++i) {
        // The tween is on the clock since tween(), so both rounds repeat an add; for the call only
        // the second one does.
        juggler.add(tween);
        juggler.add(call);
    }
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(box->x(), 25);  // one step, not two
    EXPECT_EQ(calls, 1);

    juggler.remove(tween);
    juggler.remove(call);
    EXPECT_FALSE(juggler.contains(tween));
    // Time passing while the two are off the clock is lost to them and not made up later.
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(box->x(), 25);
    EXPECT_EQ(calls, 1);
    juggler.add(tween);
    juggler.add(call);
    EXPECT_TRUE(juggler.contains(tween));
    juggler.advanceTime(0.25);
    // The tween goes on from where it stopped, 25, and reaches 50; it neither restarts nor jumps
    // ahead.
    EXPECT_DOUBLE_EQ(box->x(), 50);
    EXPECT_EQ(calls, 2);
}

TEST(Juggler, TweenAddedToAnotherJugglerLeavesTheFirst) {
    Juggler first, second;
    auto box = std::make_shared<DisplayObject>();
    auto tween = first.tween(box, 1.0);
    tween->animate(Property::X, 100);
    // Moves the tween over instead of sharing it. On both clocks it would be advanced twice.
    second.add(tween);
    EXPECT_FALSE(first.contains(tween));
    EXPECT_TRUE(second.contains(tween));
    first.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box->x(), 0);
    second.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box->x(), 50);
}

TEST(Juggler, HandlesAndTweensOutliveTheirJugglerHarmlessly) {
    auto box = std::make_shared<DisplayObject>();
    // Declared outside the block, so the tween has an owner once the juggler is gone.
    std::shared_ptr<Tween> tween;
    DelayedCallHandle handle;
    {
        auto juggler = std::make_shared<Juggler>();
        tween = juggler->tween(box, 1.0);
        tween->animate(Property::X, 100);
        handle = juggler->delayCall([] {}, 1.0);
        EXPECT_TRUE(handle.active());
    }
    // The handle does not keep its call alive: the juggler was the owner, and the call went with
    // it.
    EXPECT_FALSE(handle.active());
    handle.cancel();
    Juggler other;
    other.removeDelayedCalls(handle);
    other.add(tween);  // the tween lived on in its holder and runs on a new clock
    other.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box->x(), 50);
}

TEST(Juggler, TweenTakenOffItsClockInsideItsOwnCallbackStopsAtOnce) {
    Juggler juggler;
    auto box = std::make_shared<DisplayObject>();
    int completions = 0;
    // Removed in onStart: not even this step's value is written.
    auto early = juggler.tween(box, 1.0);
    // early is captured by reference, which works because onStart runs in the first advance, after
    // the assignment above.
    early->animate(Property::X, 100).setOnStart([&] { juggler.remove(early); });
    // Removed in its last update: no completion.
    auto late = juggler.tween(box, 0.5);
    late->animate(Property::Y, 100).setOnComplete([&] { ++completions; });
    late->setOnUpdate([&](Tween& t) {
        // True at the second step, when 0.25 + 0.25 reaches the full 0.5. By then y is already
        // written as 100, so only the completion is left to prevent.
        if (t.currentTime() == t.time()) juggler.removeTweens(box);
    });
    juggler.advanceTime(0.25);
    juggler.advanceTime(0.25);
    // Gives a completion that was merely late the chance to show up.
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(box->x(), 0);
    EXPECT_DOUBLE_EQ(box->y(), 100);
    EXPECT_EQ(completions, 0);
    // Although its full time has run, a tween taken off before completing does not count as
    // complete.
    EXPECT_FALSE(late->isComplete());
}

TEST(Juggler, JugglerDroppedByItsLastOwnerDuringItsOwnAdvanceFinishesIt) {
    auto clock = std::make_shared<Juggler>();
    auto box = std::make_shared<DisplayObject>();
    // Due at 0.1, within the step of 0.5, and added before the tween. The juggler loses its last
    // owner with the tween still to come, so the advance itself must keep it alive until it
    // returns.
    clock->delayCall([&] { clock.reset(); }, 0.1);
    clock->tween(box, 1.0)->animate(Property::X, 100);
    clock->advanceTime(0.5);  // not nested: nothing else holds the clock
    EXPECT_EQ(clock, nullptr);
    // Unlike purge(), dropping the clock does not cut the running advance short.
    EXPECT_DOUBLE_EQ(box->x(), 50);  // the advance ran to its end
}

TEST(Juggler, PurgedTweenMayJoinAnotherClockAfterTheFirstIsGone) {
    auto box = std::make_shared<DisplayObject>();
    std::shared_ptr<Tween> tween;
    {
        Juggler first;
        tween = first.tween(box, 1.0);
        tween->animate(Property::X, 100);
        // Must also cut the tween's tie to this clock. Adding a tween elsewhere takes it off its
        // old clock, and this one is destroyed at the end of the block.
        first.purge();
        EXPECT_FALSE(first.contains(tween));
    }
    Juggler second;
    second.add(tween);
    second.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box->x(), 50);
}

// Quiet time: how far a clock can be advanced at once with nothing but animated values
// changing on the way.
TEST(Juggler, IsQuietUntilTheNextCallbackOrStartOfAnythingOnIt) {
    auto target = std::make_shared<DisplayObject>();
    Juggler juggler;
    // With nothing on it there is no event to wait for.
    EXPECT_EQ(juggler.quietTime(), IAnimatable::kForever);

    auto move = juggler.tween(target, 1.0);
    move->animate(Property::X, 100);
    EXPECT_EQ(move->quietTime(), 0);  // it starts, reading its start values, at its next advance
    auto later = std::make_shared<Tween>(target, 1.0);
    later->setDelay(0.5);
    EXPECT_DOUBLE_EQ(later->quietTime(), 0.5);  // until it starts
    juggler.add(later);
    auto call = juggler.delayCall([] {}, 0.3);
    auto inner = std::make_shared<Juggler>();
    juggler.add(inner);
    auto innerCall = inner->delayCall([] {}, 0.2);

    // Afterwards the tween has 0.9 left, the delayed one 0.4 until its start, the outer call 0.2
    // and the nested call 0.1. The smallest of these is the quiet time.
    juggler.advanceTime(0.1);
    EXPECT_DOUBLE_EQ(move->quietTime(), 0.9);   // until its end
    EXPECT_DOUBLE_EQ(later->quietTime(), 0.4);
    EXPECT_DOUBLE_EQ(inner->quietTime(), 0.1);
    EXPECT_DOUBLE_EQ(juggler.quietTime(), 0.1);  // the nested clock's call comes first
    // Now 0.25 have passed: the nested call was made at 0.2, and the outer one is due at 0.3.
    juggler.advanceTime(0.15);
    EXPECT_DOUBLE_EQ(juggler.quietTime(), 0.05);  // the outer call, 0.3 after it was added
    // At 0.35 both calls are done. The delayed tween starts at 0.5, which comes before the end of
    // the first tween at 1.0.
    juggler.advanceTime(0.1);
    EXPECT_EQ(inner->quietTime(), IAnimatable::kForever);  // made its call and left
    EXPECT_NEAR(juggler.quietTime(), 0.15, 1e-12);         // the delayed tween's start

    // Something that is called at every advance, or cannot tell, is never quiet.
    auto follow = juggler.tween(target, 5.0);
    // An empty function still has to be called at every advance, so it rules out any quiet time.
    follow->setOnUpdate([] {});
    // Gets the tween past its start, so the 0 below comes from onUpdate and not from a start still
    // to come.
    juggler.advanceTime(0.01);
    EXPECT_EQ(follow->quietTime(), 0);
    EXPECT_EQ(juggler.quietTime(), 0);
    juggler.remove(follow);
    std::vector<std::string> log;
    auto unknown = std::make_shared<Recorder>("u", log);
    // Recorder says nothing about its own quiet time, and one such object on the nested clock is
    // enough to hold the outer one at 0.
    inner->add(unknown);
    EXPECT_EQ(juggler.quietTime(), 0);
    inner->remove(unknown);
    // About 0.14 remain until the delayed tween starts, so the clock is quiet again.
    EXPECT_GT(juggler.quietTime(), 0);
}

TEST(Juggler, JugglerIsNeverAddedToItself) {
    auto juggler = std::make_shared<Juggler>();
    // Must be refused: a juggler on its own list would advance itself without end and, owning
    // itself, never be freed.
    juggler->add(juggler);
    EXPECT_FALSE(juggler->contains(juggler));
    juggler->advanceTime(0.1);
    // Counted once, so the advance did not come round to the same clock again.
    EXPECT_DOUBLE_EQ(juggler->elapsedTime(), 0.1);
}

}  // namespace
