// The invite and ask-friends popup on the started application, through the stand-in social
// network: who is listed, the ticks, the ids asked, what is queued for the game server and
// what goes to analytics.
#include <set>

#include "SocialPopupsKit.h"
#include "game/Common/Popups/PopInviteFriends.h"
#include "game/Common/Utils/MathUtils.h"

namespace tozzle::test {
namespace {

using platform::NativeOutcome;

class PopInviteFriendsTest : public SocialPopupsTest {
protected:
    std::shared_ptr<PopInviteFriends> open(const std::string& type) {
        PopupsManager::createPopup<PopInviteFriends>(PopInviteFriends::Data{type}, 0, true);
        run(0.4);
        return top<PopInviteFriends>();
    }
    static std::vector<std::string> listed(const PopInviteFriends& pop) {
        std::vector<std::string> ids;
        for (const auto& row : pop.rows()) ids.push_back(static_cast<InvitePaneItem&>(*row).data().user->uuid());
        return ids;
    }
    static std::vector<nlohmann::json> events(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (const auto& args : platform::KontagentExtension::instance()->argsOf("customEvent"))
            if (args[0] == name) out.push_back(args);
        return out;
    }
};

TEST_F(PopInviteFriendsTest, ListsUpToFiftyFriendsOfTheTypeAtRandom) {
    // The same draws every run; forty lists of fifty leave any one of 120 friends out with a
    // chance of about 5e-8, so the check of every friend being drawn holds for other seeds too.
    tozzle::MathUtils::setSeed(31);
    begin(768, 1024, false, 30, 120);
    auto lives = open(PopInviteFriends::ASK_LIVES);
    ASSERT_NE(lives, nullptr);
    const auto first = listed(*lives);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), 30u);
    EXPECT_EQ(first.front().front(), 'f');   // the friends who play
    lives->closePopup(true);
    EXPECT_NE(listed(*open(PopInviteFriends::ASK_LIVES)), first);   // another order
    PopupsManager::killPopup();

    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        auto invite = open(PopInviteFriends::INVITE_FRIENDS);
        const auto ids = listed(*invite);
        ASSERT_EQ(ids.size(), PopInviteFriends::MAX_FRIENDS);
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), PopInviteFriends::MAX_FRIENDS);
        for (const auto& id : ids) EXPECT_EQ(id.front(), 'n');   // the friends who do not play
        seen.insert(ids.begin(), ids.end());
        PopupsManager::killPopup();
    }
    EXPECT_EQ(seen.size(), 120u);
}

TEST_F(PopInviteFriendsTest, TheSelectAllBoxFollowsTheRows) {
    begin(1024, 768, false);
    auto pop = open(PopInviteFriends::ASK_LIVES);
    ASSERT_EQ(pop->rows().size(), 3u);
    for (const auto& row : pop->rows()) {
        EXPECT_FALSE(pop->selectAll()->isSelected());
        tapOn(*row->checkBox());
    }
    EXPECT_TRUE(pop->selectAll()->isSelected());
    tapOn(*pop->rows()[1]->checkBox());
    EXPECT_FALSE(pop->selectAll()->isSelected());
    tapOn(*pop->selectAllLabel());   // as a tap on the box: every row takes its new state
    EXPECT_TRUE(pop->selectAll()->isSelected());
    for (const auto& row : pop->rows()) EXPECT_TRUE(row->checkBox()->isSelected());
    tapOn(*pop->selectAll());
    for (const auto& row : pop->rows()) EXPECT_FALSE(row->checkBox()->isSelected());
}

TEST_F(PopInviteFriendsTest, AsksThroughTheNetworkAndQueuesTheRequestsOnceSent) {
    struct Case {
        const char* type;
        NativeOutcome dialog;
        const char* message;      // the dialog's text
        const char* queuedType;   // the requests queued once the dialog was sent; "" none
    } cases[] = {
        {PopInviteFriends::ASK_UNLOCK, NativeOutcome::Success, "pop_InviteFriends/app_request_ask_unlock", "unlock"},
        {PopInviteFriends::ASK_LIVES, NativeOutcome::Success, "pop_InviteFriends/app_request_ask_lives", "life"},
        {PopInviteFriends::ASK_LIVES, NativeOutcome::Cancel, "pop_InviteFriends/app_request_ask_lives", ""},
        {PopInviteFriends::INVITE_FRIENDS, NativeOutcome::Success, "pop_InviteFriends/app_request_invite", ""},
    };
    begin(1024, 768, true, 3, 2);
    logIn();
    for (const auto& c : cases) {
        network().clearCalls();
        network().script("appRequest", c.dialog);
        platform::KontagentExtension::instance()->clearCalls();
        const std::size_t before = queued().size();
        auto pop = open(c.type);
        tapOn(*pop->selectAll());
        const auto ids = listed(*pop);
        std::string to;
        for (const auto& id : ids) to += (to.empty() ? "" : ",") + id;
        tapOn(*pop->actionButton());
        // Asked, and the popup fades out without waiting for the dialog.
        ASSERT_EQ(dialogs().size(), 1u) << c.type;
        EXPECT_EQ(dialogs()[0]["to"], to) << c.type;
        EXPECT_EQ(dialogs()[0]["message"], Locale::getText(c.message)) << c.type;
        EXPECT_EQ(dialogs()[0]["title"], Locale::getText(std::string(c.message) + "_title")) << c.type;
        EXPECT_EQ(queued().size(), before) << c.type;
        run(0.4);
        EXPECT_TRUE(pop->isDisposed()) << c.type;
        frame();   // the dialog's answer
        if (*c.queuedType) {
            ASSERT_EQ(queued().size(), before + 1) << c.type;
            nlohmann::json body = nlohmann::json::array();
            for (const auto& id : ids) body.push_back({{"toUserId", id}, {"type", c.queuedType}});
            EXPECT_EQ(queued().back().data, body) << c.type;
            EXPECT_EQ(queued().back().method, "PUT");
        } else {
            EXPECT_EQ(queued().size(), before) << c.type;
        }
        const auto invites = events("Invite");
        if (std::string(c.type) == PopInviteFriends::INVITE_FRIENDS) {
            ASSERT_EQ(invites.size(), 1u);
            // name, st1, st2, st3, l, v, no common player fields
            const std::string lastOpen = std::to_string(profile->progress()->getLastOpenLevel());
            EXPECT_EQ(invites[0], (nlohmann::json{"Invite", "2", "", "popInviteFriends", lastOpen, "", invites[0][6]}));
            EXPECT_EQ(invites[0][6].get<std::string>().find("fb_id"), std::string::npos);
        } else {
            EXPECT_TRUE(invites.empty()) << c.type;
        }
    }
}

TEST_F(PopInviteFriendsTest, OfflineTheButtonShowsTheConnectionNoticeEvenWithNothingTicked) {
    begin(1024, 768, false);
    auto pop = open(PopInviteFriends::ASK_UNLOCK);
    tapOn(*pop->actionButton());
    EXPECT_NE(ConnectFailedNotification::instance(), nullptr);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(pop->isDisposed());
}

TEST_F(PopInviteFriendsTest, OnlineWithNothingTickedOrNoFriendsTheButtonDoesNothing) {
    begin(1024, 768, true, 0, 2);
    logIn();
    for (const char* type : {PopInviteFriends::ASK_UNLOCK, PopInviteFriends::INVITE_FRIENDS}) {
        auto pop = open(type);
        EXPECT_EQ(pop->rows().empty(), std::string(type) == PopInviteFriends::ASK_UNLOCK);
        tapOn(*pop->actionButton());
        EXPECT_EQ(ConnectFailedNotification::instance(), nullptr) << type;
        EXPECT_TRUE(dialogs().empty()) << type;
        EXPECT_FALSE(pop->isDisposed()) << type;
        PopupsManager::killPopup();
    }
}

}  // namespace
}  // namespace tozzle::test
