#pragma once
// The push token on Android: the registration id of the Android push service, asked for
// with the sender id of the game's push project.
#include <cstdint>
#include <memory>
#include <string>

#include "game/Services/notification/IPush.h"

namespace platform {
class GcmPush;
struct GcmPushEvent;
}  // namespace platform

namespace tozzle {

class GCM : public IPush {
public:
    GCM();
    ~GCM() override;
    GCM(const GCM&) = delete;
    GCM& operator=(const GCM&) = delete;

    void init(const std::string& senderId, TokenHandler onToken) override;
    const std::vector<nlohmann::json>* notifications() const override { return nullptr; }
    const std::string& token() const override { return _token; }
    void setTokenUpdateHandler(TokenHandler handler) override { _onToken = std::move(handler); }

private:
    void onEvent(const platform::GcmPushEvent& event);

    std::string _senderId;
    TokenHandler _onToken;
    std::shared_ptr<platform::GcmPush> _push;
    std::uint64_t _listener = 0;
    std::string _token;
};

}  // namespace tozzle
