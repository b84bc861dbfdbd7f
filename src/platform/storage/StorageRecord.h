#pragma once
// A named local storage record holding one JSON object, written only by an explicit
// flush(). An unreadable stored record (not JSON, or not an object) opens empty, with a
// warning.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace platform {

class StorageRecord {
public:
    // Shortcut for LocalStorage::instance().open(name, localPath).
    static std::shared_ptr<StorageRecord> getLocal(const std::string& name, const std::string& localPath = "/");

    const std::string& name() const { return name_; }
    const std::string& localPath() const { return localPath_; }

    nlohmann::json& data() { return data_; }
    const nlohmann::json& data() const { return data_; }

    bool flush();      // false (logged) when the record cannot be written; the data stays in memory
    void clear();      // empties the data and deletes the stored record

    StorageRecord(std::string name, std::string localPath, nlohmann::json data);

private:
    std::string name_;
    std::string localPath_;
    nlohmann::json data_;
};

}  // namespace platform
