/*
 * Plays finger gestures on a built map page and checks where the page ends up. Touches go in
 * through the harness and change the viewport's target, and the page eases towards that target
 * over later frames; so tests read the target right after a gesture but the page's own position
 * and scale only after settle. While the page moves it is flattened, and that flag tells settle
 * when it has stopped. Other tests cover the clamp at the page's edges, loading and disposing a
 * page, and the map's clock.
 */
#include "MapFixture.h"

#include "platform/display/Juggler.h"

namespace maptest {
namespace {

using platform::TouchPhase;
using tozzle::MapManager;

// Builds on the map fixture with a page that is already at rest, so a gesture is the only thing
// that moves it.
class MapManagerTest : public MapTest {
protected:
    // Thirty records of three keys open levels 1 to 30, and the scroll to level 13 leaves room to
    // drag in the tests below. The second of frames lets the start-up fades end.
    std::shared_ptr<tozzle::MapPage> standingMap(int w = 1024, int h = 768, int level = 13) {
        makeStage(w, h);
        makeProfile(std::vector<double>(30, 3));
        auto page = buildMap(level);
        seconds(1);
        return page;
    }
    // Frames until the page stands still (at most 10 s of them).
    void settle() {
        // The first frame always runs, because a page that has been given a new target is
        // flattened only once a frame has seen it. The cap of 600 frames keeps a page that never
        // rests from hanging the test.
        for (int i = 0; i < 600 && (MapManager::page()->isFlattened() || i == 0); ++i) frames(1);
    }
    // A point of the stage away from buttons, groups and locks.
    static constexpr double FREE_X = 600, FREE_Y = 330;
};

TEST_F(MapManagerTest, AOneFingerDragMovesThePageAndEasesToTheFinger) {
    auto page = standingMap();
    const double x0 = page->x(), y0 = page->y();
    harness->touch(0, TouchPhase::Began, FREE_X, FREE_Y);
    frames(1);
    EXPECT_FALSE(page->highlight()->visible());
    // The finger goes 80 left and 40 up, and the page must end exactly that far from its start: at
    // scale 1 the drag is one to one.
    harness->touch(0, TouchPhase::Moved, FREE_X - 80, FREE_Y - 40);
    frames(1);
    EXPECT_TRUE(page->isFlattened());   // drawn from one batch while it moves
    harness->touch(0, TouchPhase::Ended, FREE_X - 80, FREE_Y - 40);
    frames(1);
    EXPECT_TRUE(page->highlight()->visible());
    settle();
    EXPECT_FALSE(page->isFlattened());
    EXPECT_DOUBLE_EQ(page->x(), x0 - 80);
    EXPECT_DOUBLE_EQ(page->y(), y0 - 40);
}

TEST_F(MapManagerTest, DraggingFarPastAnEdgeStopsWithThePageEdgeOnTheStageEdge) {
    auto page = standingMap();
    harness->touch(0, TouchPhase::Began, 100, 100);
    frames(1);
    // The finger asks for 900 right and 600 down, far more than the page has left on that side.
    // The page's top left corner stops at the stage's, at (0, 0).
    harness->touch(0, TouchPhase::Moved, 1000, 700);
    frames(1);
    harness->touch(0, TouchPhase::Ended, 1000, 700);
    settle();
    const auto f = page->frame();
    EXPECT_DOUBLE_EQ(f.left(), 0);
    EXPECT_DOUBLE_EQ(f.top(), 0);
}

TEST_F(MapManagerTest, ADoubleTapZoomsInAboutThePointAndAThirdTapDoesNot) {
    auto page = standingMap();
    EXPECT_DOUBLE_EQ(page->scaleX(), 1);
    // Both taps must land on the page image: a tap on a button would open a level instead of
    // zooming.
    const auto free = freePoint();
    // Remembers which page point lies under the finger. After the zoom the same page point must
    // still be there, within 2 units.
    const platform::Point onPage = page->globalToLocal(free);
    tapAt(free.x, free.y);
    tapAt(free.x, free.y);
    EXPECT_DOUBLE_EQ(map->viewport().targetScale, 1.3);
    tapAt(free.x, free.y);   // third tap: the first of a new pair
    EXPECT_DOUBLE_EQ(map->viewport().targetScale, 1.3);
    settle();
    EXPECT_NEAR(page->scaleX(), 1.3, 0.002);
    const auto back = page->localToGlobal(onPage);
    EXPECT_NEAR(back.x, free.x, 2);
    EXPECT_NEAR(back.y, free.y, 2);
}

TEST_F(MapManagerTest, APinchZoomsWithSoftLimitsAndSettlesAfterRelease) {
    auto page = standingMap();
    // The fingers begin 100 apart, and the move to 120 starts the pinch without being counted as
    // zoom: the scale is measured from 120 on.
    harness->touch(1, TouchPhase::Began, 400, 300);
    harness->touch(2, TouchPhase::Began, 500, 300);
    frames(1);
    harness->touch(2, TouchPhase::Moved, 520, 300);   // 20 apart from the last event: starts
    frames(1);
    ASSERT_TRUE(map->viewport().pinching);
    EXPECT_FALSE(page->highlight()->visible());
    // Fingers 120 + 896 x 0.6 apart ask for a raw 1.6: the page aims at 1.5 meanwhile.
    harness->touch(2, TouchPhase::Moved, 400 + 120 + 896 * 0.6, 300);
    frames(1);
    EXPECT_NEAR(map->viewport().targetScale, 1.5, 1e-9);
    // The finger's x of 1057.6 lies past the 1024 wide stage and still counts. While the fingers
    // are held the page may pass the limit of 1.3.
    seconds(1);
    EXPECT_GT(page->scaleX(), 1.4);
    harness->touch(2, TouchPhase::Ended, 400 + 120 + 896 * 0.6, 300);
    frames(1);
    // One finger up is enough to end the pinch, though the other is still down.
    EXPECT_FALSE(map->viewport().pinching);
    EXPECT_TRUE(page->highlight()->visible());
    harness->touch(1, TouchPhase::Ended, 400, 300);
    settle();
    // With the fingers gone the scale falls back from above 1.4 to the limit of 1.3.
    EXPECT_NEAR(page->scaleX(), 1.3, 0.002);
}

TEST_F(MapManagerTest, AReleaseOnAnOpenButtonIsNoFirstTap) {
    // Level 22 is within the thirty open ones, and scrolling to it puts its button on the stage
    // where it can be tapped.
    auto page = standingMap(1024, 768, 22);
    int touched = 0;
    auto handle = map->addEventListener(MapManager::TOUCH_ON_LEVEL, [&](platform::Event& e) { touched = *e.dataAs<int>(); });
    const auto button = page->localToGlobal({page->button(22)->x(), page->button(22)->y()});
    tapAt(button.x, button.y);
    EXPECT_EQ(touched, 22);
    EXPECT_FALSE(page->highlight()->visible());   // the map saw the press, not the release
    // The scene flow opened the level's entry popup over the map.
    EXPECT_EQ(tozzle::PopupsManager::openPopupCount(), 1);
    tozzle::PopupsManager::killPopup();
    seconds(1);  // the stage takes touches again once the popup's fade-in time is over
    EXPECT_TRUE(harness->stage().touchable());
    tapAt(button.x, button.y + 8);          // on the button again, 8 units away
    tozzle::PopupsManager::killPopup();
    seconds(1);
    const auto free = freePoint();
    tapAt(free.x, free.y);           // a first tap on free ground
    // The scale stays at 1, where a completed double tap would have set the target to 1.3.
    EXPECT_DOUBLE_EQ(map->viewport().targetScale, 1);
    EXPECT_TRUE(page->highlight()->visible());
}

TEST_F(MapManagerTest, LoadingAgainWhileAPageIsHeldChangesNothing) {
    auto page = standingMap();
    const auto idle = [] { return platform::HttpLoader::shared().activeCount() == 0; };
    // The page's requests must be finished before they are counted, or a late one would look like
    // a second load.
    ASSERT_TRUE(env.pumpUntil(idle));
    const auto asked = env.server.requests("GET", "highscores");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().http.queryParam("startLevel"), "1");
    EXPECT_EQ(asked.back().http.queryParam("endLevel"), "60");
    // With a page held the call returns early: the same page object stands and no new highscore
    // request goes out. To rebuild the map, the page has to be disposed first.
    map->loadMapPage(0, 0);
    EXPECT_EQ(MapManager::page(), page);
    EXPECT_TRUE(env.pumpUntil(idle));
    EXPECT_EQ(env.server.requests("GET", "highscores").size(), asked.size());
    map->disposeCurrentPage();
    EXPECT_EQ(MapManager::page(), nullptr);
    // The test's own pointer keeps the page object alive after the manager let go of it, so its
    // state can still be read.
    EXPECT_TRUE(page->isDisposed());
    tapAt(FREE_X, FREE_Y);   // no page: touches and frames are ignored
    frames(3);
    // The map is reached through getInstance; constructing a second one directly is refused.
    EXPECT_THROW(MapManager(), std::logic_error);
}

TEST_F(MapManagerTest, TheMapClockHangsOnTheEnginesClock) {
    makeStage();
    int calls = 0;
    // Only engine frames are run here, so the call can come due only if those frames advance the
    // map's juggler too.
    MapManager::juggler()->delayCall([&] { ++calls; }, 0.5);
    seconds(0.6);
    EXPECT_EQ(calls, 1);
}

TEST_F(MapManagerTest, ScrollingToALevelNearACornerCentresAsFarAsTheClampAllows) {
    struct Case {
        int w, h, level;
    } cases[] = {{1024, 768, 1}, {1024, 768, 30}, {768, 1024, 60}, {768, 1024, 45}};
    for (const auto& c : cases) {
        makeStage(c.w, c.h);
        // One record is enough: buttons of closed levels have positions too, so the map can scroll
        // to level 60.
        makeProfile({0});
        auto page = buildMap(c.level);
        const auto f = page->frame();
        const auto at = page->localToGlobal({page->button(c.level)->x(), page->button(c.level)->y()});
        // The page must cover the whole stage in each case. Level 1 stands at (349, 284) on the
        // page, so centring it on 1024 x 768 would put the page's corner at (163, 100) and bare
        // the stage; the clamp holds it at (0, 0).
        EXPECT_LE(f.left(), 0);
        EXPECT_LE(f.top(), 0);
        EXPECT_GE(f.left() + f.width, c.w);
        EXPECT_GE(f.top() + f.height, c.h);
        // Centred, unless an edge of the page stops it.
        if (f.left() < 0 && f.left() + f.width > c.w) {
            EXPECT_NEAR(at.x, c.w / 2.0, 1) << c.level;
        }
        // Each axis is judged alone, since a page may be stopped by an edge in one direction and
        // still be centred in the other.
        if (f.top() < 0 && f.top() + f.height > c.h) {
            EXPECT_NEAR(at.y, c.h / 2.0, 1) << c.level;
        }
    }
}

TEST_F(MapManagerTest, ATurnOfTheDeviceKeepsThePageCoveringTheStage) {
    // Level 60 lies low on the page, so the page's bottom edge is what a taller stage would
    // uncover.
    auto page = standingMap(1024, 768, 60);
    harness->stage().setStageWidth(768);
    harness->stage().setStageHeight(1024);
    // Both sizes are already the new ones when the mode changes.
    harness->stage().setViewMode(platform::ViewMode::PORTRAIT);
    settle();
    const auto f = page->frame();
    EXPECT_GE(f.height, 1024);
    EXPECT_GE(f.top() + f.height, 1024);
    EXPECT_LE(f.left(), 0);
}

}  // namespace
}  // namespace maptest
