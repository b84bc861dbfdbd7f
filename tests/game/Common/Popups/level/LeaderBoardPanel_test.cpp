// The level leaderboard inside the entry popup on the started application: the rows of a
// guest, of a social player with friends and of a player without a score, in both layouts,
// the taps, the connect control and a life sent from a row.
#include "LevelPopupsTestKit.h"

#include "game/Common/Popups/PopInviteFriends.h"
#include "game/Common/Popups/leaderboard/LeaderBoardPanel.h"
#include "game/Services/FacebookService.h"
#include "game/Services/HighScoreService.h"
#include "game/Services/LiveService.h"
#include "game/profiles/InGameFriends.h"
#include "platform/native/SocialNetwork.h"

namespace tozzle::test {
namespace {

using nlohmann::json;

class LeaderBoardTest : public LevelPopupsTest {
protected:
    ~LeaderBoardTest() override {
        HighScoreService::reset();
        LiveService::reset();
    }
    // The player logged in to the social network, with friends f1 (Bob) and f2 (Cid) in the
    // game, and level 1's board from the server: the player, both friends, a stranger and a
    // friend's zero, at positions the ranking does not follow.
    void socialWithFriends() {
        auto friends = InGameFriends::create("p1", nullptr, false);
        friends->applyFriends({{"properties", json::array({{{"properties", {{"userId", "f1"}, {"firstname", "Bob"}}}},
                                                           {{"properties", {{"userId", "f2"}, {"firstname", "Cid"}}}}})}});
        profile->setIngameFriends(friends);
        platform::SocialNetwork::instance().setAuthenticated(true);
        auto* fb = FacebookService::getInstance().fbApi();
        fb->init();
        ASSERT_TRUE(runUntil([fb] { return fb->isLoggedIn(); }));
        ASSERT_EQ(DataService::refProfile(), profile);
        json scores = json::array({{{"position", 1}, {"userId", "p1"}, {"score", 99999}},
                                   {{"position", 2}, {"userId", "f1"}, {"score", 2500}},
                                   {{"position", 3}, {"userId", "stranger"}, {"score", 2000}},
                                   {{"position", 4}, {"userId", "f2"}, {"score", 500}},
                                   {{"position", 5}, {"userId", "f2"}, {"score", 0}}});
        ASSERT_TRUE(HighScoreService::getInstance().applyHighScores(
            {{"properties", json::array({{{"class", {"highscore"}},
                                          {"properties", {{"mapId", 0}, {"level", 1}, {"scores", scores}}}}})}}));
    }
    static std::vector<std::string> rowsOf(const LeaderBoardPanel& panel) {
        std::vector<std::string> out;
        for (const auto& item : panel.items()) {
            const auto& d = item->data();
            out.push_back(std::to_string(d.position) + ":" + item->nameText()->text() + ":" + item->scoreText()->text() +
                          (item->showsButton() ? ":button" : ""));
        }
        return out;
    }
    void turn() {
        ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::RotatedLeft));
        frame();
    }
};

TEST_F(LeaderBoardTest, AGuestWhoScoredSeesTheOwnRowAndTheConnectControl) {
    startWithPlayer({2, 0}, 100, 768, 1024);  // level 1 scored 2000, level 2 not
    profile->setFirstName(std::string("Ann"));
    for (int level : {1, 2}) {
        auto popup = open<PopEnterLevel>(EnterLevelData{level, std::nullopt});
        const auto& panel = *popup->leaderBoard();
        EXPECT_EQ(rowsOf(panel), level == 1 ? std::vector<std::string>{"1:Ann:2000"} : std::vector<std::string>{})
            << level;
        EXPECT_EQ(bool(panel.myItem()), level == 1);
        ASSERT_TRUE(panel.connectButton());
        EXPECT_EQ(panel.connectButton()->parent(), &panel);  // fixed, outside the scrolled rows
        EXPECT_EQ(panel.connectText()->text(), "Connect to play with friends");
        // The control stands inside the strip, clear of the own row at its left end.
        const auto left = panel.localToGlobal({0, 0}).x, right = panel.localToGlobal({panel.viewWidth(), 0}).x;
        for (const platform::DisplayObject* part : {static_cast<const platform::DisplayObject*>(panel.connectButton().get()),
                                                    static_cast<const platform::DisplayObject*>(panel.connectText().get())}) {
            const auto b = part->getBounds(nullptr);
            EXPECT_GE(b.x, left) << level;
            EXPECT_LE(b.right(), right) << level;
            if (panel.myItem()) {
                EXPECT_GE(b.x, panel.myItem()->getBounds(nullptr).right()) << level;
            }
        }
        PopupsManager::killPopup();
    }
}

TEST_F(LeaderBoardTest, ASocialPlayerSeesFriendsRankedByScoreAndTheInviteRowLast) {
    startWithPlayer({2, 0}, 100, 768, 1024);
    profile->setFirstName(std::string("Ann"));
    socialWithFriends();
    auto popup = open<PopEnterLevel>(EnterLevelData{1, std::nullopt});
    const auto& panel = *popup->leaderBoard();
    // The own row keeps the local best; the stranger, the zero and the server's own entry
    // make no rows.
    EXPECT_EQ(rowsOf(panel), (std::vector<std::string>{"1:Bob:2500:button", "2:Ann:2000", "3:Cid:500:button",
                                                       "4:Invite::button"}));
    EXPECT_FALSE(panel.connectButton());
    const auto& invite = *panel.items().back();
    EXPECT_FALSE(invite.rankText()->visible());
    EXPECT_TRUE(shows(*invite.picture(), "pop/ldb/friend"));
    EXPECT_TRUE(shows(*panel.items()[0]->picture(), "pop/ldb/no_picture"));  // not loaded yet

    // A level whose board is not cached yet: the own row (when scored) and the invite row.
    PopupsManager::killPopup();
    popup = open<PopEnterLevel>(EnterLevelData{2, std::nullopt});
    EXPECT_EQ(rowsOf(*popup->leaderBoard()), std::vector<std::string>{"1:Invite::button"});
}

TEST_F(LeaderBoardTest, PortraitIsAStripAtTheBottomAndLandscapeAColumnAtTheRight) {
    startWithPlayer({2, 0}, 100, 768, 1024);
    socialWithFriends();
    auto popup = open<PopEnterLevel>(EnterLevelData{1, std::nullopt});
    auto& panel = *popup->leaderBoard();
    const auto& bg = *popup->leaderBoardBg();
    // Under the content, above the backdrop, both on the popup itself.
    EXPECT_LT(popup->getChildIndex(&bg), popup->getChildIndex(&panel));
    EXPECT_LT(popup->getChildIndex(&panel), popup->getChildIndex(popup->content().get()));
    EXPECT_GT(popup->getChildIndex(&bg), popup->getChildIndex(popup->bg().get()));
    for (bool landscape : {false, true}) {
        if (landscape) turn();
        run(0.05);  // the pending scroll has run
        const double w = AppConfig::stageWidth(), h = AppConfig::stageHeight();
        const platform::Rectangle box{panel.x(), panel.y(), panel.viewWidth(), panel.viewHeight()};  // the popup's space
        const auto rows = panel.items();
        if (!landscape) {
            EXPECT_DOUBLE_EQ(box.width, w);
            EXPECT_NEAR(box.y + box.height, h, 0.5);
            EXPECT_GT(rows[1]->x(), rows[0]->x());      // side by side
            for (const auto& row : rows) EXPECT_LE(row->layoutHeight(), box.height + 0.01);
        } else {
            EXPECT_NEAR(box.x + box.width / 2, w - LevelPopBase::LEADERBOARD_COLUMN * AppConfig::resourceSize().scaleFactor() / 2, 0.5);
            EXPECT_NEAR(box.y + box.height, h, 0.5);
            EXPECT_GT(rows[1]->y(), rows[0]->y());      // one under the other
            EXPECT_LT(rows[0]->getBounds(&panel).width, box.width);
        }
        // The avatar frames stand on one line across the rows.
        auto frameCentre = [&](const LeaderBoardItem& row) {
            const auto b = row.imgBorder()->getBounds(&panel.content());
            return landscape ? b.x + b.width / 2 : b.y + b.height / 2;
        };
        for (const auto& row : rows) EXPECT_NEAR(frameCentre(*row), frameCentre(*rows[0]), 0.5);
    }
}

TEST_F(LeaderBoardTest, APendingScrollEndsWithItsPopup) {
    startWithPlayer({2, 0}, 100, 768, 1024);
    PopupsManager::createPopup<PopEnterLevel>(EnterLevelData{1, std::nullopt}, 0, true);
    frame();  // laid out: the scroll to the own row is due in 0.01 s
    std::weak_ptr<LeaderBoardPanel> panel = top<PopEnterLevel>()->leaderBoard();
    PopupsManager::killPopup();
    run(0.1);  // the due call finds nothing to scroll (a disposed panel would fail under ASan)
    EXPECT_TRUE(panel.expired() || panel.lock()->isDisposed());
}

TEST_F(LeaderBoardTest, OfflineAnyTapOpensTheConnectionNoticeEvenOnTheOwnRow) {
    startWithPlayer({2, 0}, 100, 768, 1024);  // the server is down
    socialWithFriends();
    auto popup = open<PopEnterLevel>(EnterLevelData{1, std::nullopt});
    for (int row : {1, 0}) {
        tapOn(*popup->leaderBoard()->items()[row]);
        EXPECT_EQ(PopupsManager::openPopupCount(), 2) << row;
        PopupsManager::killTopPopup();
    }
    EXPECT_TRUE(platform::SocialNetwork::instance().argsOf("appRequest").empty());
}

TEST_F(LeaderBoardTest, ATapSendsALifeTheRowDropsItsButtonAndADragDoesNothing) {
    startWithPlayer({2, 0}, 100, 768, 1024, true);
    socialWithFriends();
    auto popup = open<PopEnterLevel>(EnterLevelData{1, std::nullopt});
    auto& panel = *popup->leaderBoard();
    auto bob = panel.items()[0];
    auto& network = platform::SocialNetwork::instance();

    // A drag of 60 design units or more is a scroll, not a tap.
    const auto at = centreOf(*bob);
    const double drag = 61 * AppConfig::resourceSize().scaleFactor() * panel.getBounds(nullptr).width / panel.viewWidth();
    auto& touches = starter->engine().touchProcessor();
    touches.enqueue(0, platform::TouchPhase::Began, at.x, at.y);
    frame();
    touches.enqueue(0, platform::TouchPhase::Moved, at.x, at.y - drag);
    frame();
    touches.enqueue(0, platform::TouchPhase::Ended, at.x, at.y - drag);
    frame();
    EXPECT_TRUE(network.argsOf("appRequest").empty());

    tapOn(*bob);
    const auto dialogs = network.argsOf("appRequest");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["to"], "f1");
    for (int i = 0; i < 3; ++i) frame();  // the network answers; the row drops its button
    EXPECT_FALSE(bob->showsButton());
    EXPECT_EQ(bob->btn()->parent(), nullptr);
    EXPECT_TRUE(panel.items()[2]->showsButton());  // Cid's stays
    turn();
    EXPECT_FALSE(bob->showsButton());
    EXPECT_EQ(bob->btn()->parent(), nullptr);
}

TEST_F(LeaderBoardTest, TheInviteRowOpensTheInvitePopup) {
    startWithPlayer({2, 0}, 100, 768, 1024, true);
    socialWithFriends();
    auto popup = open<PopEnterLevel>(EnterLevelData{1, std::nullopt});
    tapOn(*popup->leaderBoard()->items().back());
    auto invite = top<PopInviteFriends>();
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->type(), PopInviteFriends::INVITE_FRIENDS);
}

TEST_F(LeaderBoardTest, TheConnectControlStartsTheSocialLogin) {
    startWithPlayer({2, 0}, 100, 768, 1024, true);
    auto popup = open<PopEnterLevel>(EnterLevelData{1, std::nullopt});
    auto& network = platform::SocialNetwork::instance();
    const auto before = network.argsOf("authenticate").size();
    tapOn(*popup->leaderBoard()->connectButton());
    EXPECT_EQ(network.argsOf("authenticate").size(), before + 1);
}

}  // namespace
}  // namespace tozzle::test
