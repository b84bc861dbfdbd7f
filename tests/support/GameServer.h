#pragma once
// The game server for tests, on a LoopbackServer: the REST resources under the version
// path, behind HTTP digest authentication computed the way the game computes it, with
// scripted replies and failures, and a log of every request as the server understood it.
//
// A request without valid digest headers is answered 401 with the current challenge
// (unless digest is switched off). A valid one goes, in this order, to the next scripted
// reply of its method and resource, to the fixed reply of them, to the handler of them, to
// the last added path route that matches, else gets 404. Stateful servers (users, scores,
// products, inbox, friends, batch) plug in through on() and route().
//
// The packaged cpp-httplib hands over header values percent-decoded, the digest uri too, and
// the path decoded; the server rebuilds the target the game sent (every byte of the path but
// the unreserved ones and "/" percent-encoded, the query as received) and checks the digest
// against it, and the header's uri against its decoded form.
//
// Handlers run on the server's threads; everything else may be called from the test.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackServer.h"

namespace testsupport {

// One request as the game server reads it.
struct GameRequest {
    ReceivedRequest http;                // as received
    std::string target;                  // path and query as the client sent them (see below)
    std::string resource;                // "config", "promo", "register", "" (user data), "friends", ...
    std::string userId;                  // from the path, decoded; "" when the path names none
    std::string rest;                    // the path after the resource, without slashes at its ends
    std::optional<nlohmann::json> data;  // the form field "data" parsed as JSON, when it parses
    std::map<std::string, std::string> authorization;  // digest parameters; empty without the header
    bool authenticated = false;          // the digest checked out against the current challenge
    bool challenged = false;             // answered 401

    std::string header(std::string_view name) const { return http.headers.get(name).value_or(""); }
    std::string auth(const std::string& key) const;
};

struct GameReply {
    int statusCode = 200;
    std::string body;
    std::string contentType = "application/json";
    HeaderList headers;
    std::chrono::milliseconds delay{0};  // LoopbackServer::forever: never answers
    bool dropConnection = false;         // closes after the header

    static GameReply json(const nlohmann::json& body);
    static GameReply properties(const nlohmann::json& properties);  // {"properties": ...}
    static GameReply xml(std::string text);
    static GameReply text(std::string body, std::string contentType = "text/plain");  // empty or broken bodies
    static GameReply status(int code, std::string body = "");
    static GameReply never();
    static GameReply dropped();
};

class GameServer {
public:
    struct Challenge {
        std::string realm = "tozzle-test";
        std::string nonce = "dGVzdC1ub25jZS0x==";
        std::string opaque = "5ccc069c403ebaf9f0171e9517f40e41";
        std::optional<std::string> qop = std::string("auth");  // none: no qop offered
    };
    using Handler = std::function<GameReply(const GameRequest&)>;

    static constexpr const char* DEFAULT_PASSWORD = "Tz-loopback-pass-123";  // 20 printable characters

    explicit GameServer(std::string password = DEFAULT_PASSWORD, std::string versionPath = "v0.3/");
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    void start();
    void stop();
    int port() const { return http_.port(); }
    std::string host() const;  // "127.0.0.1:<port>"
    // Points the game's server settings at this server (http, host, password) and has
    // AppConfig read them again with the device detection redone.
    void useInGame() const;
    LoopbackServer& http() { return http_; }

    // Digest.
    void setChallenge(Challenge challenge);
    Challenge challenge() const;
    // The Www-Authenticate text sent with a 401; "" builds it from the challenge.
    void setChallengeText(std::string text);
    std::string challengeText() const;
    void requireDigest(bool on);
    // The next `count` requests are answered 401 even when their digest is right, as when a
    // nonce has expired; always: every request is.
    void challengeNext(std::size_t count = 1);
    void challengeAlways(bool on);
    const std::string& password() const { return password_; }
    // The digest response the game sends for these values (the digest password is the user
    // name followed by the shared password).
    static std::string expectedResponse(const std::map<std::string, std::string>& authorization,
                                        const std::string& password, const std::string& method,
                                        const std::string& body, const std::optional<std::string>& offeredQop);

    // Replies by method ("GET", "PUT", "POST", "DELETE") and resource.
    void on(const std::string& method, const std::string& resource, Handler handler);
    void reply(const std::string& method, const std::string& resource, GameReply reply);
    void replyOnce(const std::string& method, const std::string& resource, GameReply reply);
    // Replies by a regular expression on the whole path (as LoopbackServer::on).
    void route(const std::string& method, const std::string& pathPattern, Handler handler);
    void clearReplies();

    std::vector<GameRequest> requests() const;  // every request, challenged ones too
    std::vector<GameRequest> requests(const std::string& method, const std::string& resource) const;
    std::size_t requestCount() const;
    void clearLog();

private:
    struct Route;
    using Key = std::pair<std::string, std::string>;

    void serve(const ReceivedRequest& received, Reply& out);
    GameRequest understand(const ReceivedRequest& received) const;
    bool verify(const GameRequest& request) const;  // under the lock
    GameReply answer(const GameRequest& request);

    LoopbackServer http_;
    std::string password_;
    std::string versionPath_;

    mutable std::mutex mutex_;
    Challenge challenge_;
    std::string challengeText_;
    bool requireDigest_ = true;
    std::size_t challengeNext_ = 0;
    bool challengeAlways_ = false;
    std::map<Key, std::deque<GameReply>> once_;
    std::map<Key, GameReply> fixed_;
    std::map<Key, Handler> handlers_;
    std::vector<Route> routes_;
    std::vector<GameRequest> log_;
};

}  // namespace testsupport
