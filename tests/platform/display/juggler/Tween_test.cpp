/*
 * Drives tweens with hand-picked time steps, so each expected position can be worked out from the
 * start value, the end value and the curve. Simple cases advance a tween directly; those about
 * removal, chaining and vanished targets put it on a Juggler and advance that. Start values are
 * read when a tween begins, after its delay and its onStart, and several tests depend on that
 * order. A tween does not keep its target alive, so tests make the target go at different moments
 * and check that nothing more is written or called.
 */
#include "platform/display/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/display/Juggler.h"

using platform::DisplayObject;
using platform::Juggler;
using platform::Rectangle;
using platform::Transitions;
using platform::Tween;
using Property = platform::Tween::Property;

namespace {

// A display object with a fixed natural size of 100 x 50, so width and height can be tweened.
class Box : public DisplayObject {
public:
    // In its own space the box keeps its natural size. For another space the result is scaled and
    // placed at x and y, with pivot and rotation left out, which is enough because no test here
    // combines them with width or height.
    Rectangle getBounds(const DisplayObject* targetSpace) const override {
        if (targetSpace == this) return {0, 0, 100, 50};
        return {x(), y(), 100 * scaleX(), 50 * scaleY()};
    }
};

// One row per property: `setStart` prepares the target, `read` fetches the value again. With the
// default linear curve `expectedHalfway` is the mean of start and end, as for y from -10 to 10,
// which gives 0.
struct PropertyCase {
    const char* name;
    Property property;
    std::function<void(DisplayObject&)> setStart;
    std::function<double(const DisplayObject&)> read;
    double end;
    double expectedHalfway;
};

TEST(Tween, AnimatesEachDisplayPropertyHalfwayAndToItsEnd) {
    const std::vector<PropertyCase> cases = {
        {"x", Property::X, [](DisplayObject& d) { d.setX(10); }, [](const DisplayObject& d) { return d.x(); }, 30, 20},
        {"y", Property::Y, [](DisplayObject& d) { d.setY(-10); }, [](const DisplayObject& d) { return d.y(); }, 10, 0},
        {"scaleX", Property::ScaleX, [](DisplayObject&) {}, [](const DisplayObject& d) { return d.scaleX(); }, 3, 2},
        {"scaleY", Property::ScaleY, [](DisplayObject&) {}, [](const DisplayObject& d) { return d.scaleY(); }, 0, 0.5},
        {"rotation", Property::Rotation, [](DisplayObject&) {}, [](const DisplayObject& d) { return d.rotation(); }, 2, 1},
        {"alpha", Property::Alpha, [](DisplayObject& d) { d.setAlpha(0); }, [](const DisplayObject& d) { return d.alpha(); }, 1, 0.5},
        {"pivotX", Property::PivotX, [](DisplayObject&) {}, [](const DisplayObject& d) { return d.pivotX(); }, 40, 20},
        {"pivotY", Property::PivotY, [](DisplayObject& d) { d.setPivotY(8); }, [](const DisplayObject& d) { return d.pivotY(); }, 0, 4},
        {"width", Property::Width, [](DisplayObject&) {}, [](const DisplayObject& d) { return d.width(); }, 200, 150},
        {"height", Property::Height, [](DisplayObject&) {}, [](const DisplayObject& d) { return d.height(); }, 150, 100},
    };
    for (const PropertyCase& c : cases) {
        auto box = std::make_shared<Box>();
        // Must come before the first advance, because that is when the tween reads its start
        // value. Rows with an empty `setStart` rely on the defaults: scale 1, rotation and pivot
        // 0, width 100 and height 50.
        c.setStart(*box);
        Tween tween(box, 1.0);
        tween.animate(c.property, c.end);
        tween.advanceTime(0.5);
        EXPECT_NEAR(c.read(*box), c.expectedHalfway, 1e-9) << c.name;
        tween.advanceTime(0.5);
        EXPECT_NEAR(c.read(*box), c.end, 1e-9) << c.name;
        EXPECT_TRUE(tween.isComplete()) << c.name;
    }
}

TEST(Tween, ConveniencesMoveScaleBothAxesAndFade) {
    auto box = std::make_shared<Box>();
    box->setScaleX(2);  // each axis starts from its own value
    box->setAlpha(0.5);
    Tween tween(box, 2.0);
    // The end value 0 is shared by both scale axes but the starts are not: halfway, x has gone
    // from 2 to 1 and y from 1 to 0.5. Alpha likewise goes from 0.5 to 0.75.
    tween.moveTo(100, -40).scaleTo(0).fadeTo(1);
    tween.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(box->x(), 50);
    EXPECT_DOUBLE_EQ(box->y(), -20);
    EXPECT_DOUBLE_EQ(box->scaleX(), 1);
    EXPECT_DOUBLE_EQ(box->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(box->alpha(), 0.75);
}

TEST(Tween, FollowsItsCurveGivenByFunctionOrName) {
    auto box = std::make_shared<Box>();
    Tween byFunction(box, 1.0, &Transitions::easeOut);
    byFunction.animate(Property::X, 100);
    byFunction.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(box->x(), 57.8125);
    // `progress` is the eased value, 1 - 0.75^3 = 0.578125, while `currentTime` stays the plain
    // elapsed time.
    EXPECT_DOUBLE_EQ(byFunction.progress(), 0.578125);
    EXPECT_DOUBLE_EQ(byFunction.currentTime(), 0.25);

    Tween byName(box, 1.0);
    byName.setTransition("easeIn").animate(Property::Y, 100);
    byName.advanceTime(0.5);
    // easeIn is the cube of the time ratio, so 0.5^3 * 100 = 12.5.
    EXPECT_DOUBLE_EQ(box->y(), 12.5);
    EXPECT_THROW(byName.setTransition("noSuchCurve"), std::invalid_argument);
}

TEST(Tween, CustomCurveFormulaDrivesTheValues) {
    // A star's pop: out-back with overshoot 3, peaking at 1.25 times its end halfway through.
    auto star = std::make_shared<Box>();
    star->setScale(0);
    Tween tween(star, 0.5, [](double t) { return (t - 1) * (t - 1) * (4 * (t - 1) + 3) + 1; });
    tween.scaleTo(0.82);
    tween.advanceTime(0.25);
    // Halfway the curve gives 0.25 * (-2 + 3) + 1 = 1.25. The scale therefore passes its end value
    // on the way, so progress must not be clamped to 1.
    EXPECT_NEAR(star->scaleX(), 1.25 * 0.82, 1e-12);
    tween.advanceTime(0.25);
    EXPECT_NEAR(star->scaleY(), 0.82, 1e-12);
}

TEST(Tween, OnUpdateReadsTheEasedProgress) {
    // The key's flight: its scale is 2 minus the eased progress at every update.
    auto key = std::make_shared<Box>();
    std::vector<double> seen;
    Tween tween(key, 1.0, &Transitions::easeOut);
    // The callback receives the tween, and its progress is already that of the current step when
    // it runs. Reading the previous step's value would leave the key one frame behind.
    tween.moveTo(300, 0).setOnUpdate([&](Tween& t) {
        seen.push_back(t.progress());
        key->setScale(2 - t.progress());
    });
    tween.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(key->scaleX(), 2 - 0.578125);
    tween.advanceTime(0.75);
    EXPECT_DOUBLE_EQ(key->scaleX(), 1);
    // Two advances give exactly two updates, and the second reports 1.0, so the last step also
    // reaches onUpdate.
    EXPECT_EQ(seen, (std::vector<double>{0.578125, 1.0}));
}

TEST(Tween, DelayedTweenReadsItsStartValuesWhenItStarts) {
    auto box = std::make_shared<Box>();
    int starts = 0;
    Tween tween(box, 1.0);
    tween.setDelay(0.5).animate(Property::X, 100).setOnStart([&] { ++starts; });

    tween.advanceTime(0.25);
    box->setX(50);  // moved while the tween waits
    tween.advanceTime(0.25);
    // The two quarter steps use up the delay exactly, and that alone does not start the tween.
    // onStart waits for the first advance that goes past the delay.
    EXPECT_EQ(starts, 0);
    EXPECT_DOUBLE_EQ(box->x(), 50);
    EXPECT_LT(tween.currentTime(), 0.5);

    tween.advanceTime(0.5);
    EXPECT_EQ(starts, 1);
    EXPECT_DOUBLE_EQ(box->x(), 75);  // halfway from 50, not from 0
    tween.advanceTime(0.5);
    EXPECT_EQ(starts, 1);
    EXPECT_DOUBLE_EQ(box->x(), 100);
}

TEST(Tween, OnStartMayPlaceTheTargetBeforeStartValuesAreRead) {
    // A bar that waits off stage during its delay and is put at its start when the slide begins.
    auto bar = std::make_shared<Box>();
    Tween tween(bar, 1.0);
    tween.setDelay(3).animate(Property::Y, 0).setOnStart([&] { bar->setY(200); });
    // A single advance covers the 3 s delay and half of the slide. onStart sets y to 200 before
    // the start value is read, so halfway to 0 is 100; reading earlier would have given 0
    // throughout.
    tween.advanceTime(3.5);
    EXPECT_DOUBLE_EQ(bar->y(), 100);
}

// `repeatCount` is the total number of passes, with 0 for no end. `repeats` is the expected number
// of onRepeat calls, which is one less than the passes begun, and `steps` are the times handed to
// advanceTime in turn.
struct RepeatCase {
    const char* name;
    int repeatCount;
    bool reverse;
    double repeatDelay;
    std::vector<double> steps;
    double expectedX;
    bool complete;
    int repeats;
};

// With reverse on, even passes run from 100 back to 0. For example 11.25 s is 0.25 s into the
// twelfth pass, so x is 75. A repeat delay is spent before the next pass moves: 0.75 s after the
// first end, with a delay of 0.5, leaves 0.25 s of reversed travel, again 75.
TEST(Tween, RepeatsWithAndWithoutReverse) {
    // x from 0 to 100 in 1 s, linear.
    const std::vector<RepeatCase> cases = {
        {"twice reversed ends where it began", 2, true, 0, {0.5, 0.5, 0.25, 0.75}, 0, true, 1},
        {"twice reversed, second pass", 2, true, 0, {1.0, 0.25}, 75, false, 1},
        {"three times reversed ends at the end", 3, true, 0, {1.0, 1.0, 1.0}, 100, true, 2},
        {"twice forward restarts from the start", 2, false, 0, {1.0, 0.25}, 25, false, 1},
        {"twice forward ends at the end", 2, false, 0, {1.0, 1.0}, 100, true, 1},
        {"left-over time carries into the next pass", 2, true, 0, {1.25}, 75, false, 1},
        {"repeat delay holds the end", 2, true, 0.5, {1.0, 0.25}, 100, false, 1},
        {"after the repeat delay", 2, true, 0.5, {1.0, 0.75}, 75, false, 1},
        {"for ever, eleventh pass", 0, true, 0, {10.5}, 50, false, 10},
        {"for ever, twelfth pass", 0, true, 0, {11.25}, 75, false, 11},
    };
    for (const RepeatCase& c : cases) {
        auto box = std::make_shared<Box>();
        int repeats = 0, completions = 0;
        Tween tween(box, 1.0);
        tween.animate(Property::X, 100).setRepeatCount(c.repeatCount).setReverse(c.reverse).setRepeatDelay(c.repeatDelay);
        tween.setOnRepeat([&] { ++repeats; }).setOnComplete([&] { ++completions; });
        // One step may span many passes. The single step of 10.5 must call onRepeat ten times and
        // still land in the middle of the eleventh pass.
        for (double s : c.steps) tween.advanceTime(s);
        EXPECT_NEAR(box->x(), c.expectedX, 1e-9) << c.name;
        EXPECT_EQ(tween.isComplete(), c.complete) << c.name;
        EXPECT_EQ(completions, c.complete ? 1 : 0) << c.name;
        // The repeat is counted as soon as a pass ends, not after the delay: the row that is still
        // holding at 100 already expects one.
        EXPECT_EQ(repeats, c.repeats) << c.name;
    }
}

TEST(Tween, ReversedPassRetracesTheForwardPassBackwardsInTime) {
    // At time t into the reversed pass the target stands where it stood at (time - t) on the way out.
    auto root = std::make_shared<Box>();
    Tween tween(root, 0.2, &Transitions::easeOut);
    tween.animate(Property::ScaleX, 2).setRepeatCount(2).setReverse(true);
    tween.advanceTime(0.05);
    double outward = root->scaleX();
    // Brings the total to 0.35 s, which is 0.15 s into the second pass and so matches 0.05 s on
    // the way out. The scale there is 1.578125; easing the return as a fresh ease-out from 2 to 1
    // would give 1.015625 instead.
    tween.advanceTime(0.15 + 0.15);
    EXPECT_NEAR(root->scaleX(), outward, 1e-12);
    tween.advanceTime(0.05);
    EXPECT_DOUBLE_EQ(root->scaleX(), 1);
    EXPECT_TRUE(tween.isComplete());
}

TEST(Tween, FramesOfATenthAddUpToItsTime) {
    auto box = std::make_shared<Box>();
    Tween tween(box, 1.0);
    tween.animate(Property::X, 10);
    // Ten additions of 0.1 in double arithmetic give 0.9999999999999999, just short of 1.
    // Completion therefore has to allow for rounding, or the tween would need an extra frame.
    for (int i = 0; i < 10; ++i) tween.advanceTime(0.1);
    EXPECT_TRUE(tween.isComplete());
    EXPECT_DOUBLE_EQ(box->x(), 10);
}

TEST(Tween, AnimatesAnySharedTargetThroughAccessors) {
    struct Channel {
        double volume = 0.8;
    };
    auto channel = std::make_shared<Channel>();
    // The accessors capture a plain pointer on purpose. A captured shared_ptr would keep the
    // channel alive, and the tween could never notice that its target is gone.
    Channel* c = channel.get();
    Tween fade(channel, 0.2);
    fade.animate([c] { return c->volume; }, [c](double v) { c->volume = v; }, 0);
    fade.advanceTime(0.1);
    EXPECT_NEAR(channel->volume, 0.4, 1e-12);
    // Display properties need a DisplayObject as target. A Channel is none, so asking for Alpha
    // throws instead of being ignored.
    EXPECT_THROW(fade.animate(Property::Alpha, 1), std::logic_error);

    int updates = 0;
    fade.setOnUpdate([&] { ++updates; }).setOnComplete([&] { ++updates; });
    channel.reset();  // the sound is gone: the accessors must not run on it again
    // This step would have finished the fade. With the target gone neither onUpdate nor onComplete
    // runs, and the tween reports `targetGone` rather than completion.
    fade.advanceTime(0.1);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(fade.targetGone());
    EXPECT_FALSE(fade.isComplete());
}

struct GoneCase {
    const char* name;
    bool destroy;       // drop the last owner instead of disposing
    bool fromCallback;  // from inside the first tween's onUpdate
};

TEST(Tween, TargetDisposedOrDestroyedMidFlightIsNotTouchedAgain) {
    const std::vector<GoneCase> cases = {
        {"disposed between frames", false, false},
        {"disposed in its own update", false, true},
        {"destroyed between frames", true, false},
        {"destroyed in its own update", true, true},
    };
    for (const GoneCase& c : cases) {
        Juggler juggler;
        auto box = std::make_shared<Box>();
        // Observes the box without owning it. `box` must stay the sole owner, or resetting it
        // would not destroy the object.
        std::weak_ptr<Box> watch = box;
        int callbacks = 0;
        bool goneNow = false;
        auto makeGone = [&] {
            if (c.destroy) box.reset();
            else box->dispose();
        };

        auto first = juggler.tween(box, 1.0);
        first->animate(Property::X, 100).setOnComplete([&] { ++callbacks; });
        // Counts its calls until `goneNow` is set, then makes the target go from inside the
        // update. The final count of 0 thus covers calls made after that moment.
        first->setOnUpdate([&] {
            if (goneNow) makeGone();
            else ++callbacks;
        });
        // A second tween on the same object, behind the first on the clock.
        auto second = juggler.tween(box, 1.0);
        second->animate(Property::Y, 100).setOnUpdate([&] { ++callbacks; }).setOnComplete([&] { ++callbacks; });

        juggler.advanceTime(0.25);
        ASSERT_EQ(callbacks, 2) << c.name;
        callbacks = 0;
        // For the callback rows this only arms the first tween; the target goes during the next
        // advance, while the juggler is still walking through its tweens.
        if (c.fromCallback) goneNow = true;
        else makeGone();
        juggler.advanceTime(0.25);
        juggler.advanceTime(1.0);

        EXPECT_EQ(callbacks, 0) << c.name;
        EXPECT_FALSE(juggler.contains(first)) << c.name;
        EXPECT_FALSE(juggler.contains(second)) << c.name;
        EXPECT_FALSE(first->isComplete()) << c.name;
        if (auto alive = watch.lock()) {
            // In the callback rows x was already written as 50 when onUpdate ran. The second tween
            // comes later in that same advance and must see the disposal, so y stays at 25.
            EXPECT_DOUBLE_EQ(alive->x(), c.fromCallback ? 50 : 25) << c.name;
            EXPECT_DOUBLE_EQ(alive->y(), 25) << c.name;
        } else {
            EXPECT_TRUE(c.destroy) << c.name;
        }
    }
}

TEST(Tween, TargetGoneInsideOnStartOrItsLastUpdateEndsTheTweenThere) {
    struct Case {
        const char* name;
        bool destroy;
        bool inStart;
    };
    const std::vector<Case> cases = {
        {"disposed in onStart", false, true},
        {"destroyed in onStart", true, true},
        {"disposed in the last update", false, false},
        {"destroyed in the last update", true, false},
    };
    for (const Case& c : cases) {
        Juggler juggler;
        auto box = std::make_shared<Box>();
        box->setX(7);
        std::weak_ptr<Box> watch = box;
        auto other = std::make_shared<Box>();
        // Works on a separate object, which outlives `box`. If the follow-up tween were started by
        // mistake, `other` would move during the second advance.
        auto next = std::make_shared<Tween>(other, 1.0);
        next->animate(Property::X, 100);
        int completions = 0;
        auto gone = [&] {
            if (c.destroy) box.reset();
            else box->dispose();
        };
        auto tween = juggler.tween(box, 0.5);
        tween->animate(Property::X, 100).setNextTween(next).setOnComplete([&] { ++completions; });
        if (c.inStart) tween->setOnStart(gone);
        else tween->setOnUpdate(gone);

        juggler.advanceTime(0.5);  // start, only and last update
        juggler.advanceTime(1.0);
        EXPECT_EQ(completions, 0) << c.name;
        EXPECT_FALSE(tween->isComplete()) << c.name;
        EXPECT_FALSE(juggler.contains(tween)) << c.name;
        EXPECT_DOUBLE_EQ(other->x(), 0) << c.name;
        if (auto alive = watch.lock()) {
            // onStart runs before the first write, so x keeps its 7. The last update runs after
            // the write, so x is 100 there, and even then completion is not reported.
            EXPECT_DOUBLE_EQ(alive->x(), c.inStart ? 7 : 100) << c.name;
        }
    }
}

// A setter may raise an event whose listeners dispose or drop the target (a scroll
// container's timed scroll does): the tween ends there, without completing.
TEST(Tween, TargetGoneInsideItsOwnSetterEndsTheTweenThere) {
    for (bool destroy : {false, true}) {
        Juggler juggler;
        auto box = std::make_shared<Box>();
        Box* b = box.get();
        int completions = 0;
        auto tween = juggler.tween(box, 0.5);
        // The getter is a constant, so the values run from 0 to 1 without reading the box: 0.5
        // after the first step and 1 after the second.
        tween->animate([] { return 0.0; },
                       [&, b](double v) {
                           // Has to come before the reset below, since `b` dangles once the last
                           // owner is dropped.
                           b->setX(v);
                           if (v < 1) return;
                           if (destroy) box.reset();
                           else b->dispose();
                       },
                       1);
        tween->setOnComplete([&] { ++completions; });

        juggler.advanceTime(0.25);
        juggler.advanceTime(0.25);  // the last step: the setter makes the target go
        EXPECT_EQ(completions, 0) << destroy;
        EXPECT_FALSE(tween->isComplete()) << destroy;
        EXPECT_FALSE(juggler.contains(tween)) << destroy;
    }
}

TEST(Tween, NextTweenStartsOnTheFollowingAdvanceFromWhereTheFirstLeft) {
    Juggler juggler;
    auto box = std::make_shared<Box>();
    auto back = std::make_shared<Tween>(box, 1.0);
    // Targets the value x has now. If the start were read at construction, this tween would run
    // from 0 to 0 and the check for 50 below would fail. It is not put on the juggler here; the
    // completion of `out` does that.
    back->animate(Property::X, 0);
    auto out = juggler.tween(box, 1.0);
    out->animate(Property::X, 100).setNextTween(back);

    juggler.advanceTime(1.0);
    EXPECT_TRUE(out->isComplete());
    EXPECT_FALSE(juggler.contains(out));
    EXPECT_TRUE(juggler.contains(back));
    EXPECT_DOUBLE_EQ(back->currentTime(), 0);  // no time from the advance that completed `out`

    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box->x(), 50);  // from 100, read when it started
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box->x(), 0);
    EXPECT_FALSE(juggler.contains(back));
}

TEST(Tween, NextTweenIsNotStartedWhenTheFirstDoesNotComplete) {
    // `interrupt` runs before the first advance. The first two rows act at once; the third only
    // sets a callback, so the purge happens at the moment of completion.
    struct Case {
        const char* name;
        std::function<void(Juggler&, const std::shared_ptr<Box>&, Tween&)> interrupt;
    };
    const std::vector<Case> cases = {
        {"tweens of the target removed", [](Juggler& j, const std::shared_ptr<Box>& b, Tween&) { j.removeTweens(b); }},
        {"target disposed", [](Juggler&, const std::shared_ptr<Box>& b, Tween&) { b->dispose(); }},
        {"clock purged on completion",
         [](Juggler& j, const std::shared_ptr<Box>&, Tween& t) { t.setOnComplete([&j] { j.purge(); }); }},
    };
    for (const Case& c : cases) {
        Juggler juggler;
        auto box = std::make_shared<Box>();
        auto other = std::make_shared<Box>();
        auto next = std::make_shared<Tween>(other, 1.0);
        next->animate(Property::X, 100);
        auto first = juggler.tween(box, 1.0);
        first->animate(Property::X, 100).setNextTween(next);
        c.interrupt(juggler, box, *first);
        // The first advance would complete `first`, the second would move `other` if `next` had
        // been put on the clock. One advance alone could not show it.
        juggler.advanceTime(1.0);
        juggler.advanceTime(1.0);
        EXPECT_FALSE(juggler.contains(next)) << c.name;
        EXPECT_DOUBLE_EQ(other->x(), 0) << c.name;
    }
}

TEST(Tween, NextTweenStartsWhenTheFirstTakesItselfOffOnCompletion) {
    Juggler juggler;
    auto box = std::make_shared<Box>();
    auto next = std::make_shared<Tween>(box, 1.0);
    next->animate(Property::Y, 10);
    auto first = juggler.tween(box, 1.0);
    // Removing the finished tween from its own onComplete does not cancel the chain, in contrast
    // to purging the juggler there. The lambda captures `first` by reference, so the tween does
    // not hold a shared_ptr to itself.
    first->animate(Property::X, 100).setNextTween(next).setOnComplete([&] { juggler.remove(first); });
    juggler.advanceTime(1.0);
    juggler.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(box->y(), 10);
}

}  // namespace
