// The login chains run from the splash's Play on the started application against the
// loopback game server: the requests the server saw, the records written, the log lines,
// the analytics events and where each chain ended (level 1 or the world map).
#include "FlowTestKit.h"

#include <algorithm>
#include <set>

#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Preloader/SyncFbPreloader.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/PictureService.h"
#include "game/Services/ProductService.h"
#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/Services/facebook/FacebookEvent.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/NotInGameFriends.h"
#include "game/profiles/TypedRecord.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "support/SocialPictures.h"

namespace tozzle::test {
namespace {

using testsupport::GameReply;
using testsupport::GameRequest;

// A popup queued for the player before a new one logs in.
class QueuedPopup : public PopBaseClass {};

// The step lines the chains write, in the order written.
const std::set<std::string> CHAIN_LINES = {
    "INFOPlay Guest",         "INFOPlay FB",           "INFOValidate FB User Done", "INFOMerge completed: true",
    "INFOMerge completed: false", "INFOSync profile :true", "INFOSync profile :false", "INFOSync progress done",
    "INFOSync product callback: true", "INFOSync product callback: false", "INFOCreate game play", "INFOCreate map"};

class LoginChainsTest : public FlowTest {
protected:
    static constexpr const char* SOCIAL_ID = "100000000000001";  // the stand-in network's player

    ActionsFlow& flow() { return ActionsFlow::getInstance(); }
    static DataService& data() { return DataService::getInstance(); }

    void replyCatalogue() {
        env.server.reply("GET", "availableproducts",
                         GameReply::xml(readFile(std::filesystem::path(TOZZLE_BUNDLE_DIR) / ProductService::EMBEDDED_CATALOGUE)));
    }
    // Server up with a catalogue, started to the splash, the server's log emptied.
    void startOnline() {
        serverUp();
        replyPromo(nlohmann::json::array());
        replyCatalogue();
        start();
        ASSERT_TRUE(runUntil([&] { return splashUp(); }));
        ASSERT_TRUE(runUntil([] { return NetMonitorService::getInstance().isOnline(); }));
        env.server.clearLog();
    }
    // A player who has won the first levels on the server, so that a chain ends on the map.
    void wonOnServer(const std::string& uuid, int levels) {
        if (!env.state.hasPlayer(uuid)) env.state.addPlayer(uuid);
        env.state.editPlayer(uuid, [&](testsupport::GameServerState::Player& p) {
            for (int level = 1; level <= levels; ++level) p.scores[level] = {100, 3};
        });
    }

    std::size_t count(const std::string& line) const {
        auto lines = logLines();
        return std::size_t(std::count(lines.begin(), lines.end(), line));
    }
    std::vector<std::string> chainLines() const {
        std::vector<std::string> out;
        for (const auto& line : logLines())
            if (CHAIN_LINES.count(line)) out.push_back(line);
        return out;
    }
    // Play on the splash, then frames until the chain has reached one of its ends: the
    // level's board running or the map built, with the loading screen gone.
    void play(std::size_t endsBefore) {
        ASSERT_TRUE(splashUp());
        tapOn(*flow().splashMenu()->playButton());
        finishChain(endsBefore);
    }
    void finishChain(std::size_t endsBefore) {
        ASSERT_TRUE(runUntil([&] { return count("INFOCreate game play") + count("INFOCreate map") > endsBefore; }));
        // The map's screen goes half a second after it is built, the level's once its board runs.
        starter->engine().advanceTime(0.5);
        EXPECT_TRUE(runUntil([&] { return !loadingScreenUp(); }));
        EXPECT_EQ(flow().logoPreloader(), nullptr);
    }
    std::size_t ends() const { return count("INFOCreate game play") + count("INFOCreate map"); }

    // The game's requests that passed the digest check, in the order the server saw them.
    std::vector<GameRequest> seen() const {
        std::vector<GameRequest> out;
        for (auto& r : env.server.requests())
            if (r.authenticated && !r.challenged) out.push_back(r);
        return out;
    }
    static std::ptrdiff_t indexOf(const std::vector<GameRequest>& requests, const std::string& method,
                                  const std::string& resource, const std::string& userId) {
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const auto& r = requests[i];
            if (r.http.method == method && r.resource == resource && r.userId == userId) return std::ptrdiff_t(i);
        }
        return -1;
    }
    // The "Login" events: st2, st3, l and v.
    static std::vector<std::vector<std::string>> logins() {
        std::vector<std::vector<std::string>> out;
        for (const auto& args : platform::KontagentExtension::instance()->argsOf("customEvent"))
            if (args[0] == "Login") out.push_back({args[2], args[3], args[4], args[5]});
        return out;
    }

    static std::shared_ptr<UserProfile> storedProfile(const std::string& uuid) {
        return TypedRecord::load<UserProfile>(StorageService::getInstance().getUserProfile(uuid), UserProfile::RECORD_KEY);
    }
    static std::shared_ptr<UserProgress> storedProgress(const std::string& uuid) {
        return TypedRecord::load<UserProgress>(StorageService::getInstance().getUserProgress(uuid), UserProgress::RECORD_KEY);
    }
    static std::shared_ptr<UserProducts> storedProducts(const std::string& uuid) {
        return TypedRecord::load<UserProducts>(StorageService::getInstance().getUserProducts(uuid), UserProducts::RECORD_KEY);
    }

    // From the level or the map back to the splash with the back key; a level is quit first,
    // as its side bar's confirmation does, and the map comes back.
    void backToSplash() {
        if (flow().gamePlay()) {
            flow().exitGamePlay();
            starter->engine().advanceTime(0.5);
            ASSERT_TRUE(runUntil([&] { return AppConfig::currentPlace() == 1 && !loadingScreenUp(); }));
            // The lose popup opens on the map; the key closes it once it has faded in.
            starter->engine().advanceTime(0.5);
            frame();
            EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());
            EXPECT_EQ(PopupsManager::openPopupCount(), 0);
        }
        EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());
        ASSERT_TRUE(runUntil([&] { return splashUp() && !loadingScreenUp(); }));
    }
    void connect() {
        tapOn(*flow().splashMenu()->connectButton());
        ASSERT_TRUE(runUntil([&] { return flow().splashMenu()->isConnected(); }));
    }
    // A first guest start run to its end; the guest id.
    std::string firstGuestStart() {
        play(0);
        return data().uuidLastPlay();
    }
};

TEST_F(LoginChainsTest, AFirstGuestStartRegistersAloneFirstCreatesTheRecordsAndEntersLevelOne) {
    startOnline();
    std::string guest = firstGuestStart();
    ASSERT_FALSE(guest.empty());
    EXPECT_EQ(guest.front(), '-');

    // The registration went out alone and first; then the guest's reads, one after the other.
    auto requests = seen();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].resource, "register");
    ASSERT_TRUE(requests[0].data);
    EXPECT_EQ(*requests[0].data, (nlohmann::json{{"userId", guest}}));
    EXPECT_EQ(env.state.registered(), (std::vector<std::string>{guest}));
    EXPECT_TRUE(env.state.batchPosts().empty());
    EXPECT_TRUE(env.server.requests("POST", "merge-user").empty());
    auto user = indexOf(requests, "GET", "", guest), scores = indexOf(requests, "GET", "scores", guest);
    auto catalogue = indexOf(requests, "GET", "availableproducts", guest), owned = indexOf(requests, "GET", "products", guest);
    EXPECT_GT(user, 0);
    EXPECT_GT(scores, user);
    EXPECT_GT(catalogue, scores);
    EXPECT_GT(owned, catalogue);
    EXPECT_GE(indexOf(requests, "GET", "inbox", guest), 0);
    EXPECT_EQ(requests[std::size_t(user)].http.queryParam("newSession").value_or(""), "true");
    for (const auto& r : requests) EXPECT_FALSE(r.http.headers.has("AccessToken"));

    // The records: the profile with the guest's names, the progress with level 1 open.
    auto profile = storedProfile(guest);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->firstName(), "Guest");
    EXPECT_EQ(profile->lastName(), "Guest");
    auto progress = storedProgress(guest);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->length(), 1);
    EXPECT_FALSE(data().getAccountLink(guest));
    auto current = data().currentProfile();
    EXPECT_EQ(current->uuid(), guest);
    EXPECT_EQ(ServerService::getInstance().userIdDef(), guest);
    // A guest has no friends, and none are asked for.
    ASSERT_TRUE(current->inGameFriends() && current->notInGameFriends());
    EXPECT_TRUE(current->inGameFriends()->data.empty());
    EXPECT_TRUE(current->notInGameFriends()->data().empty());
    EXPECT_EQ(indexOf(requests, "GET", "friends", guest), -1);

    EXPECT_EQ(chainLines(), (std::vector<std::string>{"INFOPlay Guest", "INFOMerge completed: false",
                                                     "INFOSync profile :true", "INFOSync progress done",
                                                     "INFOSync product callback: true", "INFOCreate game play"}));
    EXPECT_EQ(logins(), (std::vector<std::vector<std::string>>{{"Guest-Connect", "", guest, guest}}));
    // Ended in level 1, without the map.
    EXPECT_EQ(flow().touchLevel(), 1);
    EXPECT_EQ(count("INFOCreate map"), 0u);
    EXPECT_FALSE(splashUp());
    EXPECT_TRUE(ProductService::getInstance().purchaseInitialized());
}

TEST_F(LoginChainsTest, AReturningGuestStartsFromTheStoredCopiesAndEndsOnTheMap) {
    startOnline();
    std::string guest = firstGuestStart();
    data().currentProfile()->setIngameCoins(250);  // the server's user data holds no coins

    starter.reset();
    resetFlow();
    env.restart();
    NetMonitorService::setProbeAddress(probe.url("/"));
    platform::KontagentExtension::reset();
    wonOnServer(guest, 2);
    env.server.clearLog();
    start();
    ASSERT_TRUE(runUntil([&] { return splashUp(); }));
    std::size_t before = ends();
    play(before);

    EXPECT_EQ(data().uuidLastPlay(), guest);  // no new guest
    auto requests = seen();
    EXPECT_EQ(indexOf(requests, "POST", "register", ""), -1);
    EXPECT_TRUE(env.server.requests("POST", "merge-user").empty());
    EXPECT_GE(indexOf(requests, "GET", "", guest), 0);
    EXPECT_EQ(data().currentProfile()->ingameCoins(), 250);
    EXPECT_EQ(storedProgress(guest)->length(), 3);  // levels 1 and 2 won, 3 open

    EXPECT_EQ(count("INFOCreate map"), 1u);
    EXPECT_TRUE(logHas("INFOLoading assets:popups_resource,map_resource,map_page0"));
    EXPECT_EQ(AppConfig::currentPlace(), 1);
    EXPECT_EQ(flow().mapPageIndex(), 0);
    EXPECT_EQ(logins(), (std::vector<std::vector<std::string>>{{"Guest-Connect", "", guest, guest}}));
}

TEST_F(LoginChainsTest, ASocialLoginAfterPlayingAsGuestLinksMergesWipesTheGuestAndUploadsTheFriends) {
    startOnline();
    std::string guest = firstGuestStart();
    auto guestProfile = data().currentProfile();
    guestProfile->setIngameCoins(300);
    guestProfile->setIngameCrystals(20);
    guestProfile->products()->setProductQuantity(ProductService::BST_HAMMER, 2);

    backToSplash();
    wonOnServer(SOCIAL_ID, 4);
    env.server.reply("POST", "merge-user", GameReply::properties(nlohmann::json::object()));
    env.server.reply("PUT", "friends", GameReply::properties(nlohmann::json::array()));
    connect();
    env.server.clearLog();
    play(ends());

    // The link, then the user data, the friend list and the merge to the social id.
    auto link = data().getAccountLink(SOCIAL_ID);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->uuidGs(), guest);
    auto requests = seen();
    auto user = indexOf(requests, "GET", "", SOCIAL_ID);
    auto friends = indexOf(requests, "PUT", "friends", SOCIAL_ID);
    auto merge = indexOf(requests, "POST", "merge-user", SOCIAL_ID);
    ASSERT_GE(user, 0);
    EXPECT_GT(friends, user);
    EXPECT_GT(merge, user);
    ASSERT_GE(friends, 0);
    ASSERT_GE(merge, 0);
    EXPECT_EQ(requests[std::size_t(friends)].data, (nlohmann::json{{{"id", "100000000000001101"}, {"name", "Ada"}},
                                                                  {{"id", "100000000000001102"}, {"name", "Bram"}},
                                                                  {{"id", "100000000000001103"}, {"name", "Cleo"}}}));
    EXPECT_EQ(requests[std::size_t(merge)].data, (nlohmann::json{{"sourceUserId", guest}}));
    for (const auto& r : requests) {
        if (r.userId == SOCIAL_ID) {
            EXPECT_FALSE(r.header("AccessToken").empty()) << r.target;
        }
    }

    // The guest's coins, bars and products on the device are emptied.
    EXPECT_EQ(storedProfile(guest)->ingameCoins(), 0);
    EXPECT_EQ(storedProfile(guest)->ingameCrystals(), 0);
    EXPECT_TRUE(storedProducts(guest)->data.empty());

    auto social = data().currentProfile();
    ASSERT_TRUE(social);
    EXPECT_EQ(social->uuid(), SOCIAL_ID);
    EXPECT_EQ(social->firstName(), "Desktop");
    EXPECT_EQ(social->lastName(), "Player");
    // The friends who play are synced with their ids; the others and the invitable ones
    // stay on the device.
    auto friendsRead = indexOf(requests, "GET", "friends", SOCIAL_ID);
    ASSERT_GE(friendsRead, 0);
    EXPECT_EQ(nlohmann::json::parse(requests[std::size_t(friendsRead)].header("Friends")),
              (nlohmann::json{"100000000000001101", "100000000000001102", "100000000000001103"}));
    ASSERT_TRUE(social->inGameFriends() && social->notInGameFriends());
    EXPECT_EQ(social->inGameFriends()->fbData().size(), 3u);
    EXPECT_EQ(social->notInGameFriends()->data().size(), 4u);
    EXPECT_EQ(logins().back(), (std::vector<std::string>{"FB-Connect", "", SOCIAL_ID, SOCIAL_ID}));
    EXPECT_TRUE(logHas("INFOValidate FB User Done"));
    EXPECT_TRUE(logHas("INFOMerge completed: true"));
    EXPECT_EQ(AppConfig::currentPlace(), 1);  // four levels won: the map
    EXPECT_FALSE(splashUp());

    // The player logs out and plays as guest: the linked guest, the merge to it with the
    // three fields, a progress copied from the social player's, and no social token.
    backToSplash();
    FacebookService::getInstance().fbApi()->logOut();
    ASSERT_TRUE(runUntil([&] { return !flow().splashMenu()->isConnected(); }));
    env.server.clearLog();
    play(ends());
    EXPECT_EQ(data().currentProfile()->uuid(), guest);
    EXPECT_EQ(storedProgress(guest)->length(), 5);
    requests = seen();
    merge = indexOf(requests, "POST", "merge-user", guest);
    ASSERT_GE(merge, 0);
    EXPECT_EQ(requests[std::size_t(merge)].data, ActionsFlow::mergeConfig(SOCIAL_ID));
    EXPECT_EQ((*requests[std::size_t(merge)].data)["fields"].size(), 3u);
    for (const auto& r : requests) EXPECT_FALSE(r.http.headers.has("AccessToken")) << r.target;
    EXPECT_EQ(data().fbAccessToken(), "");
    EXPECT_EQ(logins().back(), (std::vector<std::string>{"Guest-Connect", "", guest, guest}));
}

TEST_F(LoginChainsTest, AFirstStartWithTheServerDownEndsInLevelOneFromNewRecords) {
    startWithServer(false);
    std::string guest = firstGuestStart();
    ASSERT_FALSE(guest.empty());

    EXPECT_EQ(chainLines(), (std::vector<std::string>{"INFOPlay Guest", "INFOMerge completed: false",
                                                     "INFOSync profile :false", "INFOSync progress done",
                                                     "INFOSync product callback: false", "INFOCreate game play"}));
    // The registration stays queued for a later flush, and behind it the level's start; the
    // records stand on the device.
    const auto& queued = BatchRequestService::getInstance().queue(guest);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_NE(queued[0].uri.find("register"), std::string::npos);
    EXPECT_NE(queued[1].uri.find("levels/1/start/"), std::string::npos);
    EXPECT_TRUE(storedProfile(guest));
    EXPECT_EQ(storedProgress(guest)->length(), 1);
    EXPECT_TRUE(ProductService::getInstance().hasCatalogue());  // the embedded one
    EXPECT_EQ(flow().touchLevel(), 1);
    EXPECT_EQ(data().currentProfile()->uuid(), guest);
}

TEST_F(LoginChainsTest, AServerThatStopsAnsweringHalfWayLeavesEachStepToItsTimeOutAndTheChainEnds) {
    startOnline();
    for (const char* resource : {"", "scores", "availableproducts", "products", "inbox"})
        env.server.reply("GET", resource, GameReply::never());
    tapOn(*flow().splashMenu()->playButton());

    struct Step {
        const char* resource;
        const char* warning;
    };
    for (auto step : {Step{"", "WARNINGSync profile timed out"}, Step{"scores", "WARNINGSync progress timed out"},
                      Step{"availableproducts", "WARNINGSync product timed out"},
                      Step{"products", "WARNINGSync purchase timed out"}}) {
        ASSERT_TRUE(runUntil([&] { return !env.server.requests("GET", step.resource).empty(); })) << step.resource;
        for (int i = 0; i < 20; ++i) frame();
        EXPECT_TRUE(loadingScreenUp()) << step.resource;
        EXPECT_FALSE(logHas(step.warning));
        passTimeOut();
        frame();
        EXPECT_TRUE(logHas(step.warning));
    }
    finishChain(0);
    EXPECT_EQ(env.state.registered().size(), 1u);  // the first half was answered
    EXPECT_TRUE(logHas("INFOSync profile :false"));
    EXPECT_TRUE(logHas("INFOSync product callback: false"));
    EXPECT_TRUE(ProductService::getInstance().hasCatalogue());
    EXPECT_EQ(flow().touchLevel(), 1);
    // Nothing is left waiting: the back key leads to the splash.
    backToSplash();
}

TEST_F(LoginChainsTest, AGuestConnectingFromTheMapReturnsToTheSplashAndRunsTheSocialChainAtOnce) {
    startOnline();
    firstGuestStart();
    data().currentProfile()->progress()->updateProgress(1, 500, 3);  // level 2 opens: the map next time
    backToSplash();
    play(ends());
    ASSERT_EQ(AppConfig::currentPlace(), 1);
    std::size_t splashes = count("INFOAssets was loaded, splash appears");

    wonOnServer(SOCIAL_ID, 2);
    env.server.reply("POST", "merge-user", GameReply::properties(nlohmann::json::object()));
    IFacebook& fb = *FacebookService::getInstance().fbApi();
    int othersHeard = 0;
    auto other = fb.addEventListener(FacebookEvent::LOGGED_IN_EVENT, [&](platform::Event&) { ++othersHeard; });
    // A friend's picture drawn into the pictures' atlas on the map.
    testsupport::SocialPictures pictures;
    pictures.start();
    User friendOnMap;
    friendOnMap.setUuid("5001");
    ASSERT_TRUE(runUntil([&] { return PictureService::getInstance().getTexture(friendOnMap) != nullptr; }));
    ASSERT_TRUE(PictureService::getInstance().atlas());
    ConnectFailedNotification::show();
    PopupsManager::createPopup<QueuedPopup>();  // queued for the guest
    auto panel = std::make_shared<platform::Sprite>();
    Main::getInstance()->uiLayer()->addChild(panel);
    ASSERT_EQ(PopupsManager::openPopupCount(), 1);

    bool syncScreenSeen = false;
    onFrame = [&] { syncScreenSeen |= bool(std::dynamic_pointer_cast<SyncFbPreloader>(flow().logoPreloader())); };
    flow().onGuestConnectFb();
    ASSERT_TRUE(runUntil([&] { return syncScreenSeen; }));
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
    EXPECT_EQ(Main::getInstance()->uiLayer()->numChildren(), 0);
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_FALSE(PictureService::getInstance().atlas());
    finishChain(ends());

    EXPECT_EQ(count("INFOAssets was loaded, splash appears"), splashes + 1);
    EXPECT_TRUE(logHas("INFOPlay FB"));
    EXPECT_EQ(data().currentProfile()->uuid(), SOCIAL_ID);
    EXPECT_EQ(AppConfig::currentPlace(), 1);
    EXPECT_FALSE(splashUp());
    EXPECT_EQ(othersHeard, 1);  // another subscriber's listener was left in place
    // The guest's queued popup was dropped; the map opened nothing of it.
    EXPECT_TRUE(PopupsManager::dumpPopups().empty());
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);

    // Logged in now: asking again does nothing.
    auto logins = platform::SocialNetwork::instance().argsOf("authenticate").size();
    flow().onGuestConnectFb();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(platform::SocialNetwork::instance().argsOf("authenticate").size(), logins);
    EXPECT_FALSE(loadingScreenUp());
    other.remove();
}

TEST(LoginData, TheDigestSortsFriendsAndUploadsOnlyThoseWhoPlay) {
    nlohmann::json login = {
        {"id", "42"},
        {"first_name", "Ann"},
        {"last_name", "Lee"},
        {"friends",
         {{"data",
           {{{"id", "1"}, {"first_name", "Bo"}, {"last_name", "Ek"}, {"installed", true}},
            {{"id", "2"}, {"first_name", "Cy"}, {"last_name", "Fo"}},
            {{"id", "3"}, {"first_name", "Di"}, {"last_name", "Gu"}, {"installed", true}}}}}},
        {"invitable_friends", {{"data", {{{"id", "tok"}, {"name", "Ed Ho"}, {"picture", {{"data", {{"url", "http://p/1"}}}}}}}}}}};
    auto fb = ActionsFlow::getWrapFBLoginData(login);
    EXPECT_EQ(fb.uuid, "42");
    EXPECT_EQ(fb.firstName, "Ann");
    EXPECT_EQ(fb.lastName, "Lee");
    EXPECT_EQ(fb.frInGame, (nlohmann::json{{{"uuid", "1"}, {"firstName", "Bo"}, {"lastName", "Ek"}},
                                          {{"uuid", "3"}, {"firstName", "Di"}, {"lastName", "Gu"}}}));
    EXPECT_EQ(fb.frUpdate, (nlohmann::json{{{"id", "1"}, {"name", "Bo"}}, {{"id", "3"}, {"name", "Di"}}}));
    EXPECT_EQ(fb.frNotInGame,
              (nlohmann::json{{{"uuid", "2"}, {"firstName", "Cy"}, {"lastName", "Fo"}},
                              {{"uuid", "tok"}, {"firstName", "Ed Ho"}, {"lastName", ""}, {"url", "http://p/1"}}}));

    // Without friend lists (or with lists that are no lists) the three lists stay empty.
    for (const auto& bare : {nlohmann::json{{"id", "42"}}, nlohmann::json{{"id", "42"}, {"friends", "x"}, {"invitable_friends", {{"data", 3}}}}}) {
        auto empty = ActionsFlow::getWrapFBLoginData(bare);
        EXPECT_TRUE(empty.frInGame.empty() && empty.frNotInGame.empty() && empty.frUpdate.empty());
        EXPECT_TRUE(empty.frUpdate.is_array());
    }
}

TEST(LoginData, TheMapPageIsKeptToThePagesThatExist) {
    struct Case {
        int records, page;
    };
    for (auto c : {Case{0, 0}, Case{1, 0}, Case{60, 0}, Case{61, 0}, Case{500, 0}})
        EXPECT_EQ(ActionsFlow::mapPageFor(c.records), c.page) << c.records;
}

}  // namespace
}  // namespace tozzle::test
