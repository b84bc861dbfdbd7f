#pragma once
// A named local storage record holding one JSON object, written only by an explicit
// flush(). An unreadable stored record (not JSON, or not an object) opens empty, with a
// warning.
//
// A list inside the record that grows with play (a queue) can be kept element by element:
// once appendToList() or eraseFromList() has touched it, its elements live in rows of their
// own beside the body (which keeps an empty list in its place), each append writes the one
// element and each erase deletes only the elements it removes, each as one durable
// transaction. Reading the record back puts the elements into their list again, in order, so
// the data reads exactly as if the whole object had been written.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class StorageRecord {
public:
    using Pointer = nlohmann::json::json_pointer;

    // Shortcut for LocalStorage::instance().open(name, localPath).
    static std::shared_ptr<StorageRecord> getLocal(const std::string& name, const std::string& localPath = "/");

    const std::string& name() const { return name_; }
    const std::string& localPath() const { return localPath_; }

    nlohmann::json& data() { return data_; }
    const nlohmann::json& data() const { return data_; }

    bool flush();      // the whole record; false (logged) when it cannot be written; the data stays in memory
    void clear();      // empties the data and deletes the stored record

    // Appends to the list at `list` (created when absent) and writes that element alone.
    // False (logged) when it is not written; the element stays in memory and goes out whole
    // with the next write of the list. A value there that is not a list is left alone (false).
    bool appendToList(const Pointer& list, nlohmann::json element);
    // Removes the elements at those positions of the list and deletes only their rows.
    bool eraseFromList(const Pointer& list, std::vector<std::size_t> positions);

    StorageRecord(std::string name, std::string localPath, nlohmann::json data);

private:
    friend class LocalStorage;
    // A list kept as rows: each element's row number, in the list's order. Out of step when
    // the list was changed behind the record's back or a write failed: then the next change
    // writes the whole record again.
    struct RowList {
        std::vector<std::int64_t> rows;
        bool inStep = true;
    };

    nlohmann::json* listAt(const Pointer& list, bool create);
    bool listInStep(const std::string& key, const nlohmann::json& list) const;
    std::string bodyText();   // the body, with the row lists empty

    std::string name_;
    std::string localPath_;
    nlohmann::json data_;
    std::map<std::string, RowList> rowLists_;   // by the list's pointer text
};

}  // namespace platform
