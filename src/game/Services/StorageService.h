#pragma once
// Names every local storage record of the game (all but the crash reporter's) and opens it
// on request. A record's fields belong to the class that writes and flushes it; opening
// one never flushes. Per-player records are the prefix followed by the player id; the id
// is only ever part of the record's key, so no id can change where anything is written.
#include <memory>
#include <string>

namespace platform {
class StorageRecord;
}

namespace tozzle {

class StorageService {
public:
    // Every record of the game shares this local path.
    static constexpr const char* LOCAL_PATH = "/";

    static constexpr const char* DATA = "data";
    static constexpr const char* BATCH_DUMP = "bath_dump";
    static constexpr const char* CONFIG = "config";
    static constexpr const char* UPDATE = "update";
    static constexpr const char* SOUND = "sound";
    static constexpr const char* ADX_ADS = "adxads";
    static constexpr const char* USER_PROFILE = "profile_";
    static constexpr const char* USER_PROGRESS = "progress_";
    static constexpr const char* USER_PRODUCTS = "products_";
    static constexpr const char* USER_INBOX = "inbox_";
    static constexpr const char* USER_INBOX_DATA = "inbox_data_";
    static constexpr const char* USER_FRIENDS = "friends_";
    static constexpr const char* USER_LIVE = "live_";
    static constexpr const char* PRODUCT_LIST = "product_list_";

    using Record = std::shared_ptr<platform::StorageRecord>;

    static StorageService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    StorageService();

    Record getData() const;                                  // openAppCount, shareData
    Record getBatchDump() const;                             // dump
    Record getConfig() const;                                // cdnUrl, appUrl, appFbName
    Record getUpdate() const;                                // minAppVersion
    Record getSound() const;                                 // soundOn, musicOn
    Record getAdxAds() const;                                // adx
    Record getUserProfile(const std::string& uuid) const;    // profile
    Record getUserProgress(const std::string& uuid) const;   // progress
    Record getUserProducts(const std::string& uuid) const;   // products
    Record getUserInbox(const std::string& uuid) const;      // inbox
    Record getUserInboxData(const std::string& uuid) const;  // ignoreInInbox
    Record getUserFriends(const std::string& uuid) const;    // friends
    Record getUserLive(const std::string& uuid) const;       // live
    Record getProducts(const std::string& uuid) const;       // xml

private:
    static Record open(const std::string& name);
};

}  // namespace tozzle
