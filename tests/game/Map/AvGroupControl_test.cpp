/*
 * Drives an avatar group, its icons and a lock's friend slot by taps and clock steps, and checks
 * what each shows. The group hangs under the map manager, so its fades, fan-out and fold-back run
 * on the map's juggler, which a test can step alone, while the walk of an icon runs on the
 * engine's clock. For this reason some tests call mapClock and others seconds: the choice of clock
 * is part of what is checked. Pictures arrive from a real asynchronous load, so that test pumps
 * until the texture changes.
 */
#include "MapFixture.h"

#include "platform/display/Juggler.h"
#include "support/SocialPictures.h"

namespace maptest {
namespace {

using tozzle::AvGroupControl;
using tozzle::MapManager;

// Each test starts with a fresh stage and an empty group at (300, 300). No page is built and no
// profile is set, so the group is tested apart from the map's buttons.
class AvatarTest : public MapTest {
protected:
    void SetUp() override {
        makeStage();
        group = std::make_shared<AvGroupControl>();
        group->setPosition(300, 300);
        MapManager::getInstance()->addChild(group);   // on the stage, under the map's clock
    }
    // Ids run from "f0" upward in list order, which lets a test read the order back. Each call
    // makes new profile objects, so two calls give equal ids but not the same pointers.
    static AvGroupControl::Users usersOf(int n) {
        AvGroupControl::Users users;
        for (int i = 0; i < n; ++i) users.push_back(makeFriend("f" + std::to_string(i), 3));
        return users;
    }
    // A release on the group's first icon, through the touch layer.
    void tapGroup() {
        // The point is in the group's own space and is converted because touches are given in
        // stage coordinates. The tap itself runs two frames, which also move the clocks a little.
        const auto at = group->localToGlobal({5, 5});
        tapAt(at.x, at.y);
    }
    // The map clock alone, stepped.
    static void mapClock(double seconds) { MapManager::juggler()->advanceTime(seconds); }

    std::shared_ptr<AvGroupControl> group;
};

TEST_F(AvatarTest, AGroupHoldsEightUsersInOrderAndShowsOnlyTheFirstWhileFolded) {
    // Ten users are given and the first eight, f0 to f7, are kept; f8 and f9 get no icon.
    group->addUser(usersOf(10));
    ASSERT_EQ(group->icons().size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(group->icons()[i]->user()->uuid(), "f" + std::to_string(i));
    // Eight icons exist but only two children are on show: the stack picture at index 0 and the
    // first icon above it. The other seven icons are held in the list without a parent.
    EXPECT_EQ(group->numChildren(), 2);   // the stack picture under the first icon
    EXPECT_EQ(group->getChildAt(0), group->stackPicture());
    EXPECT_FALSE(group->stackPicture()->touchable());
    EXPECT_DOUBLE_EQ(group->stackPicture()->x(), 1);
    EXPECT_DOUBLE_EQ(group->stackPicture()->y(), -5);
    // An empty list adds nothing and does not clear the group.
    group->addUser({});
    EXPECT_EQ(group->icons().size(), 8u);
}

TEST_F(AvatarTest, ATapFansTheIconsOutInTheGroupsDirection) {
    struct Case {
        const char* expand;
        double dx, dy;
    } cases[] = {{"up", 0, -35}, {"down", 0, 35}, {"left", -35, 0}, {"right", 35, 0}, {"sideways", 35, 0}};
    // One group serves all the cases, so each round first empties it and sets the direction before
    // the users are added. The last case shows that an unknown direction fans out as "right" does.
    for (const auto& c : cases) {
        group->clean();
        group->setExpand(c.expand);
        group->addUser(usersOf(4));
        seconds(3.5);   // any fold-back of the case before is over
        tapGroup();
        EXPECT_TRUE(group->expanded());
        EXPECT_FALSE(group->stackPicture()->visible());
        // The fan-out is over by 0.7 s, well before the fold-back three seconds after the tap.
        seconds(0.7);
        // Icon i ends i steps of 35 from the first: with "up" and four users, icon 3 stands at (0,
        // -105). Icon 0 does not move, so it is checked apart.
        for (int i = 1; i < 4; ++i) {
            EXPECT_NEAR(group->icons()[i]->x(), c.dx * i, 1e-6) << c.expand << " " << i;
            EXPECT_NEAR(group->icons()[i]->y(), c.dy * i, 1e-6) << c.expand << " " << i;
            EXPECT_EQ(group->icons()[i]->parent(), group.get());
        }
        EXPECT_DOUBLE_EQ(group->icons()[0]->x(), 0);
    }
}

TEST_F(AvatarTest, TheTapIsStoppedAtTheGroupAndAOneIconGroupDoesNotMove) {
    group->addUser(usersOf(1));
    int mapSaw = 0;
    auto handle = MapManager::getInstance()->addEventListener(platform::TouchEvent::TOUCH, [&](platform::Event& e) {
        // Counts only a release that lies on the group. The listener sits on the group's parent,
        // so a count of 0 proves that the touch did not bubble past the group.
        if (static_cast<platform::TouchEvent&>(e).getTouch(group.get(), platform::TouchPhase::Ended)) ++mapSaw;
    });
    tapGroup();
    // The tap is still counted with one icon, though there is nothing to fan out and no stack
    // picture: the icon is the only child.
    EXPECT_EQ(group->expansionCounter(), 1);
    EXPECT_EQ(mapSaw, 0);
    EXPECT_EQ(group->numChildren(), 1);
}

TEST_F(AvatarTest, TheFoldBackComesThreeSecondsAfterTheLatestTapOnTheMapClock) {
    group->addUser(usersOf(3));
    tapGroup();
    mapClock(2);
    tapGroup();   // 2 s later
    // Now 3.5 s after the first tap but 1.5 s after the second. The group must still be open, so
    // the second tap has to replace the first one's delay.
    mapClock(1.5);
    EXPECT_TRUE(group->expanded()) << "folded 3 s after the first tap";
    mapClock(1.6);   // 5.1 s after the first tap
    EXPECT_FALSE(group->expanded());
    // Folding takes time after expanded() turns false; the children and the stack picture are
    // checked only once it is over.
    mapClock(0.5);
    EXPECT_EQ(group->numChildren(), 2);   // the fanned icons left the group
    EXPECT_DOUBLE_EQ(group->stackPicture()->alpha(), 1);
    EXPECT_TRUE(group->stackPicture()->visible());
}

TEST_F(AvatarTest, DisposingAGroupEndsItsFadesFanOutAndFoldBack) {
    group->addUser(usersOf(3));
    tapGroup();
    // Held by the test because dispose empties the icon list, and the icon is needed afterwards to
    // ask the juggler about its tweens.
    const auto second = group->icons()[1];
    // Starts a fade while the fan-out and the fold-back are still pending, so dispose has all
    // three to end.
    group->update(usersOf(2));
    group->dispose();
    EXPECT_EQ(group->expansionCounter(), -1);
    EXPECT_FALSE(MapManager::juggler()->containsTweens(group));
    EXPECT_FALSE(MapManager::juggler()->containsTweens(second));
    mapClock(5);   // no fold-back, no fade acts on the disposed group
    EXPECT_EQ(group->expansionCounter(), -1);
    EXPECT_TRUE(group->icons().empty());
}

TEST_F(AvatarTest, UpdateFadesOutRefillsAndFadesIn) {
    group->addUser(usersOf(2));
    group->update(usersOf(5));
    // The old two icons stay until the fade-out ends: at 0.1 s the group is half faded and
    // unchanged, by 0.25 s it holds the new five, and by 0.5 s it is opaque again.
    mapClock(0.1);
    EXPECT_EQ(group->icons().size(), 2u);
    EXPECT_NEAR(group->alpha(), 0.5, 0.01);
    mapClock(0.15);
    EXPECT_EQ(group->icons().size(), 5u);
    mapClock(0.25);
    EXPECT_DOUBLE_EQ(group->alpha(), 1);
}

TEST_F(AvatarTest, TheWalkMovesTheGivenUsersIconAndCompletesOnTheEnginesClock) {
    auto users = usersOf(3);
    group->addUser(users);
    bool done = false;
    // The offset is where the walk starts, not where it goes: the icon jumps to it at once and
    // then moves back to its place at x 0.
    group->moveIcon(users[0], {-100, 40}, [&] { done = true; });
    EXPECT_DOUBLE_EQ(group->icons()[0]->x(), -100);
    frames(1);
    // While it walks the next icon holds the group's spot, just under the walker.
    EXPECT_EQ(group->icons()[1]->parent(), group.get());
    EXPECT_EQ(group->getChildIndex(group->icons()[1].get()) + 1, group->getChildIndex(group->icons()[0].get()));
    mapClock(3);   // the map clock alone does not move it
    EXPECT_FALSE(done);
    seconds(2.1);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(group->icons()[0]->x(), 0);
    EXPECT_EQ(group->icons()[1]->parent(), nullptr);

    // Another user's icon walks when that user is given; one the group lacks completes at once.
    done = false;
    // The third icon has no parent while the group is folded, so the walk has to put it on show
    // and take it off again on arrival.
    group->moveIcon(users[2], {0, 90}, [&] { done = true; });
    EXPECT_EQ(group->icons()[2]->parent(), group.get());
    seconds(2.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(group->icons()[2]->parent(), nullptr);
    bool stranger = false;
    // No frame runs between the call and the check, so the callback must come from within moveIcon
    // itself. A caller that waits for the walk is never left hanging by a missing icon.
    group->moveIcon(makeFriend("nobody", 1), {0, 0}, [&] { stranger = true; });
    EXPECT_TRUE(stranger);
    group->clean();
    bool empty = false;
    group->moveIcon(users[0], {0, 0}, [&] { empty = true; });
    EXPECT_TRUE(empty);
}

TEST_F(AvatarTest, DisposingAGroupEndsItsWalk) {
    auto users = usersOf(2);
    group->addUser(users);
    bool done = false;
    group->moveIcon(users[0], {-100, 0}, [&] { done = true; });
    // Disposed in the middle of the walk; the two seconds after it would carry the walk past its
    // end if it were still running.
    seconds(1);
    group->dispose();
    seconds(2);
    EXPECT_FALSE(done);
}

TEST_F(AvatarTest, PicturesArriveFromThePictureServiceForTheirOwnUserOnly) {
    testsupport::SocialPictures pictures;
    pictures.start();
    auto ann = makeFriend("2001", 3), bob = makeFriend("2002", 3);
    group->addUser({ann});
    const auto& item = group->icons()[0];
    const auto noPicture = tozzle::ResourceManager::am().getTexture(tozzle::AvItem::NO_PICTURE);
    ASSERT_NE(item->picture(), nullptr);
    EXPECT_EQ(item->picture()->texture(), noPicture);
    EXPECT_DOUBLE_EQ(item->picture()->width(), 32);
    auto& service = tozzle::PictureService::getInstance();
    // An event that names another user's id must leave this icon as it is.
    service.dispatchEventWith(tozzle::PictureService::ADDED_NEW_PICTURE, false, std::string("2002"));
    EXPECT_EQ(item->picture()->texture(), noPicture);
    ASSERT_TRUE(tozzle::test::GameTestEnvironment::pumpUntil([&] { return item->picture()->texture() != noPicture; }));
    EXPECT_EQ(item->picture()->texture()->width(), 64);
    // The loaded texture is 64 wide but the icon keeps its display width of 32, the same as with
    // the placeholder.
    EXPECT_DOUBLE_EQ(item->picture()->width(), 32);

    // A lock slot: asks without a user, keeps asking when given none, shows its friend's picture.
    tozzle::AvBridgeControl slot;
    const auto ask = tozzle::ResourceManager::am().getTexture(tozzle::AvBridgeControl::ASK_FRIEND);
    EXPECT_EQ(slot.icon()->texture(), ask);
    slot.setUser(nullptr);
    EXPECT_EQ(slot.icon()->texture(), ask);
    slot.setUser(bob);
    ASSERT_TRUE(tozzle::test::GameTestEnvironment::pumpUntil([&] { return slot.icon()->texture() != noPicture; }));
    EXPECT_NEAR(slot.icon()->width(), 0.8 * 46, 1e-6);
    slot.clearUser();
    EXPECT_EQ(slot.icon()->texture(), ask);
    EXPECT_EQ(slot.user(), nullptr);
}

}  // namespace
}  // namespace maptest
