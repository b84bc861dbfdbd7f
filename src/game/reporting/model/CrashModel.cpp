/*
 * Keeps a bounded list of report texts in memory and mirrors it to a storage record. The
 * constructor reads the record once; after that the list in memory decides, and each change
 * rewrites the stored list in full through write(). getFirstCrash() gives a copy of the oldest
 * text, which removeCrash() can later find by value.
 */
#include "game/reporting/model/CrashModel.h"

#include <algorithm>

#include "platform/storage/StorageRecord.h"

namespace tozzle {

CrashModel::CrashModel(int maxCrashes, std::shared_ptr<platform::StorageRecord> record)
    : maxCrashes_(maxCrashes), record_(std::move(record)) {
    auto& data = record_->data();
    const auto model = data.find("crashModel");
    if (model == data.end() || !model->is_object()) {
        data["crashModel"] = {{"crashLogs", nlohmann::json::array()}};
        record_->flush();
        return;
    }
    const auto logs = model->find("crashLogs");
    // Entries that are not strings are skipped, and maxCrashes_ does not trim what was stored.
    if (logs != model->end() && logs->is_array())
        for (const auto& text : *logs)
            if (text.is_string()) crashLogs_.push_back(text.get<std::string>());
}

std::optional<std::string> CrashModel::getFirstCrash() const {
    if (crashLogs_.empty()) return std::nullopt;
    return crashLogs_.front();
}

void CrashModel::addCrash(const std::string& text) {
    // With maxCrashes_ at 3 and three texts held, the new report is dropped, not the oldest.
    if (static_cast<int>(crashLogs_.size()) >= maxCrashes_) return;
    crashLogs_.push_back(text);
    write();
}

void CrashModel::removeCrash(const std::string& text) {
    auto it = std::find(crashLogs_.begin(), crashLogs_.end(), text);
    if (it == crashLogs_.end()) return;
    crashLogs_.erase(it);
    write();
}

void CrashModel::write() {
    record_->data()["crashModel"] = {{"crashLogs", crashLogs_}};
    record_->flush();  // a refused write leaves the list in memory to carry on
}

}  // namespace tozzle
