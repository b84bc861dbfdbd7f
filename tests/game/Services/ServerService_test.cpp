/*
 * Sends requests through ServerService and HTTPDigestAuth to a loopback game server and checks
 * both ends: what the caller's handlers were told and what the server logged. Many tests go
 * through call(), which starts a request, pumps until a handler has run and returns the counts in
 * an Outcome. The digest challenge is shared between requests, so a first request after a reset is
 * normally logged twice, once challenged and once signed, while later ones are signed at once and
 * logged once. The expected request counts rest on this.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <stdexcept>

#include "ServicesTestKit.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/com/Log.h"

using namespace tozzle;
using nlohmann::json;
using testsupport::GameReply;
using testsupport::GameServer;

namespace {

// What one call reported.
struct Outcome {
    // Counts rather than flags, so that a handler running twice, or both handlers running, shows
    // up in the checks.
    int results = 0;
    int errors = 0;
    std::optional<ServerReply> reply;

    // Both handlers keep a pointer to this object, so it must outlive the request and must not
    // move while the request is under way.
    ServerService::ResultHandler onResult() {
        return [this](const ServerReply& r) {
            ++results;
            reply = r;
        };
    }
    ServerService::ErrorHandler onError() {
        return [this] { ++errors; };
    }
    bool ended() const { return results + errors > 0; }
};

// Closes every tag it opens, so deepXml(2) gives two opening tags followed by two closing ones.
// The text is well formed, which leaves its depth as the only ground for refusing it.
std::string deepXml(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<p>";
    for (int i = 0; i < depth; ++i) text += "</p>";
    return text;
}

struct ServerServiceTest : test::ServicesTest {
    // The method is the lower-case name of the call to make; with any other text no request starts
    // and the wait below fails.
    Outcome call(const std::string& method, const std::string& resource, const std::string& userId = "",
                 const json& params = nullptr, const std::string& format = "") {
        Outcome out;
        auto& s = ServerService::getInstance();
        if (method == "get") s.get(resource, out.onResult(), out.onError(), userId, format, "", params);
        if (method == "put") s.put(resource, out.onResult(), out.onError(), userId, format, "", params);
        if (method == "post") s.post(resource, out.onResult(), out.onError(), userId, format, "", params);
        // EXPECT rather than ASSERT, because GoogleTest's fatal checks can only be used in
        // functions that return void.
        EXPECT_TRUE(pumpUntil([&] { return out.ended(); })) << method << " " << resource;
        // Polls on after the first report so that a second one would still be counted. The
        // handlers point at the local Outcome, so the request has to be finished before it is
        // returned.
        settle(10);
        return out;
    }
};

TEST_F(ServerServiceTest, FirstRequestIsChallengedAndResentOnceWithTheDigestHeaders) {
    ServerService::getInstance().setAccessTockenDef("token-1");
    server.reply("GET", "scores", GameReply::properties(json::array({{{"class", {"score"}}}})));

    Outcome out = call("get", ServerService::GET_USER_SCORES, "-17");
    EXPECT_EQ(out.results, 1);
    EXPECT_EQ(out.errors, 0);
    ASSERT_TRUE(out.reply && !out.reply->isXml());
    EXPECT_EQ(out.reply->json()["properties"][0]["class"][0], "score");

    const auto log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    const auto& first = log[0];
    EXPECT_TRUE(first.challenged);
    // Before the challenge the request carries neither the access token nor a digest; both appear
    // only on the resent one.
    for (const char* name : {"Authorization", "Content-Type", "AccessToken", "platform"})
        EXPECT_FALSE(first.http.headers.has(name)) << name;

    const auto& resent = log[1];
    EXPECT_TRUE(resent.authenticated);
    EXPECT_EQ(resent.userId, "-17");
    EXPECT_EQ(resent.auth("username"), "-17");
    // The nonce count is eight hexadecimal digits and begins at one for a nonce not used before.
    EXPECT_EQ(resent.auth("nc"), "00000001");
    EXPECT_EQ(resent.auth("qop"), "auth");
    EXPECT_EQ(resent.auth("nonce"), server.challenge().nonce);  // its "==" kept
    EXPECT_EQ(resent.auth("uri"), "/v0.3/user/-17/scores?format=json");
    EXPECT_EQ(resent.auth("cnonce").size(), 32u);
    EXPECT_EQ(resent.header("AccessToken"), "token-1");
    EXPECT_EQ(resent.header("platform"), "android");
    EXPECT_EQ(resent.header("Content-Type"), "application/json");
    // The header's parameters in the order the server reads them.
    const std::string header = resent.header("Authorization");
    // Each search starts where the previous key was found, so a key that is present but comes too
    // early is reported as missing.
    std::size_t at = 0;
    for (const char* key : {"Digest username=\"", ", realm=\"", ", nonce=\"", ", uri=\"", ", qop=auth, nc=00000001, cnonce=\"",
                            ", response=\"", ", opaque=\""}) {
        const auto found = header.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in " << header;
        at = found;
    }
}

TEST_F(ServerServiceTest, NonceCountRisesPerRequestAndRestartsAfterANewChallenge) {
    server.reply("GET", "config", GameReply::properties(json::object()));
    for (int i = 0; i < 10; ++i) call("get", ServerService::GET_CONFIG);
    auto log = server.requests();
    // The first call is logged twice and the other nine once each, which makes eleven. Ten of
    // these are signed, so the count reaches ten, written in hexadecimal as 0000000a.
    ASSERT_EQ(log.size(), 11u);  // one challenge, then ten
    EXPECT_EQ(log.back().auth("nc"), "0000000a");
    EXPECT_TRUE(log.back().authenticated);
    std::set<std::string> cnonces;
    // Entry 0 went out unsigned and has no client nonce, so the loop starts at 1. Ten different
    // values in the set mean that none was used twice.
    for (std::size_t i = 1; i < log.size(); ++i) cnonces.insert(log[i].auth("cnonce"));
    EXPECT_EQ(cnonces.size(), 10u);

    server.challengeNext();  // the nonce has expired
    Outcome out = call("get", ServerService::GET_CONFIG);
    EXPECT_EQ(out.results, 1);
    log = server.requests();
    ASSERT_EQ(log.size(), 13u);
    // The call is first signed with the old nonce, as its eleventh use, and is challenged. The
    // resent request uses the new nonce, whose count starts again at one. These two entries bring
    // the log from 11 to 13.
    EXPECT_EQ(log[11].auth("nc"), "0000000b");
    EXPECT_TRUE(log[11].challenged);
    EXPECT_EQ(log[12].auth("nc"), "00000001");
}

// A request is resent once at most. Without that limit, a server that answers every attempt with
// 401 would keep it going round without end and the caller would hear nothing.
TEST_F(ServerServiceTest, ASecond401Fails) {
    server.challengeAlways(true);
    server.reply("GET", "inbox", GameReply::properties(json::array()));
    Outcome out = call("get", ServerService::GET_INBOX, "42");
    EXPECT_EQ(out.results, 0);
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(ServerServiceTest, A401WithoutUsableChallengeFailsWithoutResending) {
    // This challenge has neither a realm nor a nonce. A digest cannot be computed without them, so
    // the request has to fail after the first attempt.
    server.setChallengeText("Digest opaque=\"x\"");
    Outcome out = call("get", ServerService::GET_CONFIG);
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.results, 0);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ServerServiceTest, EveryFailureReachesTheErrorHandlerOnce) {
    // The case that gets no answer ends only through this timeout, so it is shortened from the two
    // seconds of the set-up.
    platform::Settings::instance().network.requestTimeoutSeconds = 1;
    struct Case {
        const char* name;
        GameReply reply;
    };
    // Each of these must end in one error and no result, even the 201 with a well-formed body. The
    // blank before the XML matters because the XML parser is chosen by a leading angle bracket, so
    // that text is read as JSON and fails. The deeply nested replies are well formed and must be
    // refused for their depth, as handling them recursively could exhaust the stack.
    const Case cases[] = {
        {"server error", GameReply::status(500, "{\"properties\":{}}")},
        {"not found", GameReply::status(404)},
        {"created is no success", GameReply::status(201, "{\"properties\":{}}")},
        {"empty body", GameReply::text("", "application/json")},
        {"broken JSON", GameReply::text("{\"properties\": [", "application/json")},
        {"broken XML", GameReply::text("<products><p></products>", "application/xml")},
        {"blank before XML", GameReply::text(" <products/>", "application/xml")},
        {"JSON nested beyond any reply", GameReply::text(std::string(100000, '[') + std::string(100000, ']'), "application/json")},
        {"XML nested beyond any reply", GameReply::text("<products>" + deepXml(100000) + "</products>", "application/xml")},
        {"dropped connection", GameReply::dropped()},
        {"no answer", GameReply::never()},
    };
    for (const auto& c : cases) {
        server.replyOnce("GET", "products", c.reply);
        Outcome out = call("get", ServerService::GET_PRODUCTS, "42");
        EXPECT_EQ(out.errors, 1) << c.name;
        EXPECT_EQ(out.results, 0) << c.name;
    }
}

TEST_F(ServerServiceTest, ARefusedConnectionReachesTheErrorHandlerOnce) {
    // Stops the server only after set-up has pointed the game at it, so the address is valid but
    // nothing listens there.
    server.stop();
    Outcome out = call("get", ServerService::GET_CONFIG);
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.results, 0);
}

TEST_F(ServerServiceTest, TheVersionPathComesFromTheSettings) {
    GameServer other(GameServer::DEFAULT_PASSWORD, "v0.4/");
    other.start();
    other.useInGame();
    // Drops the services again after the game has been pointed at the other server, so that the
    // next instance is built from the new settings.
    test::resetPlayerDataServices();
    EXPECT_EQ(AppConfig::restVersion(), "v0.4/");
    other.reply("GET", "config", GameReply::properties(json::object()));
    Outcome out;
    ServerService::getInstance().get(ServerService::GET_CONFIG, out.onResult(), out.onError());
    ASSERT_TRUE(pumpUntil([&] { return out.ended(); }));
    EXPECT_EQ(out.results, 1);
    EXPECT_EQ(other.requests("GET", "config").size(), 2u);  // challenged, then sent again
}

TEST_F(ServerServiceTest, RepliesParseAsXmlWhenTheyBeginWithAnAngleBracketElseAsJson) {
    server.replyOnce("GET", "availableproducts", GameReply::xml("<availableproduct><product id=\"p1\"/></availableproduct>"));
    Outcome xml = call("get", ServerService::GET_PRODUCTS_AVAILABLE, "42", nullptr, ServerService::RESULT_FORMAT_XML);
    ASSERT_EQ(xml.results, 1);
    ASSERT_TRUE(xml.reply->isXml());
    EXPECT_STREQ(xml.reply->xml()->child("availableproduct").child("product").attribute("id").value(), "p1");
    // An XML reply leaves the JSON value null, so a caller tells the two kinds apart with isXml().
    EXPECT_TRUE(xml.reply->json().is_null());

    // A line break and a blank before the brace do no harm here, whereas a blank before XML makes
    // the reply fail.
    server.replyOnce("GET", "config", GameReply::text(" \n{\"properties\":{\"appUrl\":\"u\"}}", "application/json"));
    Outcome js = call("get", ServerService::GET_CONFIG);
    ASSERT_EQ(js.results, 1);
    ASSERT_NE(js.reply->properties(), nullptr);
    EXPECT_EQ((*js.reply->properties())["appUrl"], "u");
}

// An exception from the result handler must not escape into the code that pumps the loader. It
// leads to the error handler instead, so a caller that fails halfway through a reply still gets
// its failure path. This is a case where both handlers run, once each.
TEST_F(ServerServiceTest, AThrowingResultHandlerIsFollowedByTheErrorHandler) {
    server.reply("GET", "config", GameReply::properties(json::object()));
    int results = 0, errors = 0;
    ServerService::getInstance().get(
        ServerService::GET_CONFIG,
        [&](const ServerReply&) {
            ++results;
            throw std::runtime_error("bad reply");
        },
        [&] { ++errors; });
    ASSERT_TRUE(pumpUntil([&] { return errors > 0; }));
    settle(10);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(errors, 1);
}

TEST_F(ServerServiceTest, PostSendsTheBodyAsTheDataFieldAndRegisterSignsWithAnEmptyUser) {
    server.reply("POST", "register", GameReply::properties(json::object()));
    server.reply("POST", "batch", GameReply::properties(json::array()));
    const json batch = {{"class", {"request", "collection"}}, {"properties", json::array({{{"class", {"request"}}}})}};

    // The first post meets the challenge and is logged twice. The batch post reuses that
    // challenge, so it is logged once and already signed.
    EXPECT_EQ(call("post", ServerService::POST_GUEST_REGISTER, "", {{"userId", "-1"}}).results, 1);
    EXPECT_EQ(call("post", ServerService::POST_BATCH, "-1", batch).results, 1);

    const auto reg = server.requests("POST", "register");
    ASSERT_EQ(reg.size(), 2u);  // challenged, then resent
    EXPECT_EQ(reg[1].http.path, "/v0.3/user/register");
    EXPECT_EQ(reg[1].http.query, "format=json");
    EXPECT_TRUE(reg[1].authenticated);
    // An empty id becomes guest in the address of other resources, but registering signs with the
    // empty name itself.
    EXPECT_EQ(reg[1].auth("username"), "");
    EXPECT_EQ(reg[1].data, json({{"userId", "-1"}}));
    // The JSON travels inside a form field, so the content type is that of a form and not the
    // service's JSON default.
    EXPECT_EQ(reg[1].header("Content-Type"), "application/x-www-form-urlencoded");

    const auto posted = server.requests("POST", "batch");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].authenticated);
    EXPECT_EQ(posted[0].auth("username"), "-1");
    EXPECT_EQ(posted[0].data, batch);
}

TEST_F(ServerServiceTest, AuthIntCoversTheBodyAndNoQopUsesTheShortForm) {
    struct Case {
        const char* name;
        std::optional<std::string> qop;
        const char* sent;
    };
    // When both kinds are offered, auth-int has to be chosen in either order. It includes a hash
    // of the body in the digest, so a successful check also shows that the body arrived as it was
    // signed. Without a qop, the digest is computed without the nonce count and client nonce.
    const Case cases[] = {
        {"auth and auth-int offered", "auth,auth-int", "auth-int"},
        {"the other order", "auth-int,auth", "auth-int"},
        {"no qop", std::nullopt, "default"},
    };
    server.reply("PUT", "friends", GameReply::properties(json::object()));
    for (const auto& c : cases) {
        // Forgetting the shared challenge makes each case start unsigned and pick up its own qop.
        // Clearing the log keeps the count at two per case instead of letting it add up.
        HTTPDigestAuth::resetShared();
        GameServer::Challenge challenge;
        challenge.qop = c.qop;
        server.setChallenge(challenge);
        server.clearLog();
        EXPECT_EQ(call("put", ServerService::PUT_FRIENDS, "42", json::array({{{"uuid", "7"}}})).results, 1) << c.name;
        const auto log = server.requests();
        ASSERT_EQ(log.size(), 2u) << c.name;
        EXPECT_TRUE(log[1].authenticated) << c.name;
        EXPECT_EQ(log[1].auth("qop"), c.sent) << c.name;
    }
}

TEST_F(ServerServiceTest, QuotedChallengeValuesMayHoldCommas) {
    GameServer::Challenge challenge;
    // Splitting the challenge at every comma would cut this realm down to its first word. The
    // digest would then be computed over the wrong realm and the server would refuse it.
    challenge.realm = "games, test";
    challenge.opaque = "a, b";
    server.setChallenge(challenge);
    server.reply("GET", "config", GameReply::properties(json::object()));
    EXPECT_EQ(call("get", ServerService::GET_CONFIG).results, 1);
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(server.requests()[1].authenticated);
    EXPECT_EQ(server.requests()[1].auth("realm"), "games, test");
}

TEST_F(ServerServiceTest, IdsArriveWholeAndTheDigestUriIsTheRequestTarget) {
    server.reply("GET", "scores", GameReply::properties(json::array()));
    // (A "/" in an id is encoded too, see the URL table; this server sees paths decoded.)
    EXPECT_EQ(call("get", ServerService::GET_USER_SCORES, "a b&c?d#e%f").results, 1);
    const auto log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].userId, "a b&c?d#e%f");
    EXPECT_EQ(log[1].resource, "scores");
    EXPECT_EQ(log[1].http.query, "format=json");
    EXPECT_EQ(log[1].auth("username"), "a b&c?d#e%f");
    // The log holds the id decoded in userId and the address as sent in target. The percent sign
    // in the id has to become %25, or decoding could change the id. The digest must be computed
    // over this encoded form, since signing the decoded path would not match.
    EXPECT_EQ(log[1].target, "/v0.3/user/a%20b%26c%3Fd%23e%25f/scores?format=json");
    EXPECT_TRUE(log[1].authenticated);  // the digest covered exactly that target
}

TEST_F(ServerServiceTest, QuotesInTheUserNameAreEscapedInTheHeader) {
    server.reply("GET", "config", GameReply::properties(json::object()));
    // config names no user in its path, so the name reaches the server only in the header.
    EXPECT_EQ(call("get", ServerService::GET_CONFIG, "q\"u\\").results, 1);
    const auto log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].header("Authorization").find("username=\"q\\\"u\\\\\""), std::string::npos);
    EXPECT_EQ(log[1].auth("username"), "q\"u\\");
    EXPECT_TRUE(log[1].authenticated);
}

TEST_F(ServerServiceTest, CustomHeadersAreSplitAtColonsAndNeverCarryTheAccessToken) {
    ServerService::getInstance().setAccessTockenDef("token-1");
    server.reply("GET", "friends", GameReply::properties(json::array()));
    call("get", ServerService::GET_USER_FRIENDS, "42", json::array({"7", "8"}));
    auto log = server.requests("GET", "friends");
    ASSERT_EQ(log.size(), 2u);
    // The friend ids travel as JSON text in a header of their own and not in the address. Unlike
    // the access token, this header is already on the unsigned first request.
    EXPECT_EQ(log[0].header("Friends"), "[\"7\",\"8\"]");
    EXPECT_EQ(log[1].header("Friends"), "[\"7\",\"8\"]");

    server.clearLog();
    int errors = 0, results = 0;
    auto request = HTTPDigestAuth::create("42", server.password());
    request->url = ServerService::getInstance().urlFor("get", "friends", "42");
    request->access_token = "token-1";
    request->content_type = "application/json";
    // The name is the text before the first colon and the value ends at the second, so
    // X-Extra:one:two sends only one, and an entry without a colon is dropped. AccessToken is
    // refused in both spellings because header names ignore case; the token comes from
    // access_token alone.
    request->headers = {"AccessToken:smuggled", "accesstoken:smuggled", "X-Extra:one:two", "NoColon"};
    request->resultHandler = [&](const ServerReply&) { ++results; };
    request->errorHandler = [&] { ++errors; };
    request->load();
    request.reset();  // the request keeps itself alive until it has reported
    ASSERT_TRUE(pumpUntil([&] { return results + errors > 0; }));
    EXPECT_EQ(results, 1);
    log = server.requests();
    // The challenge from the friends request is still shared, so this request is signed at once
    // and appears in the log once.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].http.headers.getAll("AccessToken"), std::vector<std::string>{"token-1"});
    EXPECT_EQ(log[0].header("X-Extra"), "one");
    EXPECT_FALSE(log[0].http.headers.has("NoColon"));
}

TEST_F(ServerServiceTest, NeitherTheAccessTokenNorThePasswordIsLogged) {
    Log::init();
    ServerService::getInstance().setAccessTockenDef("secret-token-XYZ");
    server.replyOnce("GET", "scores", GameReply::status(500));
    server.reply("GET", "config", GameReply::text("not json"));
    call("get", ServerService::GET_USER_SCORES, "42");
    call("get", ServerService::GET_CONFIG);
    // Adds a third kind of failure, a refused digest, to the server error and the unreadable body
    // above, so that each of these paths has had a chance to write to the log.
    server.challengeAlways(true);
    call("get", ServerService::GET_INBOX, "42");
    const std::string log = env.readStorageFile("log.txt");
    // Shows that failures were logged at all; on an empty log the searches below would pass
    // without proving anything.
    EXPECT_NE(log.find("Server request failed"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret-token-XYZ"), std::string::npos);
    EXPECT_EQ(log.find(server.password()), std::string::npos);
    // This is how the digest appears in the Authorization header, so finding it would mean that
    // the header had been logged.
    EXPECT_EQ(log.find("response="), std::string::npos);
}

}  // namespace
