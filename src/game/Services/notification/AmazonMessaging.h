#pragma once
// The push token on Kindle: the registration id that the game's own Kindle extension
// (AirAmazonMessaging) hands out once per run.
#include <string>

#include "game/Services/notification/IPush.h"
#include "platform/display/EventDispatcher.h"

namespace tozzle {

class AmazonMessaging : public IPush {
public:
    AmazonMessaging();
    ~AmazonMessaging() override;
    AmazonMessaging(const AmazonMessaging&) = delete;
    AmazonMessaging& operator=(const AmazonMessaging&) = delete;

    // The sender id is not used on Kindle.
    void init(const std::string& senderId, TokenHandler onToken) override;
    const std::vector<nlohmann::json>* notifications() const override { return nullptr; }
    const std::string& token() const override { return _token; }
    void setTokenUpdateHandler(TokenHandler handler) override { _onToken = std::move(handler); }

private:
    TokenHandler _onToken;
    platform::ListenerHandle _listener;
    std::string _token;
};

}  // namespace tozzle
