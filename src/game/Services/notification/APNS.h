#pragma once
// The push token on iOS, from the runtime's remote notifier. The token is asked for again
// at every return to the foreground, so a token the system renewed reaches the server.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Services/notification/IPush.h"

namespace platform {
class RemoteNotifier;
}

namespace tozzle {

class APNS : public IPush {
public:
    APNS();
    ~APNS() override;
    APNS(const APNS&) = delete;
    APNS& operator=(const APNS&) = delete;

    // The sender id is not used on iOS.
    void init(const std::string& senderId, TokenHandler onToken) override;
    const std::vector<nlohmann::json>* notifications() const override { return &_notifications; }
    const std::string& token() const override { return _token; }
    void setTokenUpdateHandler(TokenHandler handler) override { _onToken = std::move(handler); }

private:
    void listenForToken();
    void onToken(const std::string& token);
    void onActivate();

    TokenHandler _onToken;
    std::shared_ptr<platform::RemoteNotifier> _notifier;
    std::string _token;
    std::vector<nlohmann::json> _notifications;
    std::uint64_t _tokenListener = 0;
    std::uint64_t _notificationListener = 0;
    std::uint64_t _activateListener = 0;
};

}  // namespace tozzle
