/*
 * Scripts the game's REST server on top of a loopback HTTP server. Each request passes through
 * serve(), which parses it, checks its digest, logs it, and then either sends a 401 or turns the
 * scripted answer into an HTTP reply. One mutex guards the challenge, the scripts and the log,
 * since server threads and the test use them together. That mutex is not recursive, so code
 * holding it must not call a method that locks. Handlers run after it is released.
 */
#include "support/GameServer.h"

#include <cctype>
#include <regex>

#include "game/Common/Configs/AppConfig.h"
#include "platform/core/Crypto.h"
#include "platform/runtime/Settings.h"

namespace testsupport {

namespace {

using nlohmann::json;

// The cast to unsigned char matters here and in upper(): std::tolower is undefined for negative
// values other than EOF, which bytes above 0x7F can be where char is signed.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Percent-decoding of a path: "+" stays a plus.
std::string decodePath(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An escape needs two hex digits after the "%"; a cut-off or malformed one such as "%4" or
        // "%zz" is copied as it stands. The check also keeps std::stoi from throwing.
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) && std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The path as the game encodes it: unreserved bytes and "/" as they are, the rest as %XX.
std::string encodePath(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        // Unsigned, so that the shift below gives a table index from 0 to 15: byte 0xC3 becomes
        // "%C3", where a negative char would index outside the table.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0x0F];
        }
    }
    return out;
}

// Returns a view into the caller's text, which must outlive it. Inner slashes stay: "//a/b/" gives
// "a/b".
std::string_view trimSlashes(std::string_view s) {
    while (!s.empty() && s.front() == '/') s.remove_prefix(1);
    while (!s.empty() && s.back() == '/') s.remove_suffix(1);
    return s;
}

// The parameters of a "Digest ..." Authorization value; quoted values unescaped.
std::map<std::string, std::string> parseAuthorization(const std::string& value) {
    // For "Digest qop=auth, nc=00000001" the result is qop "auth" and nc "00000001". Another
    // scheme gives an empty map, which verify() rejects. Names are lower-cased, a repeated name
    // keeps its last value, and a trailing piece without "=" ends the parse.
    std::map<std::string, std::string> params;
    if (lower(value.substr(0, 7)) != "digest ") return params;
    std::size_t i = 7;
    const std::size_t n = value.size();
    while (i < n) {
        while (i < n && (value[i] == ' ' || value[i] == ',')) ++i;
        const std::size_t keyStart = i;
        while (i < n && value[i] != '=') ++i;
        if (i >= n) break;
        std::string key = lower(value.substr(keyStart, i - keyStart));
        ++i;
        std::string v;
        if (i < n && value[i] == '"') {
            ++i;
            while (i < n && value[i] != '"') {
                // A backslash is dropped and the character after it taken literally, so an escaped
                // quote does not end the value.
                if (value[i] == '\\' && i + 1 < n) ++i;
                v += value[i++];
            }
            // Steps over the closing quote. If the quote is missing, i ends one past n, which the
            // loop condition still handles.
            ++i;
        } else {
            while (i < n && value[i] != ',') v += value[i++];
        }
        params[key] = v;
    }
    return params;
}

// The qop the client must name for a given offer. Both kinds, in either order and with any spaces,
// give "auth-int"; no offer gives "default", which selects the short hash in expectedResponse().
// Anything else must come back exactly as offered.
std::string expectedQop(const std::optional<std::string>& offered) {
    if (!offered) return "default";
    std::string compact;
    for (char c : *offered)
        if (c != ' ') compact += c;
    if (compact == "auth,auth-int" || compact == "auth-int,auth") return "auth-int";
    return *offered;
}

// Exactly eight lower-case hex digits: "0000000a" passes, "0000000A" and "1" do not.
bool isNonceCount(const std::string& nc) {
    if (nc.size() != 8) return false;
    for (char c : nc)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}

Reply toReply(const GameReply& g) {
    Reply r;
    r.status = g.statusCode;
    r.body = g.body;
    r.contentType = g.contentType;
    r.headers = g.headers;
    r.delay = g.delay;
    r.dropConnection = g.dropConnection;
    return r;
}

}  // namespace

// Defined here, so the header needs no <regex>. The pattern has to match the whole path, as
// answer() uses regex_match.
struct GameServer::Route {
    std::string method;
    std::regex pattern;
    Handler handler;
};

// A missing parameter reads as "", so callers cannot tell it from an empty one.
std::string GameRequest::auth(const std::string& key) const {
    auto it = authorization.find(key);
    return it == authorization.end() ? std::string() : it->second;
}

GameReply GameReply::json(const nlohmann::json& body) {
    GameReply r;
    r.body = body.dump();
    return r;
}

GameReply GameReply::properties(const nlohmann::json& properties) { return json({{"properties", properties}}); }

GameReply GameReply::xml(std::string text) {
    GameReply r;
    r.body = std::move(text);
    r.contentType = "application/xml";
    return r;
}

GameReply GameReply::text(std::string body, std::string contentType) {
    GameReply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

GameReply GameReply::status(int code, std::string body) {
    GameReply r;
    r.statusCode = code;
    r.body = std::move(body);
    r.contentType = "text/plain";
    return r;
}

// The delay is what holds the answer back; the status stays 200 and the body empty.
GameReply GameReply::never() {
    GameReply r;
    r.delay = LoopbackServer::forever;
    return r;
}

GameReply GameReply::dropped() {
    // The call finds the static member json(), while "json::" finds the nlohmann alias, because
    // lookup before "::" ignores functions.
    GameReply r = json({{"properties", json::object()}});
    r.dropConnection = true;
    return r;
}

GameServer::GameServer(std::string password, std::string versionPath)
    : password_(std::move(password)), versionPath_(std::move(versionPath)) {
    // Every path of these four methods goes to serve(), so scripting happens in this class and not
    // in the loopback server's own routes. The lambda holds this, which is why the class cannot be
    // copied.
    for (const char* method : {"GET", "PUT", "POST", "DELETE"})
        http_.on(method, ".*", [this](const ReceivedRequest& r, Reply& out) { serve(r, out); });
}

// http_ is the first member and so the last destroyed; without this stop, server threads could
// still use the mutex, scripts and log after those are gone.
GameServer::~GameServer() { http_.stop(); }

void GameServer::start() { http_.start(); }
void GameServer::stop() { http_.stop(); }

std::string GameServer::host() const { return "127.0.0.1:" + std::to_string(port()); }

// Copies the host as it is now, so start the server first and call this again if the port changes.
// The settings are written before AppConfig is reset, so that the new read finds them.
void GameServer::useInGame() const {
    auto& server = platform::Settings::instance().server;
    server.protocol = "http";
    server.host = host();
    server.password = password_;
    server.versionPath = versionPath_;
    tozzle::AppConfig::reset();
    tozzle::AppConfig::deviceIdentification();
}

// Takes effect at once: a request signed with the previous nonce fails verify() and is answered
// with the new challenge.
void GameServer::setChallenge(Challenge challenge) {
    std::lock_guard lock(mutex_);
    challenge_ = std::move(challenge);
}

GameServer::Challenge GameServer::challenge() const {
    std::lock_guard lock(mutex_);
    return challenge_;
}

// Changes only the text sent with a 401. verify() goes on checking against challenge_, so a client
// that follows a different realm or nonce in this text stays unauthenticated.
void GameServer::setChallengeText(std::string text) {
    std::lock_guard lock(mutex_);
    challengeText_ = std::move(text);
}

std::string GameServer::challengeText() const {
    std::lock_guard lock(mutex_);
    if (!challengeText_.empty()) return challengeText_;
    std::string text = "Digest realm=\"" + challenge_.realm + "\", nonce=\"" + challenge_.nonce + "\", opaque=\"" +
                       challenge_.opaque + "\"";
    // Without an offer the parameter is left out entirely, which is what expectedQop() treats as
    // "default".
    if (challenge_.qop) text += ", qop=\"" + *challenge_.qop + "\"";
    return text;
}

void GameServer::requireDigest(bool on) {
    std::lock_guard lock(mutex_);
    requireDigest_ = on;
}

// Sets the count and does not add to it: calling with 2 and then 1 leaves one challenge.
void GameServer::challengeNext(std::size_t count) {
    std::lock_guard lock(mutex_);
    challengeNext_ = count;
}

void GameServer::challengeAlways(bool on) {
    std::lock_guard lock(mutex_);
    challengeAlways_ = on;
}

std::string GameServer::expectedResponse(const std::map<std::string, std::string>& a, const std::string& password,
                                         const std::string& method, const std::string& body,
                                         const std::optional<std::string>& offeredQop) {
    using platform::Crypto;
    // Missing parameters hash as empty strings, so an incomplete header yields a response that can
    // be compared, not an error.
    auto get = [&a](const char* key) {
        auto it = a.find(key);
        return it == a.end() ? std::string() : it->second;
    };
    const std::string user = get("username");
    const std::string qop = expectedQop(offeredQop);
    // For user "7", realm "r" and password "pw" this hashes "7:r:7pw".
    const std::string ha1 = Crypto::md5Hex(user + ":" + get("realm") + ":" + user + password);
    // Only "auth-int" covers the body, so with plain "auth" a changed body does not alter the
    // response.
    const std::string ha2 = qop == "auth-int"
                                ? Crypto::md5Hex(upper(method) + ":" + get("uri") + ":" + Crypto::md5Hex(body))
                                : Crypto::md5Hex(upper(method) + ":" + get("uri"));
    // Without a qop the hash leaves out nc, cnonce and qop.
    if (qop == "default") return Crypto::md5Hex(ha1 + ":" + get("nonce") + ":" + ha2);
    return Crypto::md5Hex(ha1 + ":" + get("nonce") + ":" + get("nc") + ":" + get("cnonce") + ":" + qop + ":" + ha2);
}

// One handler is kept per method and resource; a second call replaces the first. The same holds
// for reply().
void GameServer::on(const std::string& method, const std::string& resource, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[{method, resource}] = std::move(handler);
}

void GameServer::reply(const std::string& method, const std::string& resource, GameReply reply) {
    std::lock_guard lock(mutex_);
    fixed_[{method, resource}] = std::move(reply);
}

// Replies queue up and are used one per request, in the order added, before any fixed reply.
void GameServer::replyOnce(const std::string& method, const std::string& resource, GameReply reply) {
    std::lock_guard lock(mutex_);
    once_[{method, resource}].push_back(std::move(reply));
}

// Routes add up, and a later one wins over an earlier one that also matches. The pattern is
// compiled here, so a malformed one throws in the test and not on a server thread.
void GameServer::route(const std::string& method, const std::string& pathPattern, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_.push_back({method, std::regex(pathPattern), std::move(handler)});
}

// Drops the scripted answers; the challenge settings and the log stay.
void GameServer::clearReplies() {
    std::lock_guard lock(mutex_);
    once_.clear();
    fixed_.clear();
    handlers_.clear();
    routes_.clear();
}

// Returns a copy, so a test can walk it while server threads append to the log.
std::vector<GameRequest> GameServer::requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<GameRequest> GameServer::requests(const std::string& method, const std::string& resource) const {
    std::lock_guard lock(mutex_);
    std::vector<GameRequest> out;
    for (const auto& r : log_)
        if (r.http.method == method && r.resource == resource) out.push_back(r);
    return out;
}

std::size_t GameServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return log_.size();
}

void GameServer::clearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

// With the default version path, "/v0.3/user/7/friends/x/" gives user "7", resource "friends" and
// rest "x", and "/v0.3/user/7" gives user "7" with resource "". Runs without the lock, as it reads
// no member but versionPath_, which stays as constructed.
GameRequest GameServer::understand(const ReceivedRequest& received) const {
    GameRequest r;
    r.http = received;
    r.target = encodePath(received.path) + (received.query.empty() ? "" : "?" + received.query);
    const std::string prefix = "/" + versionPath_;
    std::string_view path = received.path;
    if (path.substr(0, prefix.size()) == prefix) {
        path.remove_prefix(prefix.size());
        if (path.substr(0, 5) == "user/") {
            path.remove_prefix(5);
            // Tested before the split, which would otherwise take "register" for a user id with an
            // empty resource.
            if (trimSlashes(path) == "register") {
                r.resource = "register";
            } else {
                const auto slash = path.find('/');
                r.userId = std::string(path.substr(0, slash));
                std::string_view after = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
                const auto next = after.find('/');
                r.resource = std::string(after.substr(0, next));
                if (next != std::string_view::npos) r.rest = std::string(trimSlashes(after.substr(next + 1)));
            }
        } else {
            const auto slash = path.find('/');
            r.resource = std::string(path.substr(0, slash));
            if (slash != std::string_view::npos) r.rest = std::string(trimSlashes(path.substr(slash + 1)));
        }
    } else {
        // Outside the version path the whole path, slashes trimmed at its ends, serves as the
        // resource.
        r.resource = std::string(trimSlashes(path));
    }
    if (auto data = received.formField("data")) {
        // With exceptions off, bad JSON comes back as a discarded value, so data stays empty and
        // the request is still served.
        json parsed = json::parse(*data, nullptr, false);
        if (!parsed.is_discarded()) r.data = std::move(parsed);
    }
    if (auto authorization = received.headers.get("Authorization")) r.authorization = parseAuthorization(*authorization);
    return r;
}

// The caller holds mutex_. The checks compare the header with the current challenge first and hash
// last.
bool GameServer::verify(const GameRequest& r) const {
    if (r.authorization.empty()) return false;
    if (r.auth("realm") != challenge_.realm || r.auth("nonce") != challenge_.nonce) return false;
    if (r.auth("opaque") != challenge_.opaque) return false;
    if (r.auth("uri") != decodePath(r.target)) return false;
    // With no qop offered the header must still say "default" and carry a well-formed nc, although
    // the hash then uses neither.
    if (r.auth("qop") != expectedQop(challenge_.qop) || !isNonceCount(r.auth("nc"))) return false;
    auto signedParams = r.authorization;
    // For a path "/a b" the header's uri arrives as "/a b", but the client hashed "/a%20b", so the
    // encoded target is put back in a copy and the logged parameters stay as received.
    signedParams["uri"] = r.target;
    return r.auth("response") == expectedResponse(signedParams, password_, r.http.method, r.http.body, challenge_.qop);
}

void GameServer::serve(const ReceivedRequest& received, Reply& out) {
    GameRequest request = understand(received);
    bool challenged = false;
    {
        std::lock_guard lock(mutex_);
        // Computed even when digest is not required, so the log still shows whether the client
        // signed correctly.
        request.authenticated = verify(request);
        if (requireDigest_) {
            // A request with a wrong digest is refused here without using up challengeNext_; with
            // a count of 1, the next correctly signed request still gets its 401.
            if (!request.authenticated || challengeAlways_) {
                challenged = true;
            } else if (challengeNext_ > 0) {
                --challengeNext_;
                challenged = true;
            }
        }
        request.challenged = challenged;
        // Logged before the answer is made, so requests that get a delayed or dropped reply appear
        // in the log too.
        log_.push_back(request);
    }
    if (challenged) {
        out.status = 401;
        out.body = "unauthorized";
        // challengeText() locks mutex_ itself, so this has to come after the block above has
        // released it.
        out.headers.add("WWW-Authenticate", challengeText());
        return;
    }
    out = toReply(answer(request));
}

GameReply GameServer::answer(const GameRequest& request) {
    const Key key{request.http.method, request.resource};
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // A used-up queue stays in the map, hence the check for empty before falling through to
        // the fixed reply.
        if (auto it = once_.find(key); it != once_.end() && !it->second.empty()) {
            GameReply next = std::move(it->second.front());
            it->second.pop_front();
            return next;
        }
        if (auto it = fixed_.find(key); it != fixed_.end()) return it->second;
        // The handler is copied out and called after the lock is released, so it may itself call
        // on(), reply() or requests() without deadlock.
        if (auto it = handlers_.find(key); it != handlers_.end()) handler = it->second;
        // Walks backwards so that the last added route wins, and is skipped when a handler for the
        // resource was found.
        for (auto it = routes_.rbegin(); it != routes_.rend() && !handler; ++it)
            if (it->method == request.http.method && std::regex_match(request.http.path, it->pattern))
                handler = it->handler;
    }
    if (handler) return handler(request);
    return GameReply::status(404, "no reply for " + request.http.method + " " + request.http.path);
}

}  // namespace testsupport
