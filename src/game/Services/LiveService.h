#pragma once
// Lives sent to friends: a life goes out as a social-network request, at most once per
// friend within SEND_LIVES_DELAY seconds of the device clock. Once the network has sent
// it, the time is kept in the record "live_" + the sender's id (key `live`: friend id ->
// seconds since the epoch), "SEND_LIVE" tells the leaderboard rows, the gift is queued for
// the game server and "LifeSent" goes to analytics. A request the network did not send
// (cancelled, failed, or no network) leaves no trace.
#include <memory>
#include <string>

#include "platform/display/EventDispatcher.h"

namespace tozzle {

class UserProfile;

class LiveService : public platform::EventDispatcher {
public:
    static constexpr const char* SEND_LIVE = "SEND_LIVE";  // data: Sent
    static constexpr const char* RECORD_KEY = "live";
    static constexpr const char* GIFT_LIFE = "LIFE";
    static constexpr const char* LEADERBOARD_PANEL = "leaderBoardPanel";

    struct Sent {
        std::string friend_uuid;
    };
    // What travels with the request and comes back once it was sent.
    struct Request {
        std::string friend_uuid;
        std::string user_uuid;
    };

    static LiveService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    LiveService();

    // Whether the profile (the current one when none) may send the friend a life now:
    // never to itself, else when more than SEND_LIVES_DELAY seconds passed since the last.
    bool canSendLive(const std::string& friendId, std::shared_ptr<UserProfile> profile = nullptr) const;
    // Opens the request dialog to the friend and returns true at once; false without a
    // profile or a social-network interface.
    bool sendLive(const std::string& friendId, std::shared_ptr<UserProfile> profile = nullptr);

private:
    void onLiveSent(const Request& request);
};

}  // namespace tozzle
