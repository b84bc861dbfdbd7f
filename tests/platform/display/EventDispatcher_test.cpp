/*
 * Checks how listeners and dispatch behave together: payloads, changes to the listener list while
 * it is being walked, bubbling up a display tree, and lifetimes of handles, targets and owners.
 * Some tests use a bare dispatcher; those about bubbling nest Sprites, because the parent links
 * decide the path an event takes. Listeners capture locals by reference and write to them, so the
 * expectations after a dispatch show what ran and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/EventDispatcher.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

TEST(EventDispatcher, DeliversTypeAndPayload) {
    EventDispatcher d;
    int got = 0;
    d.addEventListener("changed_coins", [&](Event& e) { got = *e.dataAs<int>(); });
    // Would overwrite 42 with -1 if dispatch ignored the type, so the one check below covers both
    // listeners.
    d.addEventListener("other", [&](Event&) { got = -1; });
    d.dispatchEventWith("changed_coins", false, 42);
    EXPECT_EQ(got, 42);
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchIsNotCalledAndAddedOneWaits) {
    EventDispatcher d;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference, and filled in before
    // any dispatch runs.
    ListenerHandle second;
    d.addEventListener("e", [&](Event&) {
        calls.push_back("first");
        second.remove();
        // Every run of the first listener adds another one. In the second dispatch the one added
        // in the first round is heard, while the new one waits again, so "added" appears once.
        d.addEventListener("e", [&](Event&) { calls.push_back("added"); });
    });
    second = d.addEventListener("e", [&](Event&) { calls.push_back("second"); });
    d.dispatchEventWith("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    d.dispatchEventWith("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, ListenerMayRemoveItselfAndItsCaptures) {
    EventDispatcher d;
    int calls = 0;
    ListenerHandle self;
    auto big = std::make_shared<std::vector<int>>(100, 1);
    self = d.addEventListener("e", [&, big](Event&) {
        self.remove();  // frees this function's captures only after it returns
        calls += static_cast<int>(big->size());
    });
    // From here the listener's capture is the only owner of the 100 elements, so reading their
    // size after self.remove() needs the captures to outlive the call. One run adds 100; a second
    // would give 200.
    big.reset();
    d.dispatchEventWith("e");
    d.dispatchEventWith("e");
    EXPECT_EQ(calls, 100);
    EXPECT_FALSE(self.active());
}

TEST(EventDispatcher, HandleOutlivingItsDispatcherIsHarmless) {
    ListenerHandle h;
    {
        EventDispatcher d;
        h = d.addEventListener("e", [](Event&) {});
        EXPECT_TRUE(h.active());
    }
    EXPECT_FALSE(h.active());
    h.remove();
}

TEST(EventDispatcher, BubblesFromTargetUpAndStops) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    stage->addChild(outer);
    outer->addChild(inner);
    std::vector<std::string> seen;
    outer->addEventListener("tap", [&](Event& e) {
        seen.push_back(std::string("outer target inner=") + (e.target() == inner.get() ? "yes" : "no"));
        e.stopPropagation();
    });
    stage->addEventListener("tap", [&](Event&) { seen.push_back("stage"); });
    // Registered last but heard first: the order comes from the tree, not from registration.
    inner->addEventListener("tap", [&](Event&) { seen.push_back("inner"); });
    inner->dispatchEventWith("tap", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"inner", "outer target inner=yes"}));
}

// Long chains and crowded listener lists: every level hears the event once, in order, and
// a listener that drops the tree above it mid-way leaves the rest of the chain valid.
TEST(EventDispatcher, BubblesUpADeepTreeWithManyListenersEach) {
    auto stage = std::make_shared<Stage>(100, 100);
    std::vector<std::shared_ptr<Sprite>> chain;
    DisplayObjectContainer* parent = stage.get();
    for (int i = 0; i < 40; ++i) {
        chain.push_back(std::make_shared<Sprite>());
        parent->addChild(chain.back());
        parent = chain.back().get();
    }
    std::vector<int> heard;
    // The pushed value holds level and listener: chain[12] with k = 3 pushes 123. With k below 10,
    // no two listeners share a value.
    for (int i = 0; i < 40; ++i)
        for (int k = 0; k < 6; ++k) chain[i]->addEventListener("tap", [&heard, i, k](Event&) { heard.push_back(i * 10 + k); });
    // Halfway up, the upper half of the tree is cut off and let go.
    chain[20]->addEventListener("tap", [&](Event&) {
        // Runs after the six numbered listeners of chain[20], while levels 19 to 0 have yet to
        // hear the event. Clearing the vector entries gives up the test's own hold on them.
        chain[0]->removeFromParent();
        for (int i = 0; i < 20; ++i) chain[i].reset();
    });
    chain[39]->dispatchEventWith("tap", true);
    std::vector<int> expected;
    for (int i = 39; i >= 0; --i)
        for (int k = 0; k < 6; ++k) expected.push_back(i * 10 + k);
    EXPECT_EQ(heard, expected);
}

TEST(EventDispatcher, TargetRemovedAndDroppedByItsListenerStaysValidThroughTheDispatch) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto outer = std::make_shared<Sprite>();
    std::weak_ptr<Sprite> innerWeak;
    int outerCalls = 0;
    {
        auto inner = std::make_shared<Sprite>();
        // Weak, so that after this block only outer's child list owns inner.
        innerWeak = inner;
        outer->addChild(inner);
        inner->addEventListener("tap", [&](Event&) { outer->removeChildren(); });
    }
    stage->addChild(outer);
    outer->addEventListener("tap", [&](Event&) { ++outerCalls; });
    // The temporary from lock() keeps inner alive until this statement ends; after that nothing
    // owns it, so the weak pointer has expired.
    innerWeak.lock()->dispatchEventWith("tap", true);
    EXPECT_EQ(outerCalls, 1);  // the chain was fixed before the tree changed
    EXPECT_TRUE(innerWeak.expired());
}

TEST(EventDispatcher, DisposeRemovesListenersOnItselfAndOnOthers) {
    EventDispatcher profile;
    auto screen = std::make_shared<Sprite>();
    int calls = 0;
    // The listener sits on profile but belongs to screen, so disposing screen has to take it off
    // profile as well.
    screen->listenTo(profile, "changed_coins", [&](Event&) { ++calls; });
    screen->addEventListener("own", [&](Event&) { ++calls; });
    profile.dispatchEventWith("changed_coins");
    screen->dispose();
    profile.dispatchEventWith("changed_coins");
    screen->dispatchEventWith("own");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(profile.hasEventListener("changed_coins"));
}

}  // namespace
