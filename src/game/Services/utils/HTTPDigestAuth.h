#pragma once
// One request to the game server, authenticated with HTTP digest authentication
// (RFC 2617) in the form the server checks. The body goes as one form field, "data", the
// JSON text of the request object; the reply is parsed as XML when its first character is
// "<", else as JSON, and reaches one of the two handlers.
//
// The challenge and the nonce count are shared by every request of the run: before the
// first 401 requests carry no digest headers; a 401 stores its challenge, restarts the
// count and sends the request again, once. Every request has the settings' time-out, so
// each ends in its result handler or its error handler (an error thrown by the result
// handler is reported to the error handler after it). Neither the AccessToken header nor
// the password is ever logged.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Services/ServerReply.h"

namespace platform {
struct HttpResponse;
struct HttpError;
}  // namespace platform

namespace tozzle {

class HTTPDigestAuth : public std::enable_shared_from_this<HTTPDigestAuth> {
public:
    static constexpr const char* METHOD_GET = "get";
    static constexpr const char* METHOD_PUT = "put";
    static constexpr const char* METHOD_POST = "post";
    static constexpr const char* METHOD_DELETE = "delete";

    using ResultHandler = std::function<void(const ServerReply&)>;
    using ErrorHandler = std::function<void()>;

    // The parameters of a Www-Authenticate challenge: the scheme, and each parameter under
    // its lower-cased key with its value unquoted.
    struct Challenge {
        std::string scheme;
        std::map<std::string, std::string> params;

        bool has(const std::string& key) const { return params.count(key) != 0; }
        std::string get(const std::string& key) const;
    };

    // What the response digest covers. `password` is the digest password as used in HA1.
    struct DigestInput {
        std::string user;
        std::string realm;
        std::string password;
        std::string nonce;
        std::string nc;
        std::string cnonce;
        std::string qop;      // "auth", "auth-int" or "default" (no qop offered)
        std::string method;   // as sent: GET, PUT, POST, DELETE
        std::string uri;
        std::string body;     // the entity body, for auth-int
    };

    static std::shared_ptr<HTTPDigestAuth> create(std::string user, std::string pass);

    std::string user;                      // digest user name
    std::string pass;                      // the shared password
    std::string method = METHOD_GET;
    std::string url;
    std::string content_type;
    std::string access_token;
    std::optional<nlohmann::json> data;    // the request object of the body
    std::vector<std::string> headers;      // "Name:value" entries
    ResultHandler resultHandler;
    ErrorHandler errorHandler;

    // Sends the request (again after a 401). Never throws: a request that cannot be sent
    // (no secure random bytes for its client nonce) fails in the next frame, so every
    // request ends in exactly one of its handlers and never inside the caller's call.
    void load();

    // The digest pieces, as the request builds them.
    static Challenge parseChallenge(std::string_view text);
    static std::string qualityOfProtection(const Challenge& challenge);
    static std::string generateResponse(const DigestInput& in);
    static std::string nonceCountText(std::uint32_t count);       // 8 lower-case hex digits
    static std::uint32_t nextNonceCount(std::uint32_t count);     // after ffffffff comes 1

    // The state shared by all requests of the run.
    static const std::string& sharedChallenge();
    static std::uint32_t sharedNonceCount();
    static void resetShared();  // tests

    HTTPDigestAuth(std::string user, std::string pass);
    HTTPDigestAuth(const HTTPDigestAuth&) = delete;
    HTTPDigestAuth& operator=(const HTTPDigestAuth&) = delete;

private:
    void send();
    std::string wireMethod() const;
    std::string formBody() const;
    void onResponse(const platform::HttpResponse& response);
    void onFailure(const platform::HttpError& error);
    void complete(const std::string& body);
    void fail();
    void callErrorHandler(const ErrorHandler& error) const;

    bool resent_ = false;  // answered 401 once and sent again
    bool ended_ = false;   // a handler has been called
};

}  // namespace tozzle
