#pragma once
// A provider of the device's push token: the platform's push service behind one face.
// `init` starts the registration; the token arrives later through the token handler.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tozzle {

class IPush {
public:
    using TokenHandler = std::function<void(const std::string& token)>;

    virtual ~IPush() = default;

    virtual void init(const std::string& senderId, TokenHandler onToken) = 0;
    // The push messages received while running, or nullptr where the provider keeps none.
    virtual const std::vector<nlohmann::json>* notifications() const = 0;
    // "" until the token is known. Never log it.
    virtual const std::string& token() const = 0;
    virtual void setTokenUpdateHandler(TokenHandler handler) = 0;
};

}  // namespace tozzle
