/*
 * Maps each getter to a record name and opens that record through one private function, open().
 * The class holds no records itself: each getter call asks platform::StorageRecord again and hands
 * the caller a shared pointer.
 */
#include "game/Services/StorageService.h"

#include "game/Common/Utils/Singleton.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {

StorageService::StorageService() { Singleton<StorageService>::claim(); }

StorageService& StorageService::getInstance() { return Singleton<StorageService>::instance(); }

void StorageService::reset() { Singleton<StorageService>::reset(); }

// The one place where a name and LOCAL_PATH meet. Changing either asks for a different record, so
// data stored under the old key is no longer found.
StorageService::Record StorageService::open(const std::string& name) {
    return platform::StorageRecord::getLocal(name, LOCAL_PATH);
}

StorageService::Record StorageService::getData() const { return open(DATA); }
StorageService::Record StorageService::getBatchDump() const { return open(BATCH_DUMP); }
StorageService::Record StorageService::getConfig() const { return open(CONFIG); }
StorageService::Record StorageService::getUpdate() const { return open(UPDATE); }
StorageService::Record StorageService::getSound() const { return open(SOUND); }
StorageService::Record StorageService::getAdxAds() const { return open(ADX_ADS); }
// The id is appended as it is: "7" gives "profile_7", and an empty id gives the bare prefix
// "profile_".
StorageService::Record StorageService::getUserProfile(const std::string& uuid) const { return open(USER_PROFILE + uuid); }
StorageService::Record StorageService::getUserProgress(const std::string& uuid) const { return open(USER_PROGRESS + uuid); }
StorageService::Record StorageService::getUserProducts(const std::string& uuid) const { return open(USER_PRODUCTS + uuid); }
StorageService::Record StorageService::getUserInbox(const std::string& uuid) const { return open(USER_INBOX + uuid); }
StorageService::Record StorageService::getUserInboxData(const std::string& uuid) const {
    return open(USER_INBOX_DATA + uuid);
}
StorageService::Record StorageService::getUserFriends(const std::string& uuid) const { return open(USER_FRIENDS + uuid); }
StorageService::Record StorageService::getUserLive(const std::string& uuid) const { return open(USER_LIVE + uuid); }
// Not the record of getUserProducts: for the id "7" this one is "product_list_7", that one
// "products_7".
StorageService::Record StorageService::getProducts(const std::string& uuid) const { return open(PRODUCT_LIST + uuid); }

}  // namespace tozzle
