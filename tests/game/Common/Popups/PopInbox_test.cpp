// The inbox popup on the started application, through the stand-in social network: what
// Send does with each kind of entry, the two answer dialogs one after the other, answers
// asked again at closing, the empty inbox, and a close by the scene flow.
#include "SocialPopupsKit.h"
#include "game/Common/Popups/PopInbox.h"
#include "game/Common/Popups/PopInviteFriends.h"
#include "game/Common/Preloader/SceneTexture.h"

namespace tozzle::test {
namespace {

using platform::NativeOutcome;
using nlohmann::json;

class PopInboxTest : public SocialPopupsTest {
protected:
    std::shared_ptr<PopInbox> open() {
        PopupsManager::createPopup<PopInbox>({}, 0, true);
        run(0.4);
        return top<PopInbox>();
    }
    static std::vector<std::string> listedIds(const PopInbox& pop) {
        std::vector<std::string> ids;
        for (const auto& row : pop.rows()) ids.push_back(static_cast<InboxPaneItem&>(*row).data().id);
        return ids;
    }
    static int lifeSentEvents() {
        int n = 0;
        for (const auto& args : platform::KontagentExtension::instance()->argsOf("customEvent")) n += args[0] == "LifeSent";
        return n;
    }
    // The queued batch entries from that one on: the resource's last two parts and the body.
    static std::vector<std::string> uris(std::size_t from = 0) {
        std::vector<std::string> out;
        for (std::size_t i = from; i < queued().size(); ++i) out.push_back(describe(queued()[i]));
        return out;
    }
    static std::string describe(const QueuedRequest& q) {
        return q.uri.substr(q.uri.rfind('/', q.uri.rfind('/') - 1) + 1) + " " + q.data.dump();
    }
};

TEST_F(PopInboxTest, ListsGiftsThenRequestsLessTheHiddenOnes) {
    begin(768, 1024, false);
    inbox->gifts = {item("life", "f0", "g1"), item("unlock", "f1", "g2"), item("unlock", "stranger", "g3")};
    inbox->requests = {item("life", "f2", "r1"), item("unlock", "f0", "r2")};
    inbox->addIgnoreInInbox("g2");
    auto pop = open();
    EXPECT_EQ(listedIds(*pop), (std::vector<std::string>{"g1", "g3", "r1", "r2"}));
    const auto& rows = pop->rows();
    EXPECT_EQ(rows[0]->message()->text(), Locale::getText("pop_Inbox/gift_lives_msg", {"Friend0"}));
    EXPECT_EQ(rows[1]->message()->text(), Locale::getText("pop_Inbox/gift_unlock_msg"));   // no name: not a friend
    EXPECT_EQ(rows[1]->avatar()->texture(), SceneTexture::get(FriendPicture::NO_PICTURE));
    EXPECT_EQ(rows[2]->message()->text(), Locale::getText("pop_Inbox/reqest_lives_msg"));
    EXPECT_EQ(rows[3]->message()->text(), Locale::getText("pop_Inbox/reqest_unlock_msg"));
    EXPECT_FALSE(inbox->autoSync());   // held still while open
    pop->closePopup(true);
    EXPECT_TRUE(inbox->autoSync());
}

TEST_F(PopInboxTest, SendAcceptsEachKindOfEntry) {
    struct Case {
        const char* name;
        InboxItem entry;
        bool gift;
        double lives;
        double livesAfter;
        std::vector<std::string> queuedAfter;   // the batch entries once the dialog was sent
        bool stillListed;                      // the row stays in the popup
        bool stillInInbox;
        bool hidden;
        const char* dialog;                    // the answer dialog's text key, "" none
        int lifeSent;
    };
    const std::vector<Case> cases = {
        {"a life", item("life", "f0", "g1"), true, 3, 4, {"gifts/enable [{\"giftId\":\"g1\"}]"}, false, false, false, "", 0},
        {"a life at full lives", item("life", "f0", "g1"), true, 5, 5, {}, true, true, false, "", 0},
        {"an unlock help", item("unlock", "f0", "g1"), true, 3, 3, {}, false, true, true, "", 0},
        {"a request for a life", item("life", "f1", "r1"), false, 3, 3, {"requests/enable [{\"requestId\":\"r1\"}]"},
         false, false, false, "pop_Inbox/app_request_give_lives", 1},
        {"a request for an unlock", item("unlock", "f2", "r1"), false, 3, 3, {"requests/enable [{\"requestId\":\"r1\"}]"},
         false, false, false, "pop_Inbox/app_request_give_unlock", 0},
    };
    begin(1024, 768, true);
    logIn();
    for (const auto& c : cases) {
        const std::size_t before = queued().size();
        network().clearCalls();
        platform::KontagentExtension::instance()->clearCalls();
        inbox->gifts.clear();
        inbox->requests.clear();
        (c.gift ? inbox->gifts : inbox->requests).push_back(c.entry);
        profile->setLives(c.lives);
        auto pop = open();
        ASSERT_EQ(pop->rows().size(), 1u) << c.name;
        tapOn(*pop->selectAll());
        tapOn(*pop->actionButton());
        EXPECT_EQ(pop->rows().size(), c.stillListed ? 1u : 0u) << c.name;
        EXPECT_EQ(lifeSentEvents(), c.lifeSent) << c.name;
        if (*c.dialog) {
            ASSERT_EQ(dialogs().size(), 1u) << c.name;
            EXPECT_EQ(dialogs()[0]["message"], Locale::getText(c.dialog)) << c.name;
            EXPECT_EQ(dialogs()[0]["to"], c.entry.fromUserId) << c.name;
            EXPECT_EQ(queued().size(), before) << c.name;   // not before the dialog was sent
        } else {
            EXPECT_TRUE(dialogs().empty()) << c.name;
        }
        frame();
        EXPECT_EQ(uris(before), c.queuedAfter) << c.name;
        EXPECT_EQ(profile->lives(), c.livesAfter) << c.name;
        EXPECT_EQ(inbox->gifts.size() + inbox->requests.size(), c.stillInInbox ? 1u : 0u) << c.name;
        EXPECT_EQ(inbox->hasInIgnoreInInbox(c.entry.id), c.hidden) << c.name;
        // Every answer was sent: closing asks for nothing more.
        pop->closePopup(true);
        frame();
        EXPECT_EQ(dialogs().size(), *c.dialog ? 1u : 0u) << c.name;
        inbox->deleteGiftRequest(c.entry.id, "gifts");   // a clean hidden list for the next case
    }
}

TEST_F(PopInboxTest, TheTwoAnswerDialogsFollowEachOtherEachWithItsOwnCallback) {
    begin(1024, 768, true);
    logIn();
    inbox->requests = {item("life", "f0", "r1"), item("unlock", "f1", "r2"), item("life", "f2", "r3")};
    auto pop = open();
    tapOn(*pop->selectAll());
    tapOn(*pop->actionButton());
    // The unlock help first; the life dialog waits for it.
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0]["message"], Locale::getText("pop_Inbox/app_request_give_unlock"));
    EXPECT_EQ(lifeSentEvents(), 0);
    frame();   // sent
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(dialogs()[1]["message"], Locale::getText("pop_Inbox/app_request_give_lives"));
    EXPECT_EQ(dialogs()[1]["to"], "f2,f0");   // walked from the last row up
    EXPECT_EQ(lifeSentEvents(), 1);
    EXPECT_EQ(uris(), std::vector<std::string>{"requests/enable [{\"requestId\":\"r2\"}]"});
    EXPECT_TRUE(pop->pending()->unlock.ids.empty());
    EXPECT_EQ(pop->pending()->lives.ids, (std::vector<std::string>{"r3", "r1"}));
    // Closed before the life dialog is answered: the answer not yet sent is asked again, and
    // the callback, run after the popup is gone, still does its work.
    pop->closePopup(true);
    EXPECT_EQ(dialogs().size(), 3u);
    EXPECT_EQ(lifeSentEvents(), 2);
    frame();
    frame();
    EXPECT_EQ(uris(), (std::vector<std::string>{"requests/enable [{\"requestId\":\"r2\"}]",
                                                "requests/enable [{\"requestId\":\"r3\"},{\"requestId\":\"r1\"}]"}));
    EXPECT_TRUE(inbox->requests.empty());
}

TEST_F(PopInboxTest, AnAnswerCancelledIsAskedAgainAtClosing) {
    begin(1024, 768, true);
    logIn();
    inbox->requests = {item("unlock", "f1", "r2")};
    network().script("appRequest", NativeOutcome::Cancel);
    auto pop = open();
    tapOn(*pop->selectAll());
    tapOn(*pop->actionButton());
    frame();
    EXPECT_TRUE(pop->rows().empty());
    EXPECT_EQ(inbox->requests.size(), 1u);   // still there, and on the server
    EXPECT_TRUE(queued().empty());
    network().script("appRequest", NativeOutcome::Success);
    tapOn(*pop->closeButton());
    run(0.4);
    ASSERT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(dialogs()[1]["message"], Locale::getText("pop_Inbox/app_request_give_unlock"));
    frame();
    EXPECT_EQ(uris(), std::vector<std::string>{"requests/enable [{\"requestId\":\"r2\"}]"});
    EXPECT_TRUE(inbox->requests.empty());
}

TEST_F(PopInboxTest, ClosedByAGuestsSocialLoginItAsksNothing) {
    begin(1024, 768, true);
    inbox->requests = {item("life", "f0", "r1")};
    network().script("appRequest", NativeOutcome::Cancel);
    auto pop = open();
    tapOn(*pop->selectAll());
    tapOn(*pop->actionButton());
    frame();
    ASSERT_EQ(dialogs().size(), 1u);
    ASSERT_EQ(lifeSentEvents(), 1);
    // The guest connects (as the unlock popup's ask does): the scene flow puts up its loading
    // screen and closes every popup once the login succeeds.
    ActionsFlow::getInstance().onGuestConnectFb();
    ASSERT_TRUE(runUntil([&] { return pop->isDisposed(); }));
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(lifeSentEvents(), 1);
    EXPECT_TRUE(inbox->autoSync());
}

TEST_F(PopInboxTest, AnEmptyInboxOffersTheLoginToAGuestAndTheInvitePopupToASocialPlayer) {
    begin(1024, 768, true);
    auto pop = open();
    ASSERT_NE(pop->emptyButton(), nullptr);
    EXPECT_EQ(pop->emptyLabel()->text(), Locale::getText("pop_Inbox/lb_connect"));
    // Centred in the empty list.
    const auto list = centreOf(*pop->list()), button = centreOf(*pop->emptyButton());
    EXPECT_NEAR(button.x, list.x, 1);
    EXPECT_NEAR(button.y, list.y, 1);
    tapOn(*pop->emptyLabel());
    EXPECT_EQ(network().argsOf("authenticate").size(), 1u);
    EXPECT_FALSE(pop->isDisposed());
    ASSERT_TRUE(runUntil([] { return FacebookService::getInstance().fbApi()->isLoggedIn(); }));
}

TEST_F(PopInboxTest, AnEmptyInboxOfASocialPlayerOpensTheInvitePopupAndClosesOrShowsTheNoticeOffline) {
    begin(1024, 768, true);
    logIn();
    auto pop = open();
    EXPECT_EQ(pop->emptyLabel()->text(), Locale::getText("pop_Inbox/lb_invite"));
    tapOn(*pop->emptyButton());
    auto invite = top<PopInviteFriends>();
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->type(), PopInviteFriends::INVITE_FRIENDS);
    run(0.4);
    EXPECT_TRUE(pop->isDisposed());
}

TEST_F(PopInboxTest, OfflineTheEmptyInboxClosesWithTheConnectionNotice) {
    begin(1024, 768, false);
    auto pop = open();
    tapOn(*pop->emptyButton());
    ASSERT_NE(ConnectFailedNotification::instance(), nullptr);
    EXPECT_FALSE(pop->isDisposed());
    ConnectFailedNotification::hide();
    run(0.4);
    EXPECT_TRUE(pop->isDisposed());
}

}  // namespace
}  // namespace tozzle::test
