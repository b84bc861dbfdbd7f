/*
 * Covers the simulated social network: login, logout, graph requests and the request dialog. Calls
 * return without a result, and frame() later delivers it as an event, as the request's callback,
 * or as both for a failed graph request. Outcomes come from script() or from the desktop settings,
 * and most of the operations also depend on whether a session is open. The network is a shared
 * instance, so tests that need a new start reset it, change the settings, fetch it again and
 * attach the listener anew.
 */
#include "StandInFixture.h"

#include <optional>
#include <vector>

using platform::NativeOutcome;
using platform::Settings;
using platform::SocialNetwork;
using platform::SocialNetworkEvent;
using Kind = platform::SocialNetworkEvent::Kind;

namespace {

class SocialNetworkTest : public platform::test::StandInTest {
protected:
    // Every event the network raises, in order.
    void listen(SocialNetwork& network) {
        // Belongs to one network instance, so it has to be called again after
        // SocialNetwork::reset(). The captured fixture must outlive any frame that raises events.
        network.addEventListener([this](const SocialNetworkEvent& e) { events.push_back(e); });
    }
    std::vector<SocialNetworkEvent> events;
};

TEST_F(SocialNetworkTest, LoginEndsAsScriptedAndOnlyOnALaterFrame) {
    struct Case {
        NativeOutcome outcome;
        std::optional<Kind> event;  // none: the login screen stays open
        bool authenticated;
    };
    const Case cases[] = {
        {NativeOutcome::Success, Kind::LoggedIn, true},
        {NativeOutcome::Cancel, Kind::LoginCancelled, false},
        {NativeOutcome::Failure, Kind::LoginFailed, false},
        {NativeOutcome::TimeOut, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // A fresh instance for each case. The first one leaves an open session, which the later
        // ones expect to be closed, and at(0) below reads the first recorded call.
        SocialNetwork::reset();
        events.clear();
        auto& network = SocialNetwork::instance();
        listen(network);
        network.script("authenticate", c.outcome);
        network.authenticate("public_profile,user_friends");
        EXPECT_TRUE(events.empty()) << "answered inside the call";
        frame();
        if (c.event) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].kind, *c.event);
        } else {
            EXPECT_TRUE(events.empty());
        }
        EXPECT_EQ(network.isAuthenticated(), c.authenticated);
        // The token is empty exactly when no session is open.
        EXPECT_EQ(network.accessToken().empty(), !c.authenticated);
        EXPECT_EQ(network.argsOf("authenticate").at(0)["permissions"], "public_profile,user_friends");
    }
}

TEST_F(SocialNetworkTest, MeAnswersTheFieldsAskedForWithTheSessionsToken) {
    // Set before the network is fetched, so that its account is built with these counts.
    Settings::instance().social.desktopFriendsInGame = 2;
    Settings::instance().social.desktopFriendsNotInGame = 1;
    Settings::instance().social.desktopInvitableFriends = 1;
    auto& network = SocialNetwork::instance();
    // Opens a session directly, without a login and its event.
    network.setAuthenticated(true);
    std::optional<nlohmann::json> answer;
    network.graphRequest("me", SocialNetwork::GET,
                         {{"fields", "id,first_name,currency,friends.fields(id,installed),invitable_friends"},
                          {"access_token", network.accessToken()}},
                         [&](bool ok, const nlohmann::json& data) {
                             EXPECT_TRUE(ok) << data.dump();
                             answer = data;
                         });
    EXPECT_FALSE(answer);
    frame();
    ASSERT_TRUE(answer);
    const auto& me = *answer;
    // A default-constructed Settings supplies the expected id, as this test leaves the player's id
    // alone.
    EXPECT_EQ(me["id"], Settings().social.desktopPlayerId);
    EXPECT_EQ(me["first_name"], "Desktop");
    EXPECT_FALSE(me.contains("last_name"));  // not asked for
    EXPECT_TRUE(me["currency"].is_object());
    const auto& friends = me["friends"]["data"];
    // 2 in the game plus 1 outside it, with those in the game first.
    ASSERT_EQ(friends.size(), 3u);
    EXPECT_EQ(friends[0]["installed"], true);
    EXPECT_EQ(friends[1]["installed"], true);
    EXPECT_EQ(friends[2]["installed"], false);
    EXPECT_FALSE(friends[0].contains("first_name"));  // only the friends' fields asked for
    EXPECT_NE(friends[0]["id"], friends[1]["id"]);
    const auto& invitable = me["invitable_friends"]["data"];
    ASSERT_EQ(invitable.size(), 1u);
    // No field list was given for invitable_friends, so picture and name are part of the default
    // answer.
    EXPECT_TRUE(invitable[0]["picture"]["data"]["url"].is_string());
    EXPECT_TRUE(invitable[0]["name"].is_string());
}

TEST_F(SocialNetworkTest, ARequestWithoutTheSessionsTokenFailsAndTheRecordNeverHoldsAToken) {
    auto& network = SocialNetwork::instance();
    network.setAuthenticated(true);
    // A copy, because logout() empties the network's own token and the old value is still needed
    // for the last request.
    const std::string token = network.accessToken();
    struct Case {
        std::string sent;
        bool ok;
        const char* recorded;
    };
    const Case cases[] = {
        {token, true, SocialNetwork::TOKEN_OF_SESSION},
        {token + "x", false, SocialNetwork::TOKEN_OTHER},
        {"", false, SocialNetwork::TOKEN_OTHER},
    };
    for (const auto& c : cases) {
        // Leaves this round's request as the first recorded call, which at(0) relies on.
        network.clearCalls();
        std::optional<bool> ok;
        nlohmann::json data;
        network.graphRequest("me", SocialNetwork::GET, {{"access_token", c.sent}}, [&](bool o, const nlohmann::json& d) {
            ok = o;
            data = d;
        });
        frame();
        ASSERT_TRUE(ok);
        EXPECT_EQ(*ok, c.ok) << c.sent;
        if (!c.ok) {
            EXPECT_EQ(data["error"]["type"], "OAuthException");
        }
        // The record holds a marker in place of the token: one for the session's own, another for
        // a wrong or empty one.
        EXPECT_EQ(network.argsOf("graphRequest").at(0)["params"]["access_token"], c.recorded);
        // Searches the whole dump of the arguments. The altered token contains the real one, so
        // this would find either of them.
        EXPECT_EQ(nlohmann::json(network.calls().at(0).args).dump().find(token), std::string::npos);
    }
    // Logged out, even the old token is refused.
    network.logout();
    std::optional<bool> ok;
    // The same token was accepted in the first case. What has changed is that no session is open.
    network.graphRequest("me", SocialNetwork::GET, {{"access_token", token}}, [&](bool o, const nlohmann::json&) { ok = o; });
    frame();
    ASSERT_TRUE(ok);
    EXPECT_FALSE(*ok);
    EXPECT_EQ(log.find(token), std::string::npos);
}

TEST_F(SocialNetworkTest, GraphFailuresAndTimeOutsReachTheRequestAndTheGeneralEvent) {
    auto& network = SocialNetwork::instance();
    listen(network);
    network.setAuthenticated(true);
    // Unlike a login or a dialog, a graph request that times out isn't silent: both outcomes
    // answer with ok false and raise RequestFailed.
    for (auto outcome : {NativeOutcome::Failure, NativeOutcome::TimeOut}) {
        events.clear();
        network.script("graphRequest", outcome);
        int answers = 0;
        // Starts as true, so that false can only come from the callback.
        bool okSeen = true;
        network.graphRequest("me", SocialNetwork::GET, nlohmann::json::object(), [&](bool ok, const nlohmann::json&) {
            ++answers;
            okSeen = ok;
        });
        frame();
        // A second frame gives a duplicate answer the chance to show up in the count.
        frame();
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(okSeen);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, Kind::RequestFailed);
    }
    // A post is answered with the new object's id.
    network.script("graphRequest", NativeOutcome::Success);
    nlohmann::json posted;
    // The loop left TimeOut scripted, so Success had to be set again first. The null params carry
    // no access_token, and the reply still has an id.
    network.graphRequest("1/app:complete?level=x", SocialNetwork::POST, nullptr,
                         [&](bool, const nlohmann::json& d) { posted = d; });
    frame();
    EXPECT_TRUE(posted["id"].is_string());
}

TEST_F(SocialNetworkTest, RequestDialogEndsAsScripted) {
    struct Case {
        NativeOutcome outcome;
        std::optional<Kind> event;
    };
    const Case cases[] = {
        {NativeOutcome::Success, Kind::DialogFinished},
        {NativeOutcome::Cancel, Kind::DialogCancelled},
        {NativeOutcome::Failure, Kind::DialogFailed},
        {NativeOutcome::TimeOut, std::nullopt},
    };
    // One network serves all the cases, unlike in the login test: a dialog doesn't change the
    // session, so clearing the events is enough.
    auto& network = SocialNetwork::instance();
    listen(network);
    network.setAuthenticated(true);
    for (const auto& c : cases) {
        events.clear();
        network.script("appRequest", c.outcome);
        network.appRequest("Join me", "Invite", "", nullptr, "11,12", nullptr, true);
        EXPECT_TRUE(events.empty());
        frame();
        // A TimeOut leaves the dialog open with no event. The continue is needed because c.event
        // is empty and must not be dereferenced below.
        if (!c.event) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, *c.event);
        if (c.event == Kind::DialogFinished) {
            // The comma-separated recipients come back as an array, here "11" and "12".
            EXPECT_EQ(events[0].data["to"], nlohmann::json::array({"11", "12"}));
            EXPECT_TRUE(events[0].data["request"].is_string());
        }
    }
    // The first of four recorded calls. They were all made with the same arguments, so it speaks
    // for the rest.
    const auto args = network.argsOf("appRequest").at(0);
    EXPECT_EQ(args["to"], "11,12");
    EXPECT_TRUE(args["filters"].is_null());
    EXPECT_EQ(args["frictionless"], true);
}

TEST_F(SocialNetworkTest, ADialogWithoutALoginFails) {
    auto& network = SocialNetwork::instance();
    listen(network);
    // Nothing is scripted, so the failure comes from the missing session alone.
    network.appRequest("m", "t", "", nullptr, "11", nullptr, true);
    frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::DialogFailed);
}

TEST_F(SocialNetworkTest, LogoutAndTheNetworksOwnLogoutAnnounceItLater) {
    auto& network = SocialNetwork::instance();
    listen(network);
    network.setAuthenticated(true);
    network.logout();
    // The session and its token are gone as soon as logout() returns. Just the announcement waits
    // for the frame.
    EXPECT_FALSE(network.isAuthenticated());
    EXPECT_EQ(network.accessToken(), "");
    EXPECT_TRUE(events.empty());
    frame();
    // A single event also shows that setAuthenticated() raised no LoggedIn of its own.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::LoggedOut);

    network.setAuthenticated(true);
    events.clear();
    // The session is ended from the network's side, with the same result: closed at once,
    // announced on the next frame.
    network.expireSession();
    EXPECT_FALSE(network.isAuthenticated());
    frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::LoggedOut);
}

TEST_F(SocialNetworkTest, TheDesktopSettingsGiveTheStartAndTheAnswers) {
    struct Case {
        const char* session;
        const char* login;
        const char* dialog;
        bool supported;
        bool authenticated;
        std::vector<Kind> events;  // of a dialog, then of a login
    };
    const Case cases[] = {
        {"loggedOut", "success", "finish", true, false, {Kind::DialogFailed, Kind::LoggedIn}},
        {"loggedIn", "cancel", "cancel", true, true, {Kind::DialogCancelled, Kind::LoginCancelled}},
        {"loggedIn", "failure", "failure", true, true, {Kind::DialogFailed, Kind::LoginFailed}},
        {"loggedIn", "success", "finish", true, true, {Kind::DialogFinished, Kind::LoggedIn}},
        // A device without the extension: no call is ever answered.
        {"unavailable", "success", "finish", false, false, {}},
    };
    for (const auto& c : cases) {
        // Reset, then settings, then instance(): the new network takes its starting session from
        // the settings, so they have to be in place before it is fetched.
        SocialNetwork::reset();
        events.clear();
        auto& s = Settings::instance().social;
        s.desktopSession = c.session;
        s.desktopLogin = c.login;
        s.desktopDialog = c.dialog;
        auto& network = SocialNetwork::instance();
        listen(network);
        EXPECT_EQ(network.isSupported(), c.supported) << c.session;
        EXPECT_EQ(network.isAuthenticated(), c.authenticated) << c.session;
        EXPECT_EQ(network.accessToken().empty(), !c.authenticated) << c.session;
        // The dialog goes before the login. In the loggedOut row a successful login would open a
        // session, and the dialog would then finish instead of failing.
        network.appRequest("m", "t", "", nullptr, "11", nullptr, true);
        // A frame of its own for the dialog, so its event is in the list before the login is even
        // started.
        frame();
        network.authenticate("public_profile,user_friends");
        frame();
        std::vector<Kind> kinds;
        for (const auto& e : events) kinds.push_back(e.kind);
        // In the first row the dialog fails although the setting says "finish", because there is
        // no session. In the second the login is cancelled although a session is already open.
        EXPECT_EQ(kinds, c.events) << c.session << " " << c.login << " " << c.dialog;
    }
}

TEST_F(SocialNetworkTest, TheDesktopPlayerAndFriendsComeFromTheSettings) {
    auto& s = Settings::instance().social;
    s.desktopPlayerId = "777";
    s.desktopFirstName = "Mira";
    s.desktopLastName = "Stone";
    s.desktopFriendsInGame = 1;
    s.desktopFriendsNotInGame = 2;
    s.desktopInvitableFriends = 0;
    // Built straight from the settings, so neither a session nor a frame is needed.
    const auto account = platform::SocialAccount::fromSettings(s);
    EXPECT_EQ(account.id, "777");
    EXPECT_EQ(account.firstName, "Mira");
    EXPECT_EQ(account.lastName, "Stone");
    // 1 in the game plus 2 outside it. The installed one comes first, as the checks by index
    // expect.
    ASSERT_EQ(account.friends.size(), 3u);
    EXPECT_TRUE(account.friends[0].installed);
    EXPECT_FALSE(account.friends[1].installed);
    EXPECT_FALSE(account.friends[2].installed);
    EXPECT_TRUE(account.invitableFriends.empty());
    for (const auto& f : account.friends) {
        // The generated ids must not collide with the player's own, even when the settings choose
        // it.
        EXPECT_NE(f.id, "777");
        EXPECT_NE(f.id.front(), '-');  // a social id never reads as a guest's
    }
}

}  // namespace
