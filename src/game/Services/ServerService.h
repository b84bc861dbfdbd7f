#pragma once
// The game server's REST client: every call names a resource, gets its URL and method here
// and goes out as one digest-authenticated request (HTTPDigestAuth). Calls return at once;
// the reply comes later to the result handler (given the parsed reply) or the error
// handler (given nothing), one of them per call, on the game thread.
//
// Ids and parameter values are percent-encoded where they enter a URL.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Services/ServerReply.h"

namespace tozzle {

class ServerService {
public:
    // Resources.
    static constexpr const char* GET_USER_DATA = "";
    static constexpr const char* GET_USER_FRIENDS = "friends";
    static constexpr const char* GET_USER_SCORES = "scores";
    static constexpr const char* GET_HIGH_SCORES = "highscores";
    static constexpr const char* GET_PRODUCTS_AVAILABLE = "availableproducts";
    static constexpr const char* GET_PRODUCTS = "products";
    static constexpr const char* GET_INBOX = "inbox";
    static constexpr const char* GET_CONFIG = "config";
    static constexpr const char* GET_PROMO = "promo";
    static constexpr const char* PUT_FRIENDS = "friends";
    static constexpr const char* POST_BATCH = "batch";
    static constexpr const char* POST_GUEST_REGISTER = "register";
    static constexpr const char* POST_MERGE = "merge-user";
    // Formats and content types.
    static constexpr const char* RESULT_FORMAT_JSON = "?format=json";
    static constexpr const char* RESULT_FORMAT_XML = "?format=xml";
    static constexpr const char* CONTENT_TYPE_JSON = "application/json";

    using ResultHandler = std::function<void(const ServerReply&)>;
    using ErrorHandler = std::function<void()>;

    static ServerService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists. Starts with the
    // configured server address and password, the user "guest" and no access token.
    ServerService();

    const std::string& serverUrl() const { return serverUrl_; }
    void setServerUrl(std::string url) { serverUrl_ = std::move(url); }
    const std::string& userIdDef() const { return userIdDef_; }
    void setUserIdDef(std::string id) { userIdDef_ = std::move(id); }
    const std::string& accessTockenDef() const { return accessTockenDef_; }
    void setAccessTockenDef(std::string token) { accessTockenDef_ = std::move(token); }
    const std::string& passwordDef() const { return passwordDef_; }
    void setPasswordDef(std::string password) { passwordDef_ = std::move(password); }
    const std::string& resultFormatDef() const { return resultFormatDef_; }
    void setResultFormatDef(std::string format) { resultFormatDef_ = std::move(format); }
    const std::string& contentTypeDef() const { return contentTypeDef_; }
    void setContentTypeDef(std::string type) { contentTypeDef_ = std::move(type); }

    // "" for userId, format and contentType means the defaults above; params is none when
    // null. get of "highscores" throws std::invalid_argument("Invalid input parameters")
    // without minLevel, maxLevel and mapId, before anything is sent.
    void get(const std::string& resource, ResultHandler result, ErrorHandler error, const std::string& userId = "",
             const std::string& format = "", const std::string& contentType = "",
             const nlohmann::json& params = nullptr);
    void put(const std::string& resource, ResultHandler result, ErrorHandler error, const std::string& userId = "",
             const std::string& format = "", const std::string& contentType = "",
             const nlohmann::json& params = nullptr);
    void post(const std::string& resource, ResultHandler result, ErrorHandler error, const std::string& userId = "",
              const std::string& format = "", const std::string& contentType = "",
              const nlohmann::json& params = nullptr);

    // The URL of a call (method "get", "put" or "post"), as get, put and post build it.
    std::string urlFor(const std::string& method, const std::string& resource, const std::string& userId = "",
                       const std::string& format = "", const nlohmann::json& params = nullptr) const;

private:
    void send(const std::string& method, const std::string& resource, ResultHandler result, ErrorHandler error,
              const std::string& userId, const std::string& format, const std::string& contentType,
              const nlohmann::json& params);

    std::string serverUrl_;
    std::string userIdDef_ = "guest";
    std::string accessTockenDef_;
    std::string passwordDef_;
    std::string resultFormatDef_ = RESULT_FORMAT_JSON;
    std::string contentTypeDef_ = CONTENT_TYPE_JSON;
};

}  // namespace tozzle
