/*
 * Drives FacebookMobile, and the FacebookService that holds it, against a scripted SocialNetwork.
 * init logs in unless the network is already authenticated, then asks for the player's own data
 * with a graph request and ends in one event; request dialogs report back through a callback, and
 * ogAction posts a won level. Answers arrive on later frames, so a test scripts the outcome, makes
 * the call, runs frames() and then reads the events, the login data and the arguments the network
 * recorded. Logging out differs, as its first event comes from within the call.
 */
#include "SocialTestKit.h"

#include <any>
#include <optional>
#include <regex>

#include "game/Services/facebook/FacebookMobile.h"
#include "platform/runtime/Settings.h"

namespace tozzle {
namespace {

using platform::NativeOutcome;
using platform::SocialNetwork;
using test::SocialTest;

constexpr const char* IN = FacebookEvent::LOGGED_IN_EVENT;
constexpr const char* OUT = FacebookEvent::LOGGED_OUT_EVENT;
constexpr const char* FAILED = FacebookEvent::LOG_IN_FAILED_EVENT;

class FacebookMobileTest : public SocialTest {};

TEST_F(FacebookMobileTest, LoginEndsInOneEvent) {
    struct Case {
        const char* name;
        bool available;
        bool alreadyAuthenticated;
        // Outcomes of the two network calls init may make, in order: the login, then the me
        // request. The second is reached once the first has succeeded or was not needed.
        NativeOutcome login;
        NativeOutcome me;
        nlohmann::json meAnswer;  // null: the network's own answer
        const char* event;
        bool loggedIn;
    };
    const Case cases[] = {
        {"consent given", true, false, NativeOutcome::Success, NativeOutcome::Success, nullptr, IN, true},
        {"login cancelled", true, false, NativeOutcome::Cancel, NativeOutcome::Success, nullptr, FAILED, false},
        {"login failed", true, false, NativeOutcome::Failure, NativeOutcome::Success, nullptr, FAILED, false},
        {"me fails", true, false, NativeOutcome::Success, NativeOutcome::Failure, nullptr, FAILED, false},
        {"me times out", true, false, NativeOutcome::Success, NativeOutcome::TimeOut, nullptr, FAILED, false},
        {"me answers an error", true, false, NativeOutcome::Success, NativeOutcome::Success,
         {{"error", {{"message", "rate limited"}}}}, FAILED, false},
        {"login kept from before", true, true, NativeOutcome::Failure, NativeOutcome::Success, nullptr, IN, true},
        {"network unavailable", false, false, NativeOutcome::Success, NativeOutcome::Success, nullptr, FAILED, false},
    };
    for (const auto& c : cases) {
        resetServices();
        events.clear();
        network().setSupported(c.available);
        if (c.alreadyAuthenticated) network().setAuthenticated(true);
        // For the login kept from before this scripts a failure, yet the case ends logged in,
        // which it could not if authenticate had been called.
        network().script("authenticate", c.login);
        // A request that succeeds but carries an error object counts as failed, so the outcome
        // alone does not decide the event.
        network().script("graphRequest", c.me, c.meAnswer);
        auto& fb = api();
        fb.init();
        // init has to return before the event goes out, even when the network is unavailable and
        // there is no answer to wait for. Listeners therefore do not run inside the call.
        EXPECT_TRUE(events.empty()) << c.name << ": announced inside init";
        frames();
        EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.name;
        EXPECT_EQ(fb.isLoggedIn(), c.loggedIn) << c.name;
        EXPECT_EQ(fb.getLoginData().has_value(), c.loggedIn) << c.name;
        EXPECT_EQ(network().argsOf("authenticate").size(), c.available && !c.alreadyAuthenticated ? 1u : 0u) << c.name;
    }
}

TEST_F(FacebookMobileTest, TheLoginDataIsTheMeAnswerAskedForWithTheSessionsToken) {
    auto& fb = api();
    fb.init();
    frames();
    ASSERT_EQ(network().argsOf("authenticate").at(0)["permissions"], "public_profile,user_friends");
    const auto me = network().argsOf("graphRequest").at(0);
    EXPECT_EQ(me["path"], "me");
    EXPECT_EQ(me["method"], "GET");
    EXPECT_EQ(me["params"],
              (nlohmann::json{
                  {"fields",
                   "id,first_name,last_name,currency,friends.fields(id,first_name,last_name,installed),invitable_friends"},
                  {"method", "GET"},
                  {"format", "json"},
                  {"suppress_http_code", "1"},
                  {"access_token", SocialNetwork::TOKEN_OF_SESSION}}));
    auto data = fb.getLoginData();
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, network().meReply(FacebookMobile::LOGIN_DATA_FIELDS));
    EXPECT_EQ((*data)["id"], network().account().id);
    EXPECT_TRUE((*data)["friends"]["data"].is_array());
    EXPECT_TRUE((*data)["invitable_friends"]["data"].is_array());
    EXPECT_EQ(fb.getFacebookToken(), network().accessToken());
    EXPECT_FALSE(fb.getFacebookToken().empty());
}

TEST_F(FacebookMobileTest, AFailedMeRequestKeepsTheEarlierLoginData) {
    auto& fb = api();
    fb.init();
    frames();
    const auto first = fb.getLoginData();
    ASSERT_TRUE(first);
    events.clear();
    // Scripted after a complete login, so a FAILED event now arrives while login data is still
    // present. Code listening for that event must not take the earlier data as gone.
    network().script("graphRequest", NativeOutcome::Failure);
    fb.init();  // authenticated already: only the data is asked for again
    frames();
    EXPECT_EQ(events, std::vector<std::string>{FAILED});
    EXPECT_EQ(fb.getLoginData(), first);
    EXPECT_EQ(network().argsOf("authenticate").size(), 1u);
}

TEST_F(FacebookMobileTest, LogOutDropsTheDataAndTheNetworkAnnouncesItToo) {
    auto& fb = api();
    fb.init();
    frames();
    events.clear();
    // One call leads to two logout events: the first from logOut itself, the second when the
    // network's own announcement is processed. A listener has to bear being told twice.
    fb.logOut();
    EXPECT_EQ(events, std::vector<std::string>{OUT});  // at once, from the call
    EXPECT_FALSE(fb.isLoggedIn());
    EXPECT_FALSE(fb.getLoginData());
    frames();
    EXPECT_EQ(events, (std::vector<std::string>{OUT, OUT}));  // and the network's own
    EXPECT_EQ(network().argsOf("logout").size(), 1u);
    EXPECT_EQ(fb.getFacebookToken(), "");

    // Logging in again brings new data.
    events.clear();
    fb.init();
    frames();
    EXPECT_EQ(events, std::vector<std::string>{IN});
    EXPECT_TRUE(fb.isLoggedIn());
}

TEST_F(FacebookMobileTest, TheNetworkLoggingThePlayerOutIsAnnounced) {
    auto& fb = api();
    fb.init();
    frames();
    events.clear();
    network().expireSession();
    frames();
    EXPECT_EQ(events, std::vector<std::string>{OUT});
    EXPECT_FALSE(fb.isLoggedIn());
}

TEST_F(FacebookMobileTest, LogOutWhereTheNetworkIsUnavailableOnlyDropsAndAnnounces) {
    network().setSupported(false);
    auto& fb = api();
    fb.logOut();
    // Had the network been asked to log out, its own announcement could show up here as a second
    // OUT.
    frames();
    EXPECT_EQ(events, std::vector<std::string>{OUT});
    EXPECT_TRUE(network().argsOf("logout").empty());
    EXPECT_FALSE(fb.isLoggedIn());
}

TEST_F(FacebookMobileTest, TheAccessTokenNeverReachesALog) {
    auto& fb = api();
    fb.init();
    frames();
    // Read before logOut, after which the token is empty. An empty string is found at position 0
    // of any text, so the searches below need a real one.
    const std::string token = fb.getFacebookToken();
    ASSERT_FALSE(token.empty());
    // The failing request leads to the log line looked for below. Without that line, an empty log
    // would pass the token search and prove nothing.
    network().script("graphRequest", NativeOutcome::Failure);
    fb.init();
    frames();
    fb.addRequest("m", "t", "", {"1"}, [](const std::any&) {});
    frames();
    fb.logOut();
    frames();
    Log::reset();  // closes the file
    const std::string file = env.readStorageFile("log.txt");
    EXPECT_NE(file.find("could not be read"), std::string::npos) << file;  // the log was written
    EXPECT_EQ(file.find(token), std::string::npos) << file;
    EXPECT_EQ(platformLog.find(token), std::string::npos) << platformLog;
}

// ---- request dialogs -----------------------------------------------------------------------

struct Sent {
    int calls = 0;
    std::any argument;
};

TEST_F(FacebookMobileTest, ARequestDialogCallsBackOnlyWhenItSent) {
    struct Case {
        const char* name;
        bool available;
        NativeOutcome dialog;
        bool called;
    };
    const Case cases[] = {
        {"finished", true, NativeOutcome::Success, true},
        {"cancelled", true, NativeOutcome::Cancel, false},
        {"failed", true, NativeOutcome::Failure, false},
        {"left open", true, NativeOutcome::TimeOut, false},
        // Nothing was sent, so the caller must not record, queue or count it as sent.
        {"network unavailable", false, NativeOutcome::Success, false},
    };
    for (const auto& c : cases) {
        resetServices();
        network().setSupported(c.available);
        network().setAuthenticated(true);
        // For the unavailable network the dialog is scripted to succeed, so the missing callback
        // can be put down to availability alone.
        network().script("appRequest", c.dialog);
        Sent sent;
        api().addRequest("Here is a life", "A life for you", "gift", {"11", "12"},
                         [&](const std::any& argument) {
                             ++sent.calls;
                             sent.argument = argument;
                         },
                         nlohmann::json{{"friend_uuid", "11"}, {"user_uuid", "7"}});
        EXPECT_EQ(sent.calls, 0) << c.name << ": called inside addRequest";
        frames();
        frames();
        EXPECT_EQ(sent.calls, c.called ? 1 : 0) << c.name;
        if (c.called) {
            // The pointer form of any_cast gives null on a type mismatch instead of throwing; the
            // argument must arrive as the nlohmann::json that was passed in.
            const auto* argument = std::any_cast<nlohmann::json>(&sent.argument);
            ASSERT_NE(argument, nullptr) << c.name;
            EXPECT_EQ(*argument, (nlohmann::json{{"friend_uuid", "11"}, {"user_uuid", "7"}})) << c.name;
        }
        const auto dialogs = network().argsOf("appRequest");
        ASSERT_EQ(dialogs.size(), c.available ? 1u : 0u) << c.name;
        if (c.available) {
            // The ids 11 and 12 are joined with a comma into the single to field.
            EXPECT_EQ(dialogs[0], (nlohmann::json{{"message", "Here is a life"},
                                                  {"title", "A life for you"},
                                                  {"data", "gift"},
                                                  {"filters", nullptr},
                                                  {"to", "11,12"},
                                                  {"excludeIds", nullptr},
                                                  {"frictionless", true}}))
                << c.name;
        }
    }
}

TEST_F(FacebookMobileTest, AFinishedDialogCallsBackOnceAndWithoutArgumentGivesAnEmptyOne) {
    network().setAuthenticated(true);
    auto& fb = api();
    Sent sent;
    fb.addRequest("m", "t", "", {"11"}, [&](const std::any& argument) {
        ++sent.calls;
        sent.argument = argument;
    });
    frames();
    ASSERT_EQ(sent.calls, 1);
    // An omitted argument arrives as an empty std::any, so a callback that may get none must test
    // has_value() before casting.
    EXPECT_FALSE(sent.argument.has_value());
    // Another dialog finishing (one the game did not open through this request) calls nothing.
    network().appRequest("other", "t", "", nullptr, "12", nullptr, true);
    frames();
    EXPECT_EQ(sent.calls, 1);
}

TEST_F(FacebookMobileTest, TheNextRequestReplacesTheCallbackOfACancelledOne) {
    network().setAuthenticated(true);
    auto& fb = api();
    int first = 0, second = 0;
    // A cancelled dialog leaves its callback unused, and the next addRequest has to overwrite it
    // together with its argument. The arguments 1 and 2 tell the requests apart: second ends at 2,
    // while a leftover first argument would make it 1.
    network().script("appRequest", NativeOutcome::Cancel);
    fb.addRequest("m", "t", "", {"11"}, [&](const std::any&) { ++first; }, 1);
    frames();
    network().script("appRequest", NativeOutcome::Success);
    fb.addRequest("m", "t", "", {"12"}, [&](const std::any& a) { second += std::any_cast<int>(a); }, 2);
    frames();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

TEST_F(FacebookMobileTest, ACallbackMayOpenTheNextDialog) {
    network().setAuthenticated(true);
    auto& fb = api();
    std::vector<int> calls;
    fb.addRequest("m", "t", "", {"11"}, [&](const std::any&) {
        calls.push_back(1);
        // The new callback is set while the old one is still running. If the old one were cleared
        // after its call instead of before, that would wipe out this one too and the list would
        // end at 1.
        fb.addRequest("m", "t", "", {"12"}, [&](const std::any&) { calls.push_back(2); });
    });
    frames(5);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

// ---- open-graph actions ----------------------------------------------------------------------

TEST_F(FacebookMobileTest, AWonLevelIsPostedUnderTheSocialPlayer) {
    network().setAuthenticated(true);
    becomeCurrent("1000042");
    auto& fb = api();
    // The level string is passed on with :0 added, so 12:3:4500 becomes 12:3:4500:0. The same
    // result is posted twice because the sixteen characters that follow it must differ from post
    // to post.
    fb.ogAction("complete", "level", "12:3:4500");
    fb.ogAction("complete", "level", "12:3:4500");
    frames();
    const auto posts = network().argsOf("graphRequest");
    ASSERT_EQ(posts.size(), 2u);
    // The game's web address is the configured one without its scheme, behind https.
    const std::regex shape(
        R"(1000042/tozzlemoor:complete\?level=https://www\.tozzlemoor\.com/og/level/12:3:4500:0/([a-z0-9]{16})/ios)");
    std::smatch first, second;
    // smatch keeps iterators into the string it matched, so the paths are copied into named
    // strings that live as long as first and second are read.
    const std::string a = posts[0]["path"], b = posts[1]["path"];
    ASSERT_TRUE(std::regex_match(a, first, shape)) << a;
    ASSERT_TRUE(std::regex_match(b, second, shape)) << b;
    EXPECT_NE(first[1].str(), second[1].str());
    EXPECT_EQ(posts[0]["method"], "POST");
    EXPECT_EQ(posts[0]["params"], nlohmann::json::object());
}

TEST_F(FacebookMobileTest, NoActionIsPostedForAGuestOrWithoutAPlayer) {
    network().setAuthenticated(true);
    auto& fb = api();
    // There is no current profile yet, so no id to post under. The network is authenticated for
    // both calls, which leaves the missing player and then the guest id as the reason that nothing
    // is posted.
    fb.ogAction("complete", "level", "1:1:100");
    becomeCurrent("-guest-1");
    fb.ogAction("complete", "level", "1:1:100");
    frames();
    EXPECT_TRUE(network().argsOf("graphRequest").empty());
}

TEST_F(FacebookMobileTest, TheApplicationsIdReachesTheExtensionAtConstruction) {
    platform::Settings::instance().social.appId = "4242";
    api();
    ASSERT_EQ(network().argsOf("init").size(), 1u);
    EXPECT_EQ(network().argsOf("init")[0]["appId"], "4242");
    EXPECT_EQ(network().appId(), "4242");
}

TEST_F(FacebookMobileTest, TheServiceHoldsOneInterface) {
    // The service starts without an interface: fbApi() is null until initApi() has run, so callers
    // must run that first or check the pointer.
    EXPECT_EQ(FacebookService::getInstance().fbApi(), nullptr);
    FacebookService::getInstance().initApi();
    EXPECT_NE(dynamic_cast<FacebookMobile*>(FacebookService::getInstance().fbApi()), nullptr);
    EXPECT_THROW(FacebookService(), std::logic_error);
}

}  // namespace
}  // namespace tozzle
