/*
 * Carries one server request from load through send to a single ending in complete or fail. send
 * signs with the stored challenge when there is one; the first 401 makes onResponse store a new
 * challenge and go back through load, so the second attempt is signed with it. Challenge and count
 * sit in one process-wide object, so a 401 met by one request changes how later ones are signed.
 * ended_ turns reports after the ending into no-ops, and the callbacks handed to the loader and
 * the main queue hold the request alive until they are released.
 */
#include "game/Services/utils/HTTPDigestAuth.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>

#include <pugixml.hpp>

#include "game/Common/Configs/AppConfig.h"
#include "game/Services/utils/UrlEncoding.h"
#include "game/com/Log.h"
#include "platform/core/BoundedInput.h"
#include "platform/core/Crypto.h"
#include "platform/core/MainQueue.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

namespace {

struct Shared {
    std::string challenge;       // the last Www-Authenticate text received
    // Raised before each signed request and set to 0 with a new challenge, so the first request
    // signed under a nonce carries 00000001.
    std::uint32_t nonceCount = 0;
};

Shared& shared() {
    static Shared s;
    return s;
}

std::string lower(std::string s) {
    // Taking unsigned char matters: tolower is undefined for the negative values a plain char may
    // hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A value inside double quotes in the Authorization header.
std::string quotedValue(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        // Escapes what would end or distort the quoted text: a"b goes out as "a\"b", which
        // parseChallenge would read back as a"b.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The address as the log shows it: without the query.
std::string forLog(const std::string& url) { return url.substr(0, url.find('?')); }

// The digest challenge among a reply's Www-Authenticate fields.
std::string digestChallengeOf(const platform::HttpResponse& response) {
    const auto all = response.headers.getAll("WWW-Authenticate");
    for (const auto& value : all)
        if (lower(std::string(trim(value))).rfind("digest", 0) == 0) return value;
    // With no digest field the first field is handed back as it is; onResponse then fails the
    // request unless realm and nonce are both in it.
    return all.empty() ? std::string() : all.front();
}

}  // namespace

// A missing key and an empty value both give ""; callers that must tell them apart ask has first.
std::string HTTPDigestAuth::Challenge::get(const std::string& key) const {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

// load hands out shared_from_this, so a request has to be owned by a shared_ptr, as the one made
// here is.
std::shared_ptr<HTTPDigestAuth> HTTPDigestAuth::create(std::string user, std::string pass) {
    return std::make_shared<HTTPDigestAuth>(std::move(user), std::move(pass));
}

HTTPDigestAuth::HTTPDigestAuth(std::string user, std::string pass) : user(std::move(user)), pass(std::move(pass)) {}

const std::string& HTTPDigestAuth::sharedChallenge() { return shared().challenge; }
std::uint32_t HTTPDigestAuth::sharedNonceCount() { return shared().nonceCount; }
void HTTPDigestAuth::resetShared() { shared() = Shared{}; }

// Parameters are split at commas outside double quotes, so a quoted value may hold ", ";
// a backslash inside quotes takes the next character as it is. A parameter without "=" is
// skipped.
HTTPDigestAuth::Challenge HTTPDigestAuth::parseChallenge(std::string_view text) {
    // For example, Digest realm="a, b", qop=auth gives the scheme Digest, realm with the value a,
    // b and qop with the value auth.
    Challenge challenge;
    text = trim(text);
    std::size_t i = 0;
    while (i < text.size() && !isSpace(text[i])) ++i;
    challenge.scheme = std::string(text.substr(0, i));
    while (i < text.size()) {
        while (i < text.size() && (isSpace(text[i]) || text[i] == ',')) ++i;
        const std::size_t keyStart = i;
        while (i < text.size() && text[i] != '=' && text[i] != ',') ++i;
        // i stays on the comma here; the next round skips it, so the loop still moves on.
        if (i >= text.size() || text[i] == ',') continue;  // no "=": not a parameter
        const std::string key = lower(std::string(trim(text.substr(keyStart, i - keyStart))));
        ++i;
        while (i < text.size() && isSpace(text[i])) ++i;
        std::string value;
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                value += text[i++];
            }
            // If the closing quote is missing, i ends one past the text. The loops below test with
            // <, so parsing simply stops and the value read so far is kept.
            ++i;  // the closing quote
            while (i < text.size() && text[i] != ',') ++i;
        } else {
            const std::size_t valueStart = i;
            while (i < text.size() && text[i] != ',') ++i;
            value = std::string(trim(text.substr(valueStart, i - valueStart)));
        }
        // A repeated key keeps its last value.
        if (!key.empty()) challenge.params[key] = value;
    }
    return challenge;
}

std::string HTTPDigestAuth::qualityOfProtection(const Challenge& challenge) {
    // "default" makes generateResponse leave nc, cnonce and qop out of the final hash.
    if (!challenge.has("qop")) return "default";
    const std::string qop = challenge.get("qop");
    std::string compact;
    for (char c : qop)
        if (!isSpace(c)) compact += c;
    // When both kinds are offered, in either order and with any blanks, auth-int is taken, which
    // brings the body into the digest: "auth, auth-int" compacts to "auth,auth-int" and matches.
    if (compact == "auth,auth-int" || compact == "auth-int,auth") return "auth-int";
    return qop;
}

// Joins two hashes, one over the credentials and one over the request, with the nonce values
// between them. The server repeats the calculation from the header fields, so each value here must
// be the same text that send puts into the header.
std::string HTTPDigestAuth::generateResponse(const DigestInput& in) {
    using platform::Crypto;
    const std::string ha1 = Crypto::md5Hex(in.user + ":" + in.realm + ":" + in.password);
    const std::string ha2 = in.qop == "auth-int"
                                ? Crypto::md5Hex(in.method + ":" + in.uri + ":" + Crypto::md5Hex(in.body))
                                : Crypto::md5Hex(in.method + ":" + in.uri);
    if (in.qop == "default") return Crypto::md5Hex(ha1 + ":" + in.nonce + ":" + ha2);
    return Crypto::md5Hex(ha1 + ":" + in.nonce + ":" + in.nc + ":" + in.cnonce + ":" + in.qop + ":" + ha2);
}

std::string HTTPDigestAuth::nonceCountText(std::uint32_t count) {
    // Eight digits and the closing zero: 1 gives "00000001", and the largest 32-bit count,
    // "ffffffff", still fits.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(count));
    return buf;
}

// The count has eight hex digits; past the last it starts again at 1, never sending 0.
std::uint32_t HTTPDigestAuth::nextNonceCount(std::uint32_t count) { return count == 0xFFFFFFFFu ? 1u : count + 1u; }

// The METHOD_ constants are lower case; send compares and hashes the upper-case form made here.
std::string HTTPDigestAuth::wireMethod() const {
    std::string m = method;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return m;
}

std::string HTTPDigestAuth::formBody() const {
    // Without data the body is empty, with no "data=" in it either.
    if (!data) return "";
    // A text that is not valid UTF-8 is sent with replacement characters rather than not at all.
    return "data=" + UrlEncoding::component(data->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void HTTPDigestAuth::load() {
    try {
        send();
    } catch (const std::exception& e) {
        Log::error(Log::DEFAULT, "Server request could not be sent: ", wireMethod(), " ", forLog(url), ": ", e.what());
        // Posted rather than called, so the error handler runs after load has returned to its
        // caller; self keeps the request alive until then.
        auto self = shared_from_this();
        platform::MainQueue::instance().post([self] { self->fail(); });
    }
}

void HTTPDigestAuth::send() {
    using Method = platform::HttpRequest::Method;
    const std::string wire = wireMethod();
    Method m = Method::Get;
    if (wire == "PUT") m = Method::Put;
    else if (wire == "POST") m = Method::Post;
    else if (wire == "DELETE") m = Method::Delete;

    // A zero or negative setting still gives a time-out of one second.
    const int seconds = std::max(1, platform::Settings::instance().network.requestTimeoutSeconds);
    platform::HttpRequest request(m, url, std::chrono::seconds(seconds));
    const bool hasBody = m == Method::Put || m == Method::Post;
    std::string body;
    if (hasBody) {
        // Built once and kept, because auth-int hashes exactly the bytes that are sent.
        body = formBody();
        request.body = platform::HttpRequest::Raw{"application/x-www-form-urlencoded", body};
    }

    Shared& s = shared();
    // Until a challenge has been stored, the request goes out without the headers set in this
    // block, and a 401 is the expected way to get one.
    if (!s.challenge.empty()) {
        const Challenge challenge = parseChallenge(s.challenge);
        // Counted up before use, since a fresh challenge leaves the count at 0 and the first
        // number sent must be 1.
        s.nonceCount = nextNonceCount(s.nonceCount);
        DigestInput in;
        in.user = user;
        in.realm = challenge.get("realm");
        // The digest password is the user name followed by the shared password: user "ann" with
        // pass "xy" gives "annxy", so HA1 is taken over ann:realm:annxy.
        in.password = user + pass;
        in.nonce = challenge.get("nonce");
        in.nc = nonceCountText(s.nonceCount);
        // Drawn anew for each send, the one after a 401 included. If no random bytes can be had,
        // this throws and load turns it into a failure.
        in.cnonce = platform::Crypto::randomHex(16);
        in.qop = qualityOfProtection(challenge);
        in.method = wire;
        in.uri = UrlEncoding::requestTarget(url);
        in.body = body;

        // The header repeats the digest's own inputs; qop and nc go unquoted, the other values
        // through quotedValue.
        std::string authorization = "Digest username=" + quotedValue(in.user) + ", realm=" + quotedValue(in.realm) +
                                    ", nonce=" + quotedValue(in.nonce) + ", uri=" + quotedValue(in.uri) + ", qop=" + in.qop +
                                    ", nc=" + in.nc + ", cnonce=" + quotedValue(in.cnonce) +
                                    ", response=" + quotedValue(generateResponse(in));
        // Handed back only when the server gave one, even if its value is empty.
        if (challenge.has("opaque")) authorization += ", opaque=" + quotedValue(challenge.get("opaque"));
        request.headers.set("Authorization", authorization);
        // A form body is labelled as the form it is; the call's type names bodiless requests.
        if (!hasBody) request.headers.set("Content-Type", content_type);
        request.headers.set("AccessToken", access_token);
        request.headers.set("platform", AppConfig::PLATFORM());
    }

    for (const std::string& entry : headers) {
        const auto colon = entry.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = entry.substr(0, colon);
        if (platform::HttpHeaders::sameName(name, "AccessToken")) continue;  // only from the call's token
        // The value ends at a second colon: "X:a:b" sends X with the value a. An entry without a
        // colon has been skipped above.
        const auto second = entry.find(':', colon + 1);
        request.headers.add(name, entry.substr(colon + 1, second == std::string::npos ? std::string::npos
                                                                                         : second - colon - 1));
    }

    auto self = shared_from_this();
    platform::HttpLoader::shared().send(std::move(request),
                                        {[self](const platform::HttpResponse& r) { self->onResponse(r); },
                                         [self](const platform::HttpError& e) { self->onFailure(e); }, nullptr});
}

void HTTPDigestAuth::onResponse(const platform::HttpResponse& response) {
    if (ended_) return;
    if (response.status == 401) {
        const std::string challenge = digestChallengeOf(response);
        const Challenge parsed = parseChallenge(challenge);
        // A second 401 ends the request; without this check a server that keeps refusing would be
        // asked forever.
        if (resent_) {
            Log::error(Log::DEFAULT, "Server request refused again after authentication: ", wireMethod(), " ",
                       forLog(url));
            fail();
            return;
        }
        // Checked before anything is stored, so an unusable challenge does not replace the one
        // other requests sign with.
        if (!parsed.has("realm") || !parsed.has("nonce")) {
            Log::error(Log::DEFAULT, "Server request answered 401 without a usable challenge: ", wireMethod(), " ",
                       forLog(url));
            fail();
            return;
        }
        Shared& s = shared();
        // Challenge, count and flag must all be set before load, which signs from the first two
        // and whose answer is judged by the third.
        s.challenge = challenge;
        s.nonceCount = 0;
        resent_ = true;
        // Goes through load rather than send, so an exception in the second attempt also ends in
        // the error handler.
        load();
        return;
    }
    // Only 200 counts as success; another 2xx status ends in the error handler too.
    if (response.status != 200) {
        Log::error(Log::DEFAULT, "Server request failed: ", wireMethod(), " ", forLog(url), " status ", response.status);
        fail();
        return;
    }
    complete(response.body);
}

void HTTPDigestAuth::onFailure(const platform::HttpError& error) {
    if (ended_) return;
    Log::error(Log::DEFAULT, "Server request failed: ", wireMethod(), " ", forLog(url), ": ",
               platform::HttpError::kindName(error.kind));
    fail();
}

void HTTPDigestAuth::complete(const std::string& body) {
    std::optional<ServerReply> reply;
    if (!body.empty() && body.front() == '<') {
        auto doc = std::make_shared<pugi::xml_document>();
        // A failed parse leaves reply empty, which the check below turns into a failure. The
        // document is shared, so the tree lives as long as a reply refers to it.
        if (platform::BoundedInput::parseXml(*doc, body, pugi::parse_default))
            reply.emplace(std::shared_ptr<const pugi::xml_document>(doc));
    } else {
        nlohmann::json json = platform::BoundedInput::parseJson(body);
        if (!json.is_discarded()) reply.emplace(std::move(json));
    }
    if (!reply) {
        Log::error(Log::DEFAULT, "Server reply could not be parsed: ", wireMethod(), " ", forLog(url));
        fail();
        return;
    }
    ended_ = true;
    // Both handlers leave the members before either is called, so whatever they captured is
    // released afterwards, even when a handler holds this request itself.
    ResultHandler result = std::move(resultHandler);
    ErrorHandler error = std::move(errorHandler);
    resultHandler = nullptr;
    errorHandler = nullptr;
    if (!result) return;
    // Starts as true so that both catch branches leave it set. The error handler is called after
    // the try block, which keeps its own exceptions from being logged as the result handler's.
    bool threw = true;
    try {
        result(*reply);
        threw = false;
    } catch (const std::exception& e) {
        Log::error(Log::DEFAULT, "Server reply handler failed: ", forLog(url), ": ", e.what());
    } catch (...) {
        Log::error(Log::DEFAULT, "Server reply handler failed: ", forLog(url));
    }
    if (threw) callErrorHandler(error);
}

void HTTPDigestAuth::fail() {
    if (ended_) return;
    // Set before the handler runs, so a report arriving while it runs changes nothing.
    ended_ = true;
    ErrorHandler error = std::move(errorHandler);
    resultHandler = nullptr;
    errorHandler = nullptr;
    callErrorHandler(error);
}

// Exceptions stop here, whatever their type, so none travels on into the loader or the main queue
// that delivered the report.
void HTTPDigestAuth::callErrorHandler(const ErrorHandler& error) const {
    if (!error) return;
    try {
        error();
    } catch (const std::exception& e) {
        Log::error(Log::DEFAULT, "Server error handler failed: ", forLog(url), ": ", e.what());
    } catch (...) {
        Log::error(Log::DEFAULT, "Server error handler failed: ", forLog(url));
    }
}

}  // namespace tozzle
