/*
 * Builds the map page from a configuration and a profile and checks what it puts on show: buttons,
 * numbers, avatar groups, locks and the walk to the next level. The page reads the current profile
 * while it is built, so each test sets records, friends and gifts first and calls buildMap after.
 * Later changes reach the page through a friends refresh, updateBridge or a rebuild. Avatar groups
 * are filled by a short fade, hence the fractions of a second before their icons are read. The
 * last tests follow the stage's touchable flag, which is off while an icon walks.
 */
#include "MapFixture.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/PopUnlockLocation.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Services/Locale.h"
#include "game/Services/ProductService.h"
#include "platform/runtime/AppDirectory.h"

#include <filesystem>

namespace maptest {
namespace {

using tozzle::MapManager;
using tozzle::MapPage;

// Adds nothing to the fixture; each test makes its own stage because the profile and the
// configuration differ.
class MapPageTest : public MapTest {};

TEST_F(MapPageTest, TheShippedConfigurationHoldsTheGivenLocksAndRows) {
    makeStage();
    // A single record for level 1 without keys, the least a page needs here: positions do not
    // depend on progress.
    makeProfile({0});
    auto page = buildMap();
    ASSERT_NE(page, nullptr);
    struct Lock {
        int id;
        double x, y, slot0x, slot0y, slot2x, slot2y;
    } locks[] = {{0, 951, 377, 980, 355, 1025, 398},
                 {1, 1265, 715, 1294, 691, 1339, 734},
                 {2, 1050, 1085, 1080, 1064, 1125, 1107},
                 {3, 370, 1083, 398, 1061, 443, 1105}};
    // Slots are children of their lock, so their positions are relative to it. Lock 0 stands at x
    // 951 and its first slot at 29 within it, which gives the 980 in the table.
    for (const auto& l : locks) {
        auto lock = page->lock(l.id);
        ASSERT_NE(lock, nullptr) << l.id;
        EXPECT_EQ(lock->x(), l.x);
        EXPECT_EQ(lock->y(), l.y);
        EXPECT_EQ(lock->x() + lock->slots()[0]->x(), l.slot0x);
        EXPECT_EQ(lock->y() + lock->slots()[0]->y(), l.slot0y);
        EXPECT_EQ(lock->x() + lock->slots()[2]->x(), l.slot2x);
        EXPECT_EQ(lock->y() + lock->slots()[2]->y(), l.slot2y);
    }
    struct Row {
        int lv;
        double x, y, px, py;
        const char* expand;
    } rows[] = {{1, 349, 284, 281, 243, "right"},   {2, 451, 376, 477, 325, "left"},  {3, 345, 460, 370, 408, "down"},
                {4, 260, 560, 285, 508, "up"},      {15, 905, 478, 938, 492, "right"}, {16, 1101, 389, 1128, 339, "right"},
                {30, 1337, 636, 1280, 584, "right"}, {31, 1256, 863, 1199, 810, "right"}, {45, 1206, 1101, 1220, 1133, "right"},
                {46, 976, 1202, 1000, 1150, "right"}, {60, 478, 1034, 424, 982, "right"}};
    // Each row gives the button's place, then the place of its avatar group and the way that group
    // fans out. The group's position is on the page, not relative to the button.
    for (const auto& r : rows) {
        auto b = page->button(r.lv);
        ASSERT_NE(b, nullptr) << r.lv;
        EXPECT_EQ(b->x(), r.x) << r.lv;
        EXPECT_EQ(b->y(), r.y) << r.lv;
        EXPECT_EQ(b->avControl()->x(), r.px) << r.lv;
        EXPECT_EQ(b->avControl()->y(), r.py) << r.lv;
        EXPECT_EQ(b->avControl()->expand(), r.expand) << r.lv;
    }
    for (int lv = 1; lv <= 60; ++lv) EXPECT_NE(page->button(lv), nullptr) << lv;
    // The page ends at level 60, and asking for a level beyond it gives null, so callers have to
    // check.
    EXPECT_EQ(page->button(61), nullptr);
    // At least the stage over the largest zoom on both axes, for both shapes of the stage.
    EXPECT_GE(page->frame().imageWidth, 1024 / 1.3);
    // 1024 / 1.3 is about 787.7. Either side of the stage can be the 1024 one, depending on how
    // the device is held, so the image needs that much both ways.
    EXPECT_GE(page->frame().imageHeight, 1024 / 1.3);
}

TEST_F(MapPageTest, ADuplicateLevelIsReportedAndSkippedAndTheMapStillBuilds) {
    makeStage(1024, 768, std::string(TOZZLE_FIXTURES_DIR) + "/map/duplicate_level.xml");
    makeProfile({3, 0});
    auto page = buildMap();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->button(2)->x(), 451);   // the first of the two stands
    // Level 3 follows level 2 in number and is still built, so the duplicate does not end the
    // reading of the configuration.
    EXPECT_EQ(page->button(3)->levelId(), 3);
    // The record reaches the button that was kept.
    EXPECT_EQ(page->button(2)->keys(), 0);
}

TEST_F(MapPageTest, ButtonStatesFollowTheRecordsKeys) {
    // Keys are cut to a whole number and held between 0 and 3: 2.7 shows 2, -3 shows 0 and 5 shows
    // 3. The picture's number is one higher than the keys, because ob_s0 is the closed button.
    struct Case {
        double keys;
        int shown;
        const char* picture;
    } cases[] = {{-3, 0, "map/obelisk/ob_s1"}, {-1, 0, "map/obelisk/ob_s1"}, {0, 0, "map/obelisk/ob_s1"},
                 {1, 1, "map/obelisk/ob_s2"},  {2.7, 2, "map/obelisk/ob_s3"}, {3, 3, "map/obelisk/ob_s4"},
                 {5, 3, "map/obelisk/ob_s4"}};
    makeStage();
    for (const auto& c : cases) {
        pugi::xml_document doc;
        doc.load_string(R"(<ob lv="7" x="10" y="10" px="0" py="0" pexp="right"/>)");
        // A new button for each case, made straight from its XML node without a page. It starts
        // closed and without a number, and only the update with a record opens it.
        tozzle::ObeliskControl button(doc.child("ob"));
        EXPECT_FALSE(button.isOpen());
        EXPECT_EQ(button.pictureName(), "map/obelisk/ob_s0");
        EXPECT_EQ(button.number(), nullptr);
        button.update(tozzle::LevelProgress(7, 0, c.keys));
        EXPECT_EQ(button.keys(), c.shown) << c.keys;
        EXPECT_EQ(button.pictureName(), c.picture) << c.keys;
        EXPECT_TRUE(button.isOpen());
        ASSERT_NE(button.number(), nullptr);
        // The number is the second child, just above the picture, also after the update has
        // changed that picture.
        EXPECT_EQ(button.getChildIndex(button.number().get()), 1);
    }
}

TEST_F(MapPageTest, TheNumberShowsOneTwoOrThreeDigitsAndNothingBeyond) {
    makeStage();
    struct Case {
        int level, digits;
    } cases[] = {{7, 1}, {15, 2}, {100, 3}, {1000, 0}};
    for (const auto& c : cases) {
        pugi::xml_document doc;
        const std::string ob = "<ob lv=\"" + std::to_string(c.level) + R"(" x="0" y="0" px="0" py="0" pexp="up"/>)";
        doc.load_string(ob.c_str());
        tozzle::ObeliskControl button(doc.child("ob"));
        button.update(tozzle::LevelProgress(c.level, 0, 0));
        // One quad per digit. Level 1000 has more digits than are supported and draws none, but
        // the number object itself is still there.
        EXPECT_EQ(button.number()->numQuads(), c.digits) << c.level;
    }
    // Three digits: the middle one 2 full-resolution units above the line, the others 2 below.
    pugi::xml_document doc;
    doc.load_string(R"(<ob lv="100" x="0" y="0" px="0" py="0" pexp="up"/>)");
    tozzle::ObeliskControl button(doc.child("ob"));
    button.update(tozzle::LevelProgress(100, 0, 0));
    // Measured in the number's own space, so no scale of the button or page enters into it.
    const auto bounds = button.number()->getBounds(button.number().get());
    const double digitHeight = tozzle::ResourceManager::am().getTexture("map/num0/1")->height();
    EXPECT_DOUBLE_EQ(bounds.height, digitHeight + 2);   // 1 stage unit each way in SD
}

TEST_F(MapPageTest, AFreshProfileShowsLevelOneOpenWithTheHighlightAndItsAvatar) {
    makeStage();
    makeProfile({});   // the progress opens level 1
    auto page = buildMap();
    auto one = page->button(1);
    EXPECT_EQ(one->keys(), 0);
    // The button of the current level leaves the button layer for the avatar layer. The button
    // layer is flattened, as checked below, and this one stands with the highlight and the avatars
    // instead.
    EXPECT_EQ(one->parent(), page->avatarLayer().get());
    ASSERT_NE(page->highlight(), nullptr);
    // The highlight is at the bottom of the layer and the button directly over it, so the glow
    // never covers the button.
    EXPECT_EQ(page->avatarLayer()->getChildIndex(page->highlight().get()), 0);
    EXPECT_EQ(page->avatarLayer()->getChildIndex(one.get()), 1);
    EXPECT_DOUBLE_EQ(page->highlight()->x(), one->x() - 1);
    EXPECT_DOUBLE_EQ(page->highlight()->y(), one->y() + 1);
    EXPECT_EQ(page->highlight()->numFrames(), 24);
    EXPECT_EQ(one->avControl()->parent(), page->avatarLayer().get());
    ASSERT_EQ(one->avControl()->icons().size(), 0u);   // filled after the group's fade-out
    // The group first fades out, even when it is empty, and is filled only then. A test that reads
    // icons right after buildMap sees none.
    seconds(0.25);
    ASSERT_EQ(one->avControl()->icons().size(), 1u);
    EXPECT_EQ(one->avControl()->icons()[0]->user(), profile);
    for (int lv = 2; lv <= 60; ++lv) EXPECT_FALSE(page->button(lv)->isOpen()) << lv;
    EXPECT_TRUE(page->buttonLayer()->isFlattened());
    // Lock 1 and lock 2 show inactive; lock 0 (open location) and lock 3 (beyond 60) do not.
    EXPECT_EQ(page->lock(0)->parent(), nullptr);
    EXPECT_EQ(page->lock(1)->parent(), page->avatarLayer().get());
    EXPECT_FALSE(page->lock(1)->touchable());
    EXPECT_EQ(page->lock(2)->parent(), page->avatarLayer().get());
    EXPECT_EQ(page->lock(3)->parent(), nullptr);
}

TEST_F(MapPageTest, FriendsAreGroupedByLevelAndAGroupKeepsItsAvatars) {
    makeStage();
    makeProfile({3, 2, 0});
    // A reference to the profile's own list, so the assignments further down change what the page
    // reads on its next refresh.
    auto& friends = profile->inGameFriends()->data;
    // Friends on levels 2 and 3, and one on level 75, which this page has no button for; that one
    // must be passed over without stopping the build.
    friends = {makeFriend("ann", 2), makeFriend("bob", 3), makeFriend("cid", 2), makeFriend("far", 75)};
    auto page = buildMap(3);
    seconds(0.5);
    auto users = [&](int lv) {
        std::vector<std::string> ids;
        for (const auto& icon : page->button(lv)->avControl()->icons()) ids.push_back(icon->user()->uuid());
        return ids;
    };
    EXPECT_EQ(users(2), (std::vector<std::string>{"ann", "cid"}));
    EXPECT_EQ(users(3), (std::vector<std::string>{"me", "bob"}));   // the player first
    EXPECT_TRUE(users(1).empty());
    // A group without users is not only empty but off the layer.
    EXPECT_EQ(page->button(1)->avControl()->parent(), nullptr);

    // A later update leaves a group on show as it is; a level whose friends left loses its group.
    friends = {makeFriend("ann", 2), makeFriend("dan", 2)};
    // Now bob has gone and dan has joined level 2. Neither shows: groups 2 and 3 still have
    // someone to hold, so they keep the avatars they were filled with.
    profile->inGameFriends()->refreshAllFriends();
    seconds(0.5);
    EXPECT_EQ(users(2), (std::vector<std::string>{"ann", "cid"}));
    EXPECT_EQ(users(3), (std::vector<std::string>{"me", "bob"}));
    friends.clear();
    profile->inGameFriends()->refreshAllFriends();
    // With no friends left on level 2 its group is removed within the refresh itself, before any
    // frame runs. Level 3 would keep its group, since the player stands there.
    EXPECT_EQ(page->button(2)->avControl()->parent(), nullptr);
    EXPECT_TRUE(users(2).empty());
}

TEST_F(MapPageTest, LocksFollowTheOpenLocationsAndTheLastRecord) {
    struct Case {
        int locations;
        int levelsWon;         // records 1..n won with 2 stars, then the next open when allowed
        bool shown[4];
        // At most one lock can be active. Lock k guards location k + 2, so with two locations open
        // lock 0 is gone and lock 1 is the next; it turns active only when the last level before
        // it, level 30, is won.
        int activeLock;        // -1: none
    } cases[] = {
        {2, 0, {false, true, true, false}, -1},
        {2, 29, {false, true, true, false}, -1},
        {2, 30, {false, true, true, false}, 1},     // level 30 won: lock 1 guards location 3
        {3, 30, {false, false, true, false}, -1},   // location 3 open: level 31 is the last
        {3, 45, {false, false, true, false}, 2},
        {4, 60, {false, false, false, false}, -1},
    };
    for (const auto& c : cases) {
        // The whole world is made anew for each row, so no lock or profile of the row before can
        // show through.
        makeStage();
        std::vector<double> keys(c.levelsWon, 2);
        makeProfile(keys, c.locations);
        auto page = buildMap();
        for (int k = 0; k < 4; ++k) {
            auto lock = page->lock(k);
            // A lock that is not shown still exists and can be asked for; it only has no parent.
            EXPECT_EQ(lock->parent() != nullptr, c.shown[k]) << c.locations << "/" << c.levelsWon << " lock " << k;
            // Hidden locks are checked as well, and they must not take touches either.
            EXPECT_EQ(lock->touchable(), k == c.activeLock) << c.locations << "/" << c.levelsWon << " lock " << k;
        }
    }
}

TEST_F(MapPageTest, AnActiveLockShowsTheSendersOfUnlockGifts) {
    makeStage();
    // Thirty wins with two locations open is the state in which lock 1 is active.
    makeProfile(std::vector<double>(30, 3));
    profile->inGameFriends()->data = {makeFriend("ann", 12), makeFriend("bob", 20)};
    // Only the first gift counts: the second is of another kind, and the third comes from someone
    // who is not among the friends. One slot is filled and two go on asking.
    profile->inbox()->gifts = {{"unlock", "bob", 1, "g1"}, {"life", "ann", 1, "g2"}, {"unlock", "stranger", 1, "g3"}};
    auto page = buildMap(30);
    auto lock = page->lock(1);
    ASSERT_TRUE(lock->touchable());
    ASSERT_EQ(lock->slots()[0]->parent(), lock.get());
    ASSERT_NE(lock->slots()[0]->user(), nullptr);
    EXPECT_EQ(lock->slots()[0]->user()->uuid(), "bob");
    EXPECT_EQ(lock->slots()[1]->user(), nullptr);   // not an in-game friend: asks
    EXPECT_EQ(lock->slots()[2]->user(), nullptr);
    // The gift gone: the next lock update empties the slot first.
    profile->inbox()->gifts.clear();
    // Changing the inbox does not touch the slots; updateBridge reads it again, and a slot whose
    // gift is gone has to drop its user.
    page->updateBridge();
    EXPECT_EQ(lock->slots()[0]->user(), nullptr);
}

TEST_F(MapPageTest, ATapOnTheActiveLockOpensTheUnlockPopupForTheNextLocation) {
    makeStage();
    makeProfile(std::vector<double>(30, 3));
    platform::AppDirectory::setPath(std::filesystem::path(TOZZLE_BUNDLE_DIR).parent_path());
    tozzle::ProductService::getInstance().loadLocalProducts("me");  // the embedded catalogue
    tozzle::test::PlayerDataEnvironment::loadTexts();
    for (const char* atlas : {"pop_0", "pop_1", "pop_2"}) tozzle::test::enqueueBundleAtlas(atlas);
    ASSERT_TRUE(tozzle::test::loadQueuedAssets());
    auto page = buildMap(30);
    auto lock = page->lock(1);
    ASSERT_TRUE(lock->touchable());
    // Taken in stage coordinates, as tapAt expects, and the tap goes to the middle of the lock
    // with its slots.
    const auto bounds = lock->getBounds(nullptr);
    tapAt(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    seconds(0.5);
    const auto& popups = tozzle::Main::getInstance()->popupLayer();
    ASSERT_EQ(popups->numChildren(), 1);
    // The cast gives null for any other kind of popup, so it checks the type as well as fetching
    // the data.
    auto pop = std::dynamic_pointer_cast<tozzle::PopUnlockLocation>(popups->getChildAt(0));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->data().locationId, 3);   // lock 1 of the first page guards location 3
    // The products, texts and application path were set by this test, and the fixture's resetWorld
    // does not list them. They are put back here so that the next test does not inherit them.
    tozzle::PopupsManager::killPopup();
    tozzle::ProductService::reset();
    tozzle::Locale::reset();
    platform::AppDirectory::reset();
}

TEST_F(MapPageTest, TheTapRuleOnButtons) {
    // A release up to 24 units from the press still counts as a tap, and 25 is too far. The last
    // case does not move at all but falls on level 2, which is closed.
    struct Case {
        int level;
        double moved;
        bool raises;
    } cases[] = {{1, 0, true}, {1, 24, true}, {1, 25, false}, {2, 0, false}};
    makeStage();
    makeProfile({});
    auto page = buildMap();
    int touched = 0;
    auto handle = map->addEventListener(MapManager::TOUCH_ON_LEVEL, [&](platform::Event& e) { touched = *e.dataAs<int>(); });
    for (const auto& c : cases) {
        // Level ids start at 1, so 0 stands for no event. It is set again for each case so that an
        // earlier tap cannot pass for this one.
        touched = 0;
        const auto at = onStage(*page, page->button(c.level)->x(), page->button(c.level)->y());
        // The phases are sent by hand because tapAt releases where it pressed, and here the two
        // points differ.
        harness->touch(0, platform::TouchPhase::Began, at.x, at.y);
        frames(1);
        harness->touch(0, platform::TouchPhase::Ended, at.x + c.moved, at.y);
        frames(1);
        EXPECT_EQ(touched, c.raises ? c.level : 0) << c.level << " moved " << c.moved;
        // The scene flow opened the level's entry popup over the map; it goes for the next case.
        EXPECT_EQ(tozzle::PopupsManager::openPopupCount(), c.raises ? 1 : 0) << c.level << " moved " << c.moved;
        tozzle::PopupsManager::killPopup();
        // Time for the stage to take touches again after a popup; without it the next case's press
        // could be lost.
        seconds(1);
    }
}

TEST_F(MapPageTest, WalkingAfterAReplayedLevelCallsBackAtOnce) {
    makeStage();
    // Levels 1 and 2 are won and 3 is open, so the player's icon is on level 3 from the start and
    // has nowhere to walk.
    makeProfile({3, 3, 0});
    auto page = buildMap(3);
    bool done = false;
    page->goIconNextLevel([&] { done = true; });   // the icon already stands on level 3
    // No frame has run, so the callback came from within the call, and the stage's touches were
    // not taken for a walk that does not happen.
    EXPECT_TRUE(done);
    EXPECT_TRUE(harness->stage().touchable());
}

TEST_F(MapPageTest, TheWalkAfterAWinTakesTheStagesTouchesUntilItArrives) {
    makeStage();
    makeProfile({3, 0});
    auto page = buildMap(2);
    seconds(0.5);
    // Level 2 is won with 500 points and 2 keys. This opens level 3 but leaves the icon level
    // behind, and that gap is what makes a walk.
    profile->progress()->updateProgress(2, 500, 2);   // level 3 opens; the icon stays on 2
    ASSERT_EQ(profile->progress()->iconLevel(), 2);
    // Without this, buildMap would keep the page it finds, and the page would not be built from
    // the new record.
    map->disposeCurrentPage();   // the flow rebuilds the map after a level
    page = buildMap(3);
    // Lets the avatar groups fill, since the walk needs the player's icon in a group.
    seconds(0.5);
    bool done = false;
    page->goIconNextLevel([&] { done = true; });
    EXPECT_FALSE(harness->stage().touchable());
    // The icon level moves on when the walk starts, not when it arrives, so a walk that is cut
    // short is not played again.
    EXPECT_EQ(profile->progress()->iconLevel(), 3);
    // The walker already belongs to the group of level 3, the one it is heading for.
    const auto& walker = page->button(3)->avControl()->icons()[0];
    const auto& from = page->button(2)->avControl();
    const auto& to = page->button(3)->avControl();
    // It starts where the old group stands, as seen from the new one. The groups are at x 477 and
    // 370, so the walker begins at 107 and comes in to 0.
    EXPECT_DOUBLE_EQ(walker->x(), from->x() - to->x());
    seconds(1);
    EXPECT_FALSE(done);
    // 2.1 s in all: the walk is still going after one second and over by now, and only then do the
    // callback and the touches come.
    seconds(1.1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(harness->stage().touchable());
    EXPECT_DOUBLE_EQ(walker->x(), 0);
}

TEST_F(MapPageTest, DisposingThePageDuringTheWalkGivesTheStageItsTouchesBack) {
    makeStage();
    makeProfile({3, 0});
    profile->progress()->updateProgress(2, 500, 3);
    // The win was recorded before any page was built, so there is nothing to dispose first, unlike
    // in the test before.
    buildMap(3);
    seconds(0.5);
    bool done = false;
    MapManager::page()->goIconNextLevel([&] { done = true; });
    ASSERT_FALSE(harness->stage().touchable());
    // Far enough in for the icon to be under way, and well short of its arrival.
    seconds(0.5);
    map->disposeCurrentPage();
    // Checked before any frame: the page gives the touches back as it is disposed. Otherwise the
    // whole stage would stay dead, since the walk's end that returns them never comes.
    EXPECT_TRUE(harness->stage().touchable());
    seconds(3);
    // The callback is dropped with the page, not called late, so whatever a caller hangs on the
    // arrival does not run for a page that is gone.
    EXPECT_FALSE(done);
}

}  // namespace
}  // namespace maptest
