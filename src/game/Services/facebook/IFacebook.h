#pragma once
// The game's link to the social network: login, the player's data and friends, the access
// token, request dialogs and open-graph actions. Also the dispatcher of the FacebookEvent
// types, to which callers add and remove their listeners.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/EventDispatcher.h"

namespace tozzle {

class IFacebook : public platform::EventDispatcher {
public:
    // Called with exactly one argument: the argument object given with the request (empty
    // when none was given).
    using OnSent = std::function<void(const std::any& argument)>;

    ~IFacebook() override = default;

    // Starts the login; ends in LOGGED_IN_EVENT or LOG_IN_FAILED_EVENT. The two texts are
    // not used.
    virtual void init(const std::string& first = "", const std::string& second = "") = 0;
    // The network's current access token ("" when there is none). Never log it.
    virtual std::string getFacebookToken() = 0;
    virtual bool isLoggedIn() = 0;
    // Logs out of the network, drops the login data and announces LOGGED_OUT_EVENT.
    virtual void logOut() = 0;
    // The network's answer about the player and friends, as received; none until it came
    // and again after a logout.
    virtual std::optional<nlohmann::json> getLoginData() const = 0;
    // Shows the network's request dialog to the friends. `onSent` is called once with
    // `argument` when the dialog has sent the request; a dialog that is cancelled or fails,
    // or a network that is unavailable, sends nothing and calls nothing.
    virtual void addRequest(const std::string& message, const std::string& title, const std::string& data,
                            const std::vector<std::string>& friendIds, OnSent onSent = {},
                            std::any argument = {}) = 0;
    // Posts an open-graph action; nothing is reported back.
    virtual void ogAction(const std::string& action, const std::string& objectType, const std::string& value) = 0;
};

}  // namespace tozzle
