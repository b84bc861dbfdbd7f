#pragma once
// The social-network interface on a device, through the network's native extension. It
// asks the extension to log in with the player's consent, then asks for the player's data
// and friends ("me") with the session's access token, and announces the outcome with the
// FacebookEvent types. Request dialogs report their sending through the caller's callback;
// open-graph actions are posted and forgotten.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Services/facebook/IFacebook.h"

namespace platform {
class SocialNetwork;
struct SocialNetworkEvent;
}  // namespace platform

namespace tozzle {

class FacebookMobile : public IFacebook {
public:
    static constexpr const char* PERMISSIONS = "public_profile,user_friends";
    static constexpr const char* REQ_LOGIN_DATA = "REQ_LOGIN_DATA";
    static constexpr const char* COMMON_APP_REQUEST = "commonAppRequest";
    static constexpr const char* LOGIN_DATA_FIELDS =
        "id,first_name,last_name,currency,friends.fields(id,first_name,last_name,installed),invitable_friends";
    static constexpr int OG_RANDOM_LENGTH = 16;

    // Opens the device's extension with the application's id at the network.
    FacebookMobile();
    ~FacebookMobile() override;
    FacebookMobile(const FacebookMobile&) = delete;
    FacebookMobile& operator=(const FacebookMobile&) = delete;

    void init(const std::string& first = "", const std::string& second = "") override;
    std::string getFacebookToken() override;
    bool isLoggedIn() override;
    void logOut() override;
    std::optional<nlohmann::json> getLoginData() const override { return _loginData; }
    void addRequest(const std::string& message, const std::string& title, const std::string& data,
                    const std::vector<std::string>& friendIds, OnSent onSent = {}, std::any argument = {}) override;
    void ogAction(const std::string& action, const std::string& objectType, const std::string& value) override;

    // The kind of request in hand: "" at first, REQ_LOGIN_DATA or COMMON_APP_REQUEST.
    const std::string& requestKind() const { return _requestKind; }

private:
    void requestLoginData();
    void onExtensionEvent(const platform::SocialNetworkEvent& event);
    void announce(const char* type);
    std::string ogObjectUrl(const std::string& profileId, const std::string& action, const std::string& objectType,
                            const std::string& value) const;

    std::shared_ptr<platform::SocialNetwork> _extension;
    std::uint64_t _listener = 0;
    std::optional<nlohmann::json> _loginData;
    std::string _requestKind;
    OnSent _onSent;
    std::any _argument;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // answers after destruction find it false
};

}  // namespace tozzle
