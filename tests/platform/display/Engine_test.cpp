/*
 * Checks the engine's frame cycle: start-up order, stopping and restarting, mapping of native
 * touches to stage units, and the choice to skip drawing when nothing visible changed. Some tests
 * drive an engine directly through start and nextFrame, with frame times chosen by hand. Those
 * that need pixels or the drawing state step a headless harness instead. Callbacks record what
 * happened, for comparison after the frames have run.
 */
#include <gtest/gtest.h>

#include "platform/display/Sprite.h"

#include <functional>
#include <string>
#include <vector>

#include "Box.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchProcessor.h"
#include "platform/display/Tween.h"
#include "platform/display/ViewModeEvent.h"
#include "support/HeadlessHarness.h"

using namespace platform;
using platform::test::Box;

namespace {

TEST(Engine, CreatesContextThenRootOnTheFirstFrameAfterStart) {
    std::vector<std::string> order;
    std::shared_ptr<DisplayObject> made;
    Engine engine(
        [&] {
            order.push_back("root");
            made = std::make_shared<Box>(10, 10);
            // Registered inside the factory so that the listener is already there when the event
            // follows the root's creation in the same frame.
            made->addEventListener(ViewModeEvent::VIEWMODE_CHANGE, [&](Event&) { order.push_back("viewMode"); });
            return made;
        },
        nullptr, Rectangle{0, 0, 800, 600}, "OpenGL (Software Hw_disabled)");
    engine.addEventListener(Engine::CONTEXT_CREATED,
                            [&](Event& e) { order.push_back("context:" + *e.dataAs<std::string>()); });
    engine.nextFrame(0.1);  // not started: nothing happens
    EXPECT_TRUE(order.empty());
    engine.start();
    engine.nextFrame(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"context:OpenGL (Software Hw_disabled)", "root", "viewMode"}));
    EXPECT_EQ(engine.root(), made);
    EXPECT_EQ(engine.stage().getChildAt(0), made);
}

TEST(Engine, StoppedEngineAdvancesNoClock) {
    Engine engine(nullptr, nullptr, Rectangle{0, 0, 100, 100});
    int calls = 0;
    engine.juggler().delayCall([&] { ++calls; }, 0.5);
    engine.start();
    engine.nextFrame(0.3);
    engine.stop();
    engine.nextFrame(0.3);
    // The call is due at 0.5: 0.3 has counted so far, and the 0.3 passed while stopped must not.
    // The next frame brings the total to 0.6 and fires it.
    EXPECT_EQ(calls, 0);
    engine.start();
    engine.nextFrame(0.3);
    EXPECT_EQ(calls, 1);
}

TEST(Engine, NativeTouchesMapThroughTheViewportToStageUnits) {
    Engine engine(nullptr, nullptr, Rectangle{0, 0, 2048, 1152});
    engine.stage().setStageWidth(1024);
    engine.stage().setStageHeight(576);
    auto box = std::make_shared<Box>(100, 100);
    box->setPosition(500, 200);
    engine.stage().addChild(box);
    Point at;
    box->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (auto* t = static_cast<TouchEvent&>(e).getTouch(box.get())) at = {t->globalX, t->globalY};
    });
    engine.start();
    engine.handleTouch(0, TouchPhase::Began, 1100, 500);
    engine.nextFrame(0.016);
    // The viewport is twice the stage size on both axes, so (1100, 500) becomes (550, 250), which
    // falls inside the box at 500..600 by 200..300.
    EXPECT_DOUBLE_EQ(at.x, 550);
    EXPECT_DOUBLE_EQ(at.y, 250);
}

TEST(Engine, HarnessDrawsTheStageColourEachFrame) {
    platform::test::HeadlessHarness h(64, 32);
    h.stage().setColor(0x336699);
    h.step();
    // The pixel is read as red, green, blue and then alpha, so the stage colour moves up one byte
    // and ff fills the lowest.
    EXPECT_EQ(h.pixel(5, 5), 0x336699ffu);
}

TEST(Engine, FramesDrawOnlyWhenSomethingThatCouldBeDrawnChanged) {
    platform::test::HeadlessHarness h(64, 32);
    auto box = std::make_shared<Box>(8, 8);
    h.stage().addChild(box);
    h.step();
    EXPECT_TRUE(h.engine().drewLastFrame());
    int enterFrames = 0;
    // Adding a listener changes nothing visible, so it must not cause drawing in the frames that
    // follow.
    auto listener = box->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++enterFrames; });
    h.step(3);
    EXPECT_FALSE(h.engine().drewLastFrame());
    EXPECT_EQ(enterFrames, 3);   // logic still runs every frame

    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    };
    // Boxes draw nothing themselves, yet moving or adding one counts as a change: what matters is
    // that something could look different, not that it does.
    auto other = std::make_shared<Box>(4, 4);
    auto flat = std::make_shared<platform::Sprite>();
    flat->addChild(std::make_shared<Box>(4, 4));
    h.stage().addChild(flat);
    flat->flatten();
    // The cases run in order on the same objects and build on each other: the second move is idle
    // only because the first left x at 3, and the removal needs the earlier addition.
    const Case cases[] = {
        {"moved", [&] { box->setX(3); }, true},
        {"moved to where it is", [&] { box->setX(3); }, false},
        {"faded", [&] { box->setAlpha(0.5); }, true},
        {"added", [&] { h.stage().addChild(other); }, true},
        {"removed", [&] { other->removeFromParent(); }, true},
        {"touchability only", [&] { box->setTouchable(false); }, false},
        {"a tween running", [&] { h.juggler().tween(box, 1.0)->animate(Tween::Property::Y, 10); }, true},
        {"asked to redraw", [&] { h.engine().redraw(); }, true},
        {"unflattened", [&] { flat->unflatten(); }, true},  // its children may have changed meanwhile
        {"the display context restored", [&] { h.engine().restoreContext(); }, true},
    };
    for (const auto& c : cases) {
        // Without this wait a change from an earlier case, above all the running tween, could
        // cause the drawing that is credited to the next one.
        h.step(120);   // everything earlier has come to rest
        c.change();
        // A single step is taken because the flag describes just the last frame, and a second one
        // could already be quiet.
        h.step();
        EXPECT_EQ(h.engine().drewLastFrame(), c.draws) << c.what;
    }
}

}  // namespace
