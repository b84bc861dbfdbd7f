/*
 * Checks how the inbox of gifts and requests follows the server while the player answers, hides or
 * deletes items. A sync replaces both lists, leaving out coin gifts and items whose answer is
 * still waiting in the batch queue, then sends UPDATE_INBOX and calls back with the outcome.
 * Hidden ids are kept apart from the items, and they lower the message count without removing
 * anything. The fixture logs in player p1 before each test, and its sync helper runs one sync to
 * the end, so it suits only syncs that call back.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"
#include "platform/net/HttpLoader.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle {
namespace {

using nlohmann::json;
using test::PlayerDataEnvironment;

// The sender and value are fixed because the tests tell items apart by type and id.
json item(const std::string& type, const std::string& id, const std::string& from = "9") {
    return {{"type", type}, {"fromUserId", from}, {"value", 1}, {"id", id}};
}

std::vector<std::string> ids(const std::vector<InboxItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.id);
    return out;
}

class UserInboxTest : public ::testing::Test {
protected:
    // The batch queue is kept per player, so a current profile has to be set before a test queues
    // answers.
    void SetUp() override {
        env.startServer();
        DataService::getInstance().setCurrentProfile(UserProfile::create("p1", nullptr, false));
    }
    // Replaces both lists on the server. An item left out of the arguments is thereby gone from
    // it, which is how tests make items disappear.
    void serverInbox(std::vector<json> gifts, std::vector<json> requests) {
        env.state.editPlayer("p1", [&](auto& p) {
            p.gifts = std::move(gifts);
            p.requests = std::move(requests);
        });
    }
    // Runs a sync and waits for its callback; the update_inbox counts it sent.
    std::optional<bool> sync(UserInbox& inbox, std::vector<int>* newMsg = nullptr) {
        // Stays empty if no callback arrives. Comparing it with true or false then fails, instead
        // of a missing callback passing for a failed sync.
        std::optional<bool> result;
        platform::ListenerHandle h;
        if (newMsg) {
            h = inbox.addEventListener(UserInbox::UPDATE_INBOX,
                                       [newMsg](platform::Event& e) { newMsg->push_back(e.dataAs<UserInbox::Update>()->newMsg); });
        }
        inbox.syncServerData([&](bool ok) { result = ok; });
        EXPECT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return result.has_value(); }));
        // The listener would otherwise outlive this call and report later syncs as well: three
        // syncs sharing one vector would record 3, 2, 2, -2, -2, -2. Without newMsg the handle is
        // empty and removing it does nothing.
        h.remove();
        return result;
    }
    PlayerDataEnvironment env;
};

TEST_F(UserInboxTest, ASyncTellsByHowMuchTheInboxGrew) {
    auto inbox = UserInbox::create("p1", false);
    std::vector<int> newMsg;
    serverInbox({item("life", "g1"), item("unlock", "g2")}, {item("life", "r1")});
    EXPECT_EQ(sync(*inbox, &newMsg), true);
    serverInbox({item("life", "g1"), item("unlock", "g2"), item("life", "g3")}, {item("life", "r1"), item("unlock", "r2")});
    EXPECT_EQ(sync(*inbox, &newMsg), true);
    serverInbox({item("life", "g3")}, {item("unlock", "r2"), item("life", "r3")});
    EXPECT_EQ(sync(*inbox, &newMsg), true);
    // newMsg is the change in the total, not the number of unseen items. The totals are 3, 5 and
    // 3, so the last sync reports -2 even though r3 is new. The parentheses keep the commas of the
    // list inside one macro argument.
    EXPECT_EQ(newMsg, (std::vector<int>{3, 2, -2}));
    EXPECT_EQ(ids(inbox->gifts), std::vector<std::string>{"g3"});
    EXPECT_EQ(ids(inbox->getRequests("unlock")), std::vector<std::string>{"r2"});
    EXPECT_EQ(inbox->messageCount(), 3);

    env.restart();   // stored
    auto restored = UserInbox::create("p1", false);
    EXPECT_EQ(ids(restored->requests), (std::vector<std::string>{"r2", "r3"}));
    EXPECT_EQ(restored->requests[0].fromUserId, "9");
}

TEST_F(UserInboxTest, CoinGiftsAreDropped) {
    auto inbox = UserInbox::create("p1", false);
    // Hidden before the item has ever arrived. After the sync the id is on neither list, although
    // the server still sends c1, so a dropped coin gift leaves no hidden id behind.
    inbox->addIgnoreInInbox("c1");
    serverInbox({item("coins", "c1"), item("life", "g1")}, {});
    EXPECT_EQ(sync(*inbox), true);
    EXPECT_EQ(ids(inbox->gifts), std::vector<std::string>{"g1"});
    EXPECT_FALSE(inbox->hasInIgnoreInInbox("c1"));
}

TEST_F(UserInboxTest, ItemsWhoseAnswerIsStillQueuedAreLeftOut) {
    auto inbox = UserInbox::create("p1", false);
    serverInbox({item("life", "g1"), item("life", "g2")}, {item("life", "r1"), item("unlock", "r2")});
    EXPECT_EQ(sync(*inbox), true);
    auto& batch = BatchRequestService::getInstance();
    // The inbox is not told about g1, so the queued answer alone keeps it out of the next sync.
    // The kind is passed with the id because gifts and requests are separate lists.
    batch.enableGiftsRequests({"g1"}, "gifts");   // accepted in the popup
    batch.deleteGiftRequest("r2", "requests");    // deleted in the popup
    // This removes r2 locally. The server has not received the queued deletion, so without the
    // check against the queue the next sync would bring r2 back.
    inbox->deleteGiftRequest("r2", "requests");
    EXPECT_EQ(sync(*inbox), true);                 // the server still lists both
    EXPECT_EQ(ids(inbox->gifts), std::vector<std::string>{"g2"});
    EXPECT_EQ(ids(inbox->requests), std::vector<std::string>{"r1"});
}

TEST_F(UserInboxTest, TheHiddenListCountsDuplicatesUntilTheNextSync) {
    auto inbox = UserInbox::create("p1", false);
    serverInbox({item("unlock", "u1"), item("life", "g1")}, {});
    EXPECT_EQ(sync(*inbox), true);
    inbox->addIgnoreInInbox("u1");
    inbox->addIgnoreInInbox("u1");
    // Two items minus two hidden entries. The same id was added twice and is subtracted twice,
    // although it hides one item.
    EXPECT_EQ(inbox->messageCount(), 0);
    EXPECT_EQ(inbox->getGifts("unlock").size(), 1u);   // hidden items are still there
    EXPECT_EQ(sync(*inbox), true);
    // The sync reduced the two entries for u1 to one, so the count is now 2 - 1 = 1.
    EXPECT_EQ(inbox->messageCount(), 1);
    EXPECT_TRUE(inbox->hasInIgnoreInInbox("u1"));
    serverInbox({item("life", "g1")}, {});             // gone from the server: unhidden
    EXPECT_EQ(sync(*inbox), true);
    EXPECT_FALSE(inbox->hasInIgnoreInInbox("u1"));

    env.restart();
    auto restored = UserInbox::create("p1", false);
    // No sync follows, so the last check depends on the hidden list being stored when an id is
    // added.
    restored->addIgnoreInInbox("g1");
    env.restart();
    EXPECT_TRUE(UserInbox::create("p1", false)->hasInIgnoreInInbox("g1"));
}

TEST_F(UserInboxTest, WhileThePopupHoldsTheInboxARepliesChangesNothing) {
    auto inbox = UserInbox::create("p1", false);
    serverInbox({item("life", "g1")}, {});
    EXPECT_EQ(sync(*inbox), true);
    // The server is emptied so that an applied reply would be visible as a lost g1.
    serverInbox({}, {});
    inbox->setAutoSync(false);
    bool called = false, updated = false;
    inbox->addEventListener(UserInbox::UPDATE_INBOX, [&](platform::Event&) { updated = true; });
    inbox->syncServerData([&](bool) { called = true; });
    // No callback comes in this state, so the end of the request is the sign to wait for, and the
    // sync helper cannot be used.
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([] { return platform::HttpLoader::shared().activeCount() == 0; }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(updated);
    EXPECT_EQ(ids(inbox->gifts), std::vector<std::string>{"g1"});
}

TEST_F(UserInboxTest, AFailedSyncKeepsTheLists) {
    auto inbox = UserInbox::create("p1", false);
    serverInbox({item("life", "g1")}, {});
    EXPECT_EQ(sync(*inbox), true);
    env.state.failResource("inbox", 500);
    EXPECT_EQ(sync(*inbox), false);
    EXPECT_EQ(ids(inbox->gifts), std::vector<std::string>{"g1"});
    for (const json& reply : {json{{"nothing", 1}}, json{{"properties", {{{"class", {"gift"}}}}}},
                              json{{"properties", {{{"class", {"gift"}}, {"properties", {{{"id", "x"}}}}}}}}}) {
        // The replies lack properties, hold a gift entry without properties, and list an item that
        // has only an id. Even the last is refused as a whole, so one incomplete item does not
        // empty the list.
        EXPECT_FALSE(inbox->applyInbox(reply)) << reply.dump();
        EXPECT_EQ(ids(inbox->gifts), std::vector<std::string>{"g1"});
    }
}

TEST_F(UserInboxTest, DeletingAnItemUnhidesItsId) {
    auto inbox = std::make_shared<UserInbox>();
    inbox->setUuid("p1");
    // The request below has the same id, which shows that a deletion goes by kind as well as id.
    inbox->gifts = {{"unlock", "9", 1, "u1"}};
    inbox->requests = {{"life", "9", 1, "u1"}};
    inbox->addIgnoreInInbox("u1");
    std::vector<int> newMsg;
    inbox->addEventListener(UserInbox::UPDATE_INBOX,
                            [&](platform::Event& e) { newMsg.push_back(e.dataAs<UserInbox::Update>()->newMsg); });
    inbox->deleteGiftRequest("u1", "other");   // removes no item, still unhides
    EXPECT_EQ(inbox->gifts.size(), 1u);
    EXPECT_FALSE(inbox->hasInIgnoreInInbox("u1"));
    inbox->deleteGiftRequest("u1", "requests");
    EXPECT_TRUE(inbox->requests.empty());
    EXPECT_EQ(inbox->gifts.size(), 1u);
    // Both calls announce an update, but a local deletion reports 0 rather than -1. A negative
    // number, as in the sync test, comes from comparing totals.
    EXPECT_EQ(newMsg, (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace tozzle
