#pragma once
// The started application with a player made current by hand (progress, products, inbox,
// friends who play and friends who do not), the embedded catalogue, and optionally the
// stand-in network's login and the network check online: the set-up of the popups that
// deal with friends.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PopupsTestKit.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/ProductService.h"
#include "game/Services/StorageService.h"
#include "game/profiles/FriendProfile.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/NotInGameFriends.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/native/NativeOutcome.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle::test {

class SocialPopupsTest : public PopupsTest {
protected:
    static constexpr const char* ME = "me";

    ~SocialPopupsTest() override { ProductService::reset(); }

    // Starts on that screen, online or not, up to the splash, and makes the player current
    // with that many friends who play ("f0", "f1", ...; first names "Friend0", ...) and
    // friends who do not ("n0", ...).
    void begin(int width, int height, bool online, int inGame = 3, int notInGame = 2, bool draw = false) {
        useScreen(width, height);
        if (draw) {
            backend = platform::SoftwareRenderBackend::createHeadless(width, height);
            ASSERT_TRUE(backend);
            draws = true;
        }
        startWithServer(online);
        if (online) {
            ASSERT_TRUE(runUntil([] { return NetMonitorService::getInstance().isOnline(); }));
        }
        profile = UserProfile::create(ME, nullptr, false);
        auto progress = UserProgress::create(ME, false);
        for (int level = 1; level < 4; ++level) progress->updateProgress(level, 1000, 1);
        profile->setProgress(progress);
        profile->setProducts(UserProducts::create(ME, false));
        inbox = UserInbox::create(ME, false);
        profile->setInbox(inbox);
        auto friends = std::make_shared<InGameFriends>();
        friends->uuid = ME;
        for (int i = 0; i < inGame; ++i) friends->data.push_back(friendOf("f" + std::to_string(i), "Friend" + std::to_string(i)));
        profile->setIngameFriends(friends);
        nlohmann::json others = nlohmann::json::array();
        for (int i = 0; i < notInGame; ++i)
            others.push_back({{"uuid", "n" + std::to_string(i)}, {"firstName", "Other" + std::to_string(i)}, {"lastName", "X"}});
        profile->setNotIngameFriends(std::make_shared<NotInGameFriends>(ME, others));
        DataService::getInstance().setCurrentProfile(profile);
        ProductService::getInstance().loadLocalProducts(ME);  // the embedded catalogue
        ProductService::getInstance().initPurchase();
    }
    static std::shared_ptr<FriendProfile> friendOf(const std::string& id, const std::string& name) {
        auto f = std::make_shared<FriendProfile>();
        f->setUuid(id);
        f->setFirstName(name);
        return f;
    }
    // The player logs in to the stand-in network (from the splash, as the player would).
    void logIn() {
        network().setAccount({ME, "Ann", "Lee", nlohmann::json::object(), {}, {}});
        FacebookService::getInstance().fbApi()->init();
        ASSERT_TRUE(runUntil([] { return FacebookService::getInstance().fbApi()->isLoggedIn(); }));
    }
    static platform::SocialNetwork& network() { return platform::SocialNetwork::instance(); }
    // The request dialogs asked for: message key texts and recipients.
    static std::vector<nlohmann::json> dialogs() { return network().argsOf("appRequest"); }
    static const std::vector<QueuedRequest>& queued() { return BatchRequestService::getInstance().queue(ME); }
    static InboxItem item(const std::string& type, const std::string& from, const std::string& id) {
        return {type, from, 1, id};
    }

    std::shared_ptr<UserProfile> profile;
    std::shared_ptr<UserInbox> inbox;
};

}  // namespace tozzle::test
