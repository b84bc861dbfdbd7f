#pragma once
// The events of the social-network interface; all three travel without data.
#include <any>
#include <string>

#include "platform/display/Event.h"

namespace tozzle {

class FacebookEvent : public platform::Event {
public:
    static constexpr const char* LOGGED_IN_EVENT = "facebookLoggedInEvent";        // the login data has arrived
    static constexpr const char* LOGGED_OUT_EVENT = "facebookLoggedOutEvent";      // by logOut or by the network
    static constexpr const char* LOG_IN_FAILED_EVENT = "facebookLogInFailedEvent"; // cancelled, failed, or no login data

    explicit FacebookEvent(std::string type, bool bubbles = false, std::any data = {})
        : platform::Event(std::move(type), bubbles, std::move(data)) {}
};

}  // namespace tozzle
