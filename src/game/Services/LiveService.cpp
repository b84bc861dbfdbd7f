/*
 * Sends lives to friends as social-network requests and remembers when each friend last got one.
 * sendLive starts the request; its callback leads to onLiveSent, which stores the time, raises the
 * event, sends the gift and reports to analytics. canSendLive compares that stored time with the
 * delay. sendLive does not check the delay itself, so a caller asks canSendLive first.
 */
#include "game/Services/LiveService.h"

#include <any>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Common/analytics/KontagentEventConstants.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/Locale.h"
#include "game/Services/StorageService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/com/Log.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {

LiveService::LiveService() { Singleton<LiveService>::claim(); }

LiveService& LiveService::getInstance() { return Singleton<LiveService>::instance(); }

void LiveService::reset() { Singleton<LiveService>::reset(); }

bool LiveService::canSendLive(const std::string& friendId, std::shared_ptr<UserProfile> profile) const {
    if (!profile) profile = DataService::refProfile();
    if (!profile || friendId == profile->uuid()) return false;
    auto record = StorageService::getInstance().getUserLive(profile->uuid());
    const nlohmann::json* live = JsonValues::member(record->data(), RECORD_KEY);
    // A friend with no stored time counts as sent to at time 0.
    const double sent = live ? JsonValues::number(*live, friendId.c_str()).value_or(0) : 0;
    // The comparison is strict: when exactly the delay has passed, the answer is still no.
    return AppConfig::currentTime() - sent > AppConfig::SEND_LIVES_DELAY;
}

bool LiveService::sendLive(const std::string& friendId, std::shared_ptr<UserProfile> profile) {
    if (!profile) profile = DataService::refProfile();
    if (!profile) return false;
    IFacebook* fb = FacebookService::getInstance().fbApi();
    if (!fb) {
        Log::warning(Log::DEFAULT, "No social network: the life was not sent");
        return false;
    }
    const std::string firstName = profile->firstName().value_or("");
    fb->addRequest(Locale::getText("AppRequest/giveLifeToFriend", {firstName}),
                   Locale::getText("AppRequest/giveLifeToFriend_title"), "", {friendId},
                   [](const std::any& argument) {
                       // The pointer form of any_cast gives null for another type instead of
                       // throwing, so an unexpected argument is ignored.
                       if (const auto* request = std::any_cast<Request>(&argument))
                           LiveService::getInstance().onLiveSent(*request);
                   },
                   Request{friendId, profile->uuid()});
    // True means that the request was handed over, not that the life was sent; nothing is recorded
    // until the callback.
    return true;
}

void LiveService::onLiveSent(const Request& request) {
    auto record = StorageService::getInstance().getUserLive(request.user_uuid);
    nlohmann::json& data = record->data();
    if (!data.is_object()) data = nlohmann::json::object();
    // A missing or malformed entry becomes an empty object here, as storing by friend id needs
    // one.
    if (!data[RECORD_KEY].is_object()) data[RECORD_KEY] = nlohmann::json::object();
    data[RECORD_KEY][request.friend_uuid] = AppConfig::currentTime();
    // Stored before the event goes out, so a listener that asks canSendLive already sees the new
    // time.
    record->flush();

    dispatchEventWith(SEND_LIVE, false, Sent{request.friend_uuid});
    BatchRequestService::getInstance().sendGift(request.friend_uuid, GIFT_LIFE);

    // The analytics figures come from the profile current now, which need not be the sender;
    // without one, level and friend count are 0.
    auto profile = DataService::refProfile();
    const int lastOpen = profile && profile->progress() ? profile->progress()->getLastOpenLevel() : 0;
    const std::size_t friends = profile && profile->inGameFriends() ? profile->inGameFriends()->data.size() : 0;
    KontagentService::sendEvent2(KontagentEventConstants::EVT_NAME_LIFE_SENT,
                                 {{"st1", LEADERBOARD_PANEL}, {"st2", 1}, {"st3", lastOpen}, {"l", lastOpen}, {"v", friends}});
}

}  // namespace tozzle
