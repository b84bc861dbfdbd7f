// The map panels of the started application: on the UI layer with the map, the inbox badge
// and its sound after inbox syncs, the inbox button, and the layout in both view modes.
#include "MapSceneKit.h"

#include "game/Common/Popups/InboxPopup.h"
#include "game/Services/SoundService.h"
#include "game/Ui/map/InboxControl.h"
#include "game/Ui/map/TopPanelControl.h"
#include "game/profiles/UserInbox.h"

namespace tozzle::test {
namespace {

class MainPanelsTest : public MapSceneTest {
protected:
    MainPanels& panels() { return *flow().mainPanel(); }
    InboxControl& inbox() { return *panels().inbox(); }
    // The server's inbox holds `count` life gifts; the inbox syncs and the frames run
    // until its reply is in.
    void syncInbox(int count) {
        env.state.editPlayer(SOCIAL_ID, [count](testsupport::GameServerState::Player& p) {
            p.gifts.clear();
            for (int i = 0; i < count; ++i)
                p.gifts.push_back({{"type", "life"}, {"fromUserId", "9"}, {"value", 1}, {"id", "g" + std::to_string(i)}});
        });
        std::optional<bool> done;
        profile()->inbox()->syncServerData([&](bool ok) { done = ok; });
        ASSERT_TRUE(runUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
    }
    // The message sounds started or waiting so far (the stand-in audio plays them on).
    static int messageSounds() {
        auto* group = SoundService::getInstance().group(SoundService::CHANNEL_CONTROLS);
        int n = 0;
        for (const auto& p : group->playing()) n += p.entry == SoundService::SND_MESSAGE;
        for (const auto& e : group->waiting()) n += e == SoundService::SND_MESSAGE;
        return n;
    }
};

TEST_F(MainPanelsTest, TheMapBuildsThePanelsAtTheBottomOfTheUiLayerAndTheSplashRemovesThem) {
    startOnline();
    enterMap();
    auto built = flow().mainPanel();
    EXPECT_EQ(Main::getInstance()->uiLayer()->getChildIndex(built.get()), 0);
    EXPECT_EQ(built->getChildIndex(built->topPanel().get()), 0);
    EXPECT_EQ(built->getChildIndex(built->inbox().get()), 1);

    EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());  // back to the splash
    ASSERT_TRUE(runUntil([&] { return splashUp() && !loadingScreenUp(); }));
    EXPECT_EQ(flow().mainPanel(), nullptr);
    EXPECT_EQ(Main::getInstance()->uiLayer()->numChildren(), 0);
    EXPECT_TRUE(built->isDisposed());
}

TEST_F(MainPanelsTest, TheBadgeCountsTheMessagesAndOnlyNewOnesSound) {
    startOnline();
    enterMap();
    struct Case {
        int held;
        bool badge;
        const char* text;
        int sounds;
    };
    for (const Case& c : {Case{0, false, "", 0}, Case{5, true, "5", 1}, Case{5, true, "5", 0}, Case{150, true, "99", 1},
                          Case{2, true, "2", 0}, Case{0, false, "", 0}}) {
        const int soundsBefore = messageSounds();
        syncInbox(c.held);
        EXPECT_EQ(inbox().badge()->visible(), c.badge) << c.held;
        EXPECT_EQ(inbox().badgeText()->visible(), c.badge) << c.held;
        if (c.badge) {
            EXPECT_EQ(inbox().badgeText()->text(), c.text) << c.held;
        }
        EXPECT_EQ(messageSounds() - soundsBefore, c.sounds) << c.held;
    }
}

TEST_F(MainPanelsTest, TheInboxButtonOpensTheInbox) {
    startOnline();
    enterMap();
    int opened = 0;
    InboxPopup::install([&] { ++opened; });
    tapOn(*inbox().button());
    EXPECT_EQ(opened, 1);
    InboxPopup::reset();
}

TEST_F(MainPanelsTest, ANarrowStageShrinksThePanelAndTheButtonAlike) {
    useScreen(600, 1000);  // portrait, the stage narrower than the panel
    startOnline();
    enterMap();
    const double w = AppConfig::stageWidth(), h = AppConfig::stageHeight();
    auto& top = *panels().topPanel();
    const double expected = std::min(w, h) / top.bg()->width();
    ASSERT_LT(expected, 1);
    EXPECT_DOUBLE_EQ(top.scaleX(), expected);
    EXPECT_DOUBLE_EQ(inbox().scaleX(), expected);
    EXPECT_EQ(top.x(), std::trunc(w / 2));
    EXPECT_EQ(top.y(), 0);
    // The button's bottom-right corner at the stage's.
    auto b = inbox().button()->getBounds(nullptr);
    EXPECT_NEAR(b.x + b.width, w, 0.5);
    EXPECT_NEAR(b.y + b.height, h, 0.5);
    // The panel spans the stage's width, centred.
    auto t = top.bg()->getBounds(nullptr);
    EXPECT_NEAR(t.x, 0, 0.5);
    EXPECT_NEAR(t.x + t.width, w, 0.5);
}

}  // namespace
}  // namespace tozzle::test
