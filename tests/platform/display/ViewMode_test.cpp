/*
 * Checks when display objects are told the stage's view mode: once on joining the stage, with the
 * mode in force, and again when the mode really changes while they are on it. Recorder writes each
 * delivery as "name:mode" into one log, so a single comparison covers count, order and mode. It
 * matters whether listen() comes before or after addChild(): a listener attached after joining has
 * missed the joining event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

using namespace platform;

namespace {

// Records which object received which mode, in delivery order.
struct Recorder {
    std::vector<std::string> log;
    void listen(DisplayObject& o, const std::string& name) {
        // Captures this, so the recorder has to outlive any dispatch to the object. The name is
        // copied and may be a temporary.
        o.addEventListener(ViewModeEvent::VIEWMODE_CHANGE, [this, name](Event& e) {
            log.push_back(name + ":" + static_cast<ViewModeEvent&>(e).viewMode);
        });
    }
};

struct ViewModeTest : ::testing::Test {
    // Wider than high, so tests start in landscape and setting portrait is a real change.
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(1024, 768);
    Recorder rec;
};

TEST_F(ViewModeTest, StageStartsWithTheModeOfItsShape) {
    EXPECT_EQ(stage->viewMode(), ViewMode::LANDSCAPE);
    EXPECT_EQ(Stage(768, 1024).viewMode(), ViewMode::PORTRAIT);
    // Equal sides count as landscape.
    EXPECT_EQ(Stage(800, 800).viewMode(), ViewMode::LANDSCAPE);
}

TEST_F(ViewModeTest, ObjectBuiltButNotAddedReceivesNothing) {
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    rec.listen(*parent, "parent");
    rec.listen(*child, "child");
    // Neither object is on a stage, so there is no mode to tell them.
    parent->addChild(child);
    EXPECT_TRUE(rec.log.empty());
}

TEST_F(ViewModeTest, JoiningTheStageDeliversOnceEachParentsFirst) {
    auto layer = std::make_shared<Sprite>();
    stage->addChild(layer);
    auto popup = std::make_shared<Sprite>();
    auto panel = std::make_shared<Sprite>();
    auto row = std::make_shared<Sprite>();
    // Has no listener but stands between popup and panel, so delivery must pass through it to
    // reach those below.
    auto silent = std::make_shared<Sprite>();
    popup->addChild(silent);
    silent->addChild(panel);
    panel->addChild(row);
    // Attached before its ancestors' listeners on purpose: row is still expected last, as the
    // order follows the tree.
    rec.listen(*row, "row");
    rec.listen(*popup, "popup");
    rec.listen(*panel, "panel");
    layer->addChild(popup);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"popup:landscape", "panel:landscape", "row:landscape"}));
}

TEST_F(ViewModeTest, HandlerCanUseItsStageAndParentOnJoining) {
    auto popup = std::make_shared<Sprite>();
    bool sawStage = false;
    // The links to stage and parent must be in place before the event goes out, or a handler could
    // not lay itself out by them.
    popup->addEventListener(ViewModeEvent::VIEWMODE_CHANGE,
                            [&](Event&) { sawStage = popup->stage() == stage.get() && popup->parent() == stage.get(); });
    stage->addChild(popup);
    EXPECT_TRUE(sawStage);
}

TEST_F(ViewModeTest, ChangingTheModeReachesEveryListenerOnStageOnceContainerFirst) {
    auto container = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    auto offStage = std::make_shared<Sprite>();
    container->addChild(child);
    stage->addChild(container);
    // Attached after joining, so the log holds portrait entries only.
    rec.listen(*container, "container");
    rec.listen(*child, "child");
    rec.listen(*offStage, "off");
    stage->setViewMode(ViewMode::PORTRAIT);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"container:portrait", "child:portrait"}));
    EXPECT_EQ(stage->viewMode(), ViewMode::PORTRAIT);
}

TEST_F(ViewModeTest, SettingTheSameModeDeliversNothing) {
    auto popup = std::make_shared<Sprite>();
    rec.listen(*popup, "popup");
    stage->addChild(popup);
    stage->setViewMode(ViewMode::LANDSCAPE);
    stage->setViewMode(ViewMode::PORTRAIT);
    // Repeats the mode already in force and must add no third entry.
    stage->setViewMode(ViewMode::PORTRAIT);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"popup:landscape", "popup:portrait"}));
}

TEST_F(ViewModeTest, ObjectRemovedAndAddedAgainReceivesAgainWithTheModeInForce) {
    auto popup = std::make_shared<Sprite>();
    rec.listen(*popup, "popup");
    stage->addChild(popup);
    popup->removeFromParent();
    // popup is off the stage here and misses the change; it learns of portrait only when it joins
    // again.
    stage->setViewMode(ViewMode::PORTRAIT);
    stage->addChild(popup);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"popup:landscape", "popup:portrait"}));
}

TEST_F(ViewModeTest, ChildAddedByAHandlerDuringDeliveryGetsExactlyOneEvent) {
    auto popup = std::make_shared<Sprite>();
    auto late = std::make_shared<Sprite>();
    rec.listen(*late, "late");
    popup->addEventListener(ViewModeEvent::VIEWMODE_CHANGE, [&](Event&) {
        // The handler runs again at the later change to portrait; the check keeps it from adding
        // the child a second time.
        if (!late->parent()) popup->addChild(late);
    });
    popup->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) {});
    stage->addChild(popup);
    // late joins while popup's delivery is still under way, so both its own joining and popup's
    // could reach it. Only one may.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"late:landscape"}));
    stage->setViewMode(ViewMode::PORTRAIT);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"late:landscape", "late:portrait"}));
}

TEST_F(ViewModeTest, ChildAddedByAnAddedToStageListenerIsNotDeliveredTwice) {
    auto popup = std::make_shared<Sprite>();
    auto late = std::make_shared<Sprite>();
    rec.listen(*late, "late");
    // Adds the child while popup is itself still joining, so the new child must not be counted in
    // both joinings.
    popup->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { popup->addChild(late); });
    stage->addChild(popup);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"late:landscape"}));
}

TEST_F(ViewModeTest, ObjectRemovedByAnEarlierHandlerIsSkipped) {
    auto first = std::make_shared<Sprite>();
    auto second = std::make_shared<Sprite>();
    stage->addChild(first);
    stage->addChild(second);
    // first was added before second, so this runs before second's turn comes. By then second is
    // off the stage and must be passed over.
    first->addEventListener(ViewModeEvent::VIEWMODE_CHANGE, [&](Event&) { second->removeFromParent(); });
    rec.listen(*second, "second");
    stage->setViewMode(ViewMode::PORTRAIT);
    EXPECT_TRUE(rec.log.empty());
}

TEST(DisplayConveniences, SetScaleAndSetPositionSetBothValuesUnchanged) {
    Sprite s;
    // Fractions would show up any rounding on the way in.
    s.setScale(0.5);
    EXPECT_DOUBLE_EQ(s.scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(s.scaleY(), 0.5);
    s.setPosition(10.5, 20);
    EXPECT_DOUBLE_EQ(s.x(), 10.5);
    EXPECT_DOUBLE_EQ(s.y(), 20);
}

}  // namespace
