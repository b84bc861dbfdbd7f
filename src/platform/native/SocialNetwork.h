#pragma once
// Desktop stand-in for the social network's native extension: login with the player's
// consent, the access token, graph requests, the request dialog, and the events the
// extension raises. It answers like the device's extension does, always on a later frame:
//
//   authenticate  success: the player is logged in, a new token, "logged in"
//                 cancel: "login cancelled"   failure: "login failed"
//                 time-out: nothing (the login screen stays open)
//   graphRequest  success: the answer, built from the account ("me") or scripted;
//                 failure or time-out: the failure; a request with a token that is not the
//                 session's, or without a session, fails like an expired login
//   appRequest    success: "dialog finished"   cancel: "dialog cancelled"
//                 failure: "dialog failed"      time-out: nothing (the dialog stays open)
//   logout        "logged out"; expireSession() is the network logging the player out itself
//
// Where the extension is unavailable (setSupported(false), or a scripted failure of
// "isSupported") it answers nothing at all, as a device without it would not.
//
// On the desktop the settings (social.*) give the player and friends, whether the player
// is logged in at start or the network is unavailable, and how logins and dialogs end;
// tests script the operations instead. The access token is never logged, and the record
// of calls keeps only whether a request carried the session's token.
#include "platform/core/Bitmap.h"
#include "platform/native/NativeExtension.h"
#include "platform/runtime/RuntimeListeners.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SocialSettings;

// A friend of the player at the network.
struct SocialFriend {
    std::string id;
    std::string firstName;
    std::string lastName;
    bool installed = false;  // plays the game
};

// Someone the player may invite, with a picture address.
struct SocialInvitable {
    std::string id;
    std::string name;
    std::string pictureUrl;
};

// The player the network knows on this device.
struct SocialAccount {
    std::string id;
    std::string firstName;
    std::string lastName;
    nlohmann::json currency = nlohmann::json::object();
    std::vector<SocialFriend> friends;
    std::vector<SocialInvitable> invitableFriends;

    static SocialAccount fromSettings(const SocialSettings& settings);
};

struct SocialNetworkEvent {
    enum class Kind {
        DialogCancelled,
        DialogFailed,
        DialogFinished,   // data: {"request": id, "to": [friend ids]}
        LoggedIn,
        LoggedOut,
        LoginCancelled,
        LoginFailed,      // data: {"error": {...}}
        RequestFailed,    // data: {"path", "error"}
        RequestResponse,  // data: {"path", "data"}
    };
    Kind kind;
    nlohmann::json data;
};

class SocialNetwork : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.native.SocialNetwork";
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
    // How the record of calls shows a request's access token.
    static constexpr const char* TOKEN_OF_SESSION = "(the session's token)";
    static constexpr const char* TOKEN_OTHER = "(another token)";

    using EventListener = std::function<void(const SocialNetworkEvent&)>;
    using GraphReply = std::function<void(bool ok, const nlohmann::json& data)>;

    // The device's extension, made from the settings on first use.
    static SocialNetwork& instance();
    static std::shared_ptr<SocialNetwork> shared();
    static void reset();  // tests: the next use makes a fresh one

    explicit SocialNetwork(const SocialSettings& settings);

    // ---- what the game calls -----------------------------------------------------------------
    bool isSupported();
    void init(const std::string& appId);
    bool isAuthenticated() const { return authenticated_; }
    void authenticate(const std::string& permissions);
    std::string accessToken() const { return token_; }  // "" while logged out
    void logout();
    // One answer per request, on a later frame. `method` is GET or POST.
    void graphRequest(const std::string& path, const std::string& method, const nlohmann::json& params,
                      GraphReply reply);
    // The request dialog to the friends in `to` (ids joined by ","). `filters` and
    // `excludeIds` narrow the friend picker, `frictionless` skips it for friends who had
    // requests before; the game passes none, none and true.
    void appRequest(const std::string& message, const std::string& title, const std::string& data,
                    const nlohmann::json& filters, const std::string& to, const nlohmann::json& excludeIds,
                    bool frictionless);

    std::uint64_t addEventListener(EventListener listener);
    void removeEventListener(std::uint64_t id);

    // ---- desktop and test controls -----------------------------------------------------------
    void setSupported(bool supported) { supported_ = supported; }
    const std::string& appId() const { return appId_; }
    const SocialAccount& account() const { return account_; }
    void setAccount(SocialAccount account) { account_ = std::move(account); }
    // A login kept from an earlier run: logged in at once, with a token, and no event.
    void setAuthenticated(bool authenticated);
    // The network ends the session on its own (the token expired, the player removed the
    // game in the network's settings): "logged out" arrives on a later frame.
    void expireSession();
    // The "me" answer for the fields asked for, as the network builds it.
    nlohmann::json meReply(const std::string& fields) const;
    // The profile picture the stand-in network shows for an id: PICTURE_SIZE square, a
    // head and shoulders in a colour of the id's own, the same for the same id every run.
    static constexpr int PICTURE_SIZE = 50;
    static Bitmap pictureOf(const std::string& id);

private:
    void raise(SocialNetworkEvent::Kind kind, nlohmann::json data = nullptr);
    void raiseLater(SocialNetworkEvent::Kind kind, nlohmann::json data = nullptr);
    nlohmann::json answerFor(const std::string& path, const std::string& method, const nlohmann::json& params);
    std::string newId();

    SocialAccount account_;
    std::string appId_;
    bool supported_ = true;
    bool authenticated_ = false;
    std::string token_;
    std::uint64_t lastListenerId_ = 0;
    std::uint64_t lastObjectId_ = 0;
    RuntimeListeners<const SocialNetworkEvent&> listeners_;
};

}  // namespace platform
