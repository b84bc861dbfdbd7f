/*
 * Holds a record's JSON in memory and keeps the database in line with it. Lists changed through
 * appendToList() or eraseFromList() are stored one row per element, and rowLists_ keeps their row
 * numbers, parallel to the elements. While a list is in step with its rows, a change touches just
 * those rows; otherwise flush() writes the whole record and renumbers them.
 */
#include "platform/storage/StorageRecord.h"

#include "platform/core/PlatformLog.h"
#include "platform/storage/LocalStorage.h"

#include <algorithm>

namespace platform {

StorageRecord::StorageRecord(std::string name, std::string localPath, nlohmann::json data)
    : name_(std::move(name)), localPath_(std::move(localPath)), data_(std::move(data)) {}

std::shared_ptr<StorageRecord> StorageRecord::getLocal(const std::string& name, const std::string& localPath) {
    return LocalStorage::instance().open(name, localPath);
}

namespace {

std::string dumpText(const nlohmann::json& value, const std::string& name) {
    try {
        return value.dump();
    } catch (const nlohmann::json::exception&) {
        // Text that is not UTF-8: keep the record, with the bad bytes replaced.
        PlatformLog::warning("Storage record \"" + name + "\" holds text that is not UTF-8; replaced");
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

// Null means there is no usable list. With create set, missing steps of the path are added and the
// new value becomes an empty array; a value already there that is not an array is left alone.
nlohmann::json* StorageRecord::listAt(const Pointer& list, bool create) {
    try {
        if (data_.contains(list)) {
            nlohmann::json& value = data_.at(list);
            return value.is_array() ? &value : nullptr;
        }
        if (!create) return nullptr;
        nlohmann::json& value = data_[list];
        if (value.is_null()) value = nlohmann::json::array();
        return value.is_array() ? &value : nullptr;
    } catch (const nlohmann::json::exception&) {
        return nullptr;   // a step of the path is a list or a plain value
    }
}

// Comparing lengths also catches a list that grew or shrank without going through this class's
// list methods; its row numbers no longer fit, so the caller falls back to a full write.
bool StorageRecord::listInStep(const std::string& key, const nlohmann::json& list) const {
    auto it = rowLists_.find(key);
    return it != rowLists_.end() && it->second.inStep && it->second.rows.size() == list.size();
}

std::string StorageRecord::bodyText() {
    // The row lists leave the body for the time of the dump; their elements are rows.
    std::vector<std::pair<nlohmann::json*, nlohmann::json>> lifted;
    for (const auto& [key, rows] : rowLists_) {
        // An empty array stays behind in the list's place while the body is dumped, and the
        // elements are moved back afterwards.
        if (nlohmann::json* list = listAt(Pointer(key), false)) lifted.emplace_back(list, std::exchange(*list, nlohmann::json::array()));
    }
    std::string body = dumpText(data_, name_);
    for (auto& [list, elements] : lifted) *list = std::move(elements);
    return body;
}

bool StorageRecord::flush() {
    if (!data_.is_object()) {
        PlatformLog::warning("Storage record \"" + name_ + "\" does not hold an object; not written");
        return false;
    }
    // Lists that are gone or are no longer lists go back to being part of the body.
    std::vector<LocalStorage::ListRows> lists;
    for (auto it = rowLists_.begin(); it != rowLists_.end();) {
        const nlohmann::json* list = listAt(Pointer(it->first), false);
        if (!list) {
            it = rowLists_.erase(it);
            continue;
        }
        LocalStorage::ListRows rows{it->first, {}};
        rows.elements.reserve(list->size());
        for (const auto& element : *list) rows.elements.push_back(dumpText(element, name_));
        lists.push_back(std::move(rows));
        ++it;
    }
    if (!LocalStorage::instance().writeRecord(localPath_, name_, bodyText(), lists)) {
        // The stored rows can no longer be relied on, so the next change to any of these lists
        // writes the whole record again.
        for (auto& [key, rows] : rowLists_) rows.inStep = false;
        return false;
    }
    for (auto& [key, rows] : rowLists_) {
        // writeRecord() stored the elements as rows 0, 1, 2 and so on, and the numbers here must
        // match. listAt() cannot give null, as the loop above dropped every entry without a list.
        rows.rows.resize(listAt(Pointer(key), false)->size());
        for (std::size_t i = 0; i < rows.rows.size(); ++i) rows.rows[i] = static_cast<std::int64_t>(i);
        rows.inStep = true;
    }
    return true;
}

bool StorageRecord::appendToList(const Pointer& list, nlohmann::json element) {
    nlohmann::json* target = data_.is_object() ? listAt(list, true) : nullptr;
    if (!target) {
        PlatformLog::warning("Storage record \"" + name_ + "\" has no list at " + list.to_string() + "; not written");
        return false;
    }
    const std::string key = list.to_string();
    if (!listInStep(key, *target)) {
        // First change of this list (or one after a failure): the whole record once.
        target->push_back(std::move(element));
        // Creates the entry if needed, so that flush() stores this list as rows and not inside the
        // body.
        rowLists_[key];
        return flush();
    }
    RowList& rows = rowLists_[key];
    // One past the last row, not the element count: after erasures the rows may be 0, 2, 5, and
    // the new one must be 6 to sort last.
    const std::int64_t row = rows.rows.empty() ? 0 : rows.rows.back() + 1;
    const bool written = LocalStorage::instance().insertListRow(localPath_, name_, key, row, dumpText(element, name_));
    // The element is kept in memory even if the insert failed; the list is then marked out of
    // step. The move comes after dumpText(), which still needs the element.
    target->push_back(std::move(element));
    rows.rows.push_back(row);
    rows.inStep = written;
    return written;
}

bool StorageRecord::eraseFromList(const Pointer& list, std::vector<std::size_t> positions) {
    nlohmann::json* target = data_.is_object() ? listAt(list, false) : nullptr;
    if (!target) return false;
    std::sort(positions.begin(), positions.end());
    // Duplicates and positions past the end are dropped: 3, 1, 1, 9 on a list of five becomes 1,
    // 3. If nothing is left, the call succeeds without writing.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    while (!positions.empty() && positions.back() >= target->size()) positions.pop_back();
    if (positions.empty()) return true;

    const std::string key = list.to_string();
    const bool inStep = listInStep(key, *target);
    RowList& rows = rowLists_[key];
    std::vector<std::int64_t> erased;
    // Goes from the highest position down, so that each removal leaves the positions still to come
    // unchanged.
    for (auto p = positions.rbegin(); p != positions.rend(); ++p) {
        target->erase(*p);
        if (inStep) {
            erased.push_back(rows.rows[*p]);
            rows.rows.erase(rows.rows.begin() + static_cast<std::ptrdiff_t>(*p));
        }
    }
    if (!inStep) return flush();
    rows.inStep = LocalStorage::instance().eraseListRows(localPath_, name_, key, erased);
    return rows.inStep;
}

// The row numbers are forgotten with the data, so the next append to a list starts with a full
// write. The object itself stays usable.
void StorageRecord::clear() {
    data_ = nlohmann::json::object();
    rowLists_.clear();
    LocalStorage::instance().eraseRecord(localPath_, name_);
}

}  // namespace platform
