#pragma once
// The reports that could not be sent yet, oldest first, kept in a local storage record
// under "crashModel" -> "crashLogs".
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class StorageRecord;
}

namespace tozzle {

class CrashModel {
public:
    CrashModel(int maxCrashes, std::shared_ptr<platform::StorageRecord> record);

    const std::vector<std::string>& crashLogs() const { return crashLogs_; }
    int maxCrashes() const { return maxCrashes_; }

    std::optional<std::string> getFirstCrash() const;
    // Appends and writes the record while fewer than maxCrashes are stored; else does nothing.
    void addCrash(const std::string& text);
    // Removes the first stored text equal to this one and writes the record.
    void removeCrash(const std::string& text);

private:
    void write();

    std::vector<std::string> crashLogs_;
    int maxCrashes_;
    std::shared_ptr<platform::StorageRecord> record_;
};

}  // namespace tozzle
