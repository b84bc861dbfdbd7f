#include "platform/storage/StorageRecord.h"

#include "platform/core/PlatformLog.h"
#include "platform/storage/LocalStorage.h"

namespace platform {

StorageRecord::StorageRecord(std::string name, std::string localPath, nlohmann::json data)
    : name_(std::move(name)), localPath_(std::move(localPath)), data_(std::move(data)) {}

std::shared_ptr<StorageRecord> StorageRecord::getLocal(const std::string& name, const std::string& localPath) {
    return LocalStorage::instance().open(name, localPath);
}

bool StorageRecord::flush() {
    if (!data_.is_object()) {
        PlatformLog::warning("Storage record \"" + name_ + "\" does not hold an object; not written");
        return false;
    }
    std::string body;
    try {
        body = data_.dump();
    } catch (const nlohmann::json::exception&) {
        // Text that is not UTF-8: keep the record, with the bad bytes replaced.
        PlatformLog::warning("Storage record \"" + name_ + "\" holds text that is not UTF-8; replaced");
        body = data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return LocalStorage::instance().writeBody(localPath_, name_, body);
}

void StorageRecord::clear() {
    data_ = nlohmann::json::object();
    LocalStorage::instance().eraseBody(localPath_, name_);
}

}  // namespace platform
