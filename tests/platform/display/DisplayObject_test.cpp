/*
 * Exercises the display tree: transforms and bounds between coordinate spaces, hit testing, child
 * order, stage events, disposal and broadcasts. The early tests build small trees of boxes and
 * sprites and compare exact results. The last one makes thousands of pseudo-random changes to
 * listeners and parents, and after each compares the tree's own listener bookkeeping with a plain
 * recursive search. At intervals it also sends a frame event and checks who received it and in
 * what order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "Box.h"
#include "platform/display/Sprite.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Stage.h"

using namespace platform;
using platform::test::Box;

namespace {

// A tolerance is needed because the sine and cosine of a quarter turn are not exact in floating
// point.
void expectPoint(Point p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(DisplayObject, TransformAppliesPivotScaleRotationThenPosition) {
    Box box(100, 50);
    box.setPivotX(50);
    box.setPivotY(25);
    box.setScale(2);
    box.setRotation(std::numbers::pi / 2);  // clockwise on screen
    box.setPosition(300, 200);
    // The pivot lands on the position; the local x axis points down the screen.
    expectPoint(box.localToGlobal({50, 25}), 300, 200);
    // The point is 10 right of the pivot: scaling makes that 20, the quarter turn points it down,
    // and the position then gives (300, 220).
    expectPoint(box.localToGlobal({60, 25}), 300, 220);
    expectPoint(box.globalToLocal({300, 220}), 60, 25);
}

TEST(DisplayObject, BoundsAndSizeInNestedSpaces) {
    auto outer = std::make_shared<Sprite>();
    auto box = std::make_shared<Box>(100, 50);
    outer->setPosition(10, 20);
    outer->setScale(0.5);
    box->setPosition(40, 0);
    outer->addChild(box);
    EXPECT_EQ(box->getBounds(outer.get()), (Rectangle{40, 0, 100, 50}));
    // A null target means global space here: x is 10 + 40 * 0.5 = 30, and the size is halved to 50
    // x 25.
    EXPECT_EQ(box->getBounds(nullptr), (Rectangle{30, 20, 50, 25}));
    // The outer sprite's bounds come from its child, so in the child's own space they are just the
    // child's rectangle.
    EXPECT_EQ(outer->getBounds(box.get()), (Rectangle{0, 0, 100, 50}));
    // Setting a width changes the scale, not the box's own size: 200 / 100 gives 2.
    box->setWidth(200);
    EXPECT_DOUBLE_EQ(box->scaleX(), 2);
    EXPECT_DOUBLE_EQ(box->width(), 200);
}

TEST(DisplayObject, HitTestSkipsInvisibleAndUntouchableAndRespectsClip) {
    auto stage = std::make_shared<Stage>(400, 300);
    auto layer = std::make_shared<Sprite>();
    auto bottom = std::make_shared<Box>(100, 100);
    auto top = std::make_shared<Box>(100, 100);
    top->setPosition(50, 0);
    layer->addChild(bottom);
    layer->addChild(top);
    stage->addChild(layer);
    // The boxes cover x 0..100 and 50..150, so both contain the point and the one added last wins.
    EXPECT_EQ(stage->hitTest({75, 10}), top.get());
    top->setTouchable(false);
    EXPECT_EQ(stage->hitTest({75, 10}), bottom.get());
    bottom->setVisible(false);
    // With no child left to take the touch, the stage itself answers anywhere within its area.
    EXPECT_EQ(stage->hitTest({75, 10}), stage.get());
    bottom->setVisible(true);
    layer->setClipRect(Rectangle{0, 0, 60, 60});
    EXPECT_EQ(stage->hitTest({75, 10}), stage.get());
    // Inside the clip the lower box is hit although the upper one also covers x 55, because the
    // upper one is still untouchable.
    EXPECT_EQ(stage->hitTest({55, 10}), bottom.get());
    EXPECT_EQ(stage->hitTest({500, 10}), nullptr);
}

// A popup that grows from nothing starts at scale 0: while it has no area it takes no touch.
TEST(DisplayObject, HitTestMissesAnObjectScaledToNothing) {
    struct Case {
        double scaleX, scaleY;
    };
    // A zero scale on even one axis leaves the matrix without an inverse, so a global point cannot
    // be mapped into the popup. Both the flat and the fully collapsed forms are tried.
    for (const Case& c : {Case{0, 0}, Case{0, 1}, Case{1, 0}}) {
        auto stage = std::make_shared<Stage>(400, 300);
        auto bottom = std::make_shared<Box>(100, 100);
        auto popup = std::make_shared<Box>(100, 100);
        popup->setPosition(50, 0);
        popup->setScaleX(c.scaleX);
        popup->setScaleY(c.scaleY);
        stage->addChild(bottom);
        stage->addChild(popup);
        EXPECT_EQ(stage->hitTest({75, 10}), bottom.get()) << c.scaleX << " x " << c.scaleY;
        EXPECT_EQ(stage->hitTest({150, 50}), stage.get()) << c.scaleX << " x " << c.scaleY;
    }
}

TEST(Container, ChildrenByIndexNameAndOrder) {
    auto c = std::make_shared<Sprite>();
    auto a = std::make_shared<Box>(1, 1), b = std::make_shared<Box>(1, 1), d = std::make_shared<Box>(1, 1);
    a->setName("a");
    b->setName("b");
    d->setName("d");
    c->addChild(a);
    c->addChild(b);
    c->addChildAt(d, 0);
    EXPECT_EQ(c->getChildAt(0), d);
    // A negative index counts from the end; the order is now d, a, b, so -1 gives b.
    EXPECT_EQ(c->getChildAt(-1), b);
    EXPECT_EQ(c->getChildByName("a"), a);
    c->addChild(d);  // re-adding moves it to the top
    EXPECT_EQ(c->getChildIndex(d.get()), 2);
    EXPECT_EQ(c->numChildren(), 3);
    // The comparison puts greater names first, which gives d, b, a.
    c->sortChildren([](const DisplayObject& l, const DisplayObject& r) { return l.name() > r.name(); });
    EXPECT_EQ(c->getChildAt(0), d);
    EXPECT_EQ(c->getChildAt(2), a);
    // Index 9 lies beyond the three children and is refused, not clamped to the end.
    EXPECT_THROW(c->addChildAt(std::make_shared<Box>(1, 1), 9), std::out_of_range);
    // A container cannot become its own child, as that would make the tree a cycle.
    EXPECT_THROW(a->removeFromParent(); c->addChild(c), std::invalid_argument);
}

TEST(Container, AddingToAnotherParentLeavesTheFirstAndEventsFollowTheStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto onStage = std::make_shared<Sprite>();
    auto offStage = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    auto grandchild = std::make_shared<Box>(1, 1);
    child->addChild(grandchild);
    stage->addChild(onStage);
    int added = 0, removed = 0;
    grandchild->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++added; });
    grandchild->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++removed; });
    offStage->addChild(child);
    // The new parent is not on a stage itself, so nothing is announced yet.
    EXPECT_EQ(added, 0);
    onStage->addChild(child);
    EXPECT_EQ(offStage->numChildren(), 0);
    EXPECT_EQ(child->parent(), onStage.get());
    // The listener is on the grandchild, so the event must travel down the whole moved subtree,
    // and fire once for the move.
    EXPECT_EQ(added, 1);
    offStage->addChild(child);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(grandchild->stage(), nullptr);
}

TEST(Container, DisposeDisposesTheSubtreeAndFreesIt) {
    auto c = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    std::weak_ptr<Box> leaf;
    {
        auto b = std::make_shared<Box>(1, 1);
        // The inner scope ends the local ownership, leaving the tree as the box's sole owner, so
        // the weak pointer can show when the tree lets go.
        leaf = b;
        child->addChild(b);
    }
    c->addChild(child);
    // The range 0 to -1 covers all the children, and the flag asks for them to be disposed too.
    // The local pointer keeps the child alive so that its state can be read afterwards.
    c->removeChildren(0, -1, true);
    EXPECT_TRUE(child->isDisposed());
    EXPECT_TRUE(leaf.expired());
    EXPECT_EQ(c->numChildren(), 0);
}

// Broadcasts skip subtrees without listeners, so the count each object keeps of the
// listeners below it must follow every way listeners and children come and go.
bool listensBelow(DisplayObject& o) {
    for (const char* type : {Event::ENTER_FRAME, "ping"})
        if (o.hasEventListener(type)) return true;
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (auto& child : c->children())
            if (listensBelow(*child)) return true;
    return false;
}

// Collects a parent before its children, and the children in their order, which is the order
// expected of a broadcast.
void frameListenersInOrder(DisplayObject& o, std::vector<DisplayObject*>& out) {
    if (o.hasEventListener(Event::ENTER_FRAME)) out.push_back(&o);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) frameListenersInOrder(*child, out);
}

TEST(Container, BroadcastsReachEveryListenerThroughAnyChangeOfListenersAndChildren) {
    // A fixed seed makes each run repeat the same steps, so the step number in a failure message
    // is enough to find it again.
    std::mt19937 rng(7);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    auto stage = std::make_shared<Stage>(100, 100);
    std::vector<std::shared_ptr<DisplayObject>> pool;
    std::vector<ListenerHandle> handles;
    std::vector<DisplayObject*> received;
    auto fresh = [&]() -> std::shared_ptr<DisplayObject> {
        if (rng() % 3 == 0) return std::make_shared<Box>(1, 1);
        return std::make_shared<Sprite>();
    };
    for (int i = 0; i < 12; ++i) pool.push_back(fresh());
    for (int step = 0; step < 4000; ++step) {
        auto& o = pool[pick(pool.size())];
        const char* type = rng() % 2 ? Event::ENTER_FRAME : "ping";
        switch (pick(9)) {
        case 0:
        case 1: {
            // A raw pointer is captured because a shared one would make the object own itself
            // through its listener, and it would never be destroyed.
            DisplayObject* self = o.get();
            handles.push_back(o->addEventListener(type, [&received, self](Event& e) {
                if (e.type() == Event::ENTER_FRAME) received.push_back(self);
            }));
            break;
        }
        case 2:
            // Handles stay in the list after use, so this may reach one already removed or one
            // whose object is gone, and must then do no harm.
            if (!handles.empty()) handles[pick(handles.size())].remove();
            break;
        case 3: o->removeEventListeners(rng() % 2 ? type : ""); break;
        case 4:
        case 5: {
            auto& target = pool[pick(pool.size())];
            DisplayObjectContainer* parent = rng() % 4 == 0 ? stage.get() : dynamic_cast<DisplayObjectContainer*>(target.get());
            // The cast gives null when the target is a plain box, which cannot hold children.
            if (!parent) break;
            // The object may have been picked as its own parent. The refusal is expected, and the
            // checks after the switch show that it left the counts right.
            try {
                parent->addChild(o);
            } catch (const std::invalid_argument&) {
            }
            break;
        }
        // About one removal in eight also disposes the object, which stays in the pool and can be
        // added again.
        case 6: o->removeFromParent(rng() % 8 == 0); break;
        case 7: {
            auto& other = pool[pick(pool.size())];
            DisplayObject* listened = other.get();
            handles.push_back(o->listenTo(*other, type, [&received, listened](Event& e) {
                // The listener is made through one object but sits on another, so the one listened
                // to is recorded as the receiver.
                if (e.type() == Event::ENTER_FRAME) received.push_back(listened);
            }));
            break;
        }
        case 8:
            // An object with a parent is left alone, because its parent would keep it alive after
            // the pool let go.
            if (!o->parent()) o = fresh();  // the old one is destroyed with its listeners
            break;
        }
        ASSERT_EQ(stage->hasListenersInTree(), listensBelow(*stage)) << "step " << step;
        // Objects off the stage are checked as well, since a wrong count there would be carried
        // along when they are added later.
        for (auto& each : pool) ASSERT_EQ(each->hasListenersInTree(), listensBelow(*each)) << "step " << step;
        if (step % 50 == 0) {
            std::vector<DisplayObject*> expected;
            frameListenersInOrder(*stage, expected);
            received.clear();
            EnterFrameEvent frame(0.1);
            stage->broadcastEvent(frame);
            // Only neighbouring repeats are merged, so an object reached a second time later in
            // the broadcast would still fail the comparison.
            received.erase(std::unique(received.begin(), received.end()), received.end());  // one object, several listeners
            std::vector<DisplayObject*> live;
            for (auto* r : expected)
                if (!r->isDisposed()) live.push_back(r);
            ASSERT_EQ(received, live) << "step " << step;
        }
    }
}

}  // namespace
