#pragma once
// The device's local storage: every record lives in one SQLite database file in the
// application storage folder, keyed by (local path, name). A record's name is only ever a
// key, never part of a file path, and reaches SQL only as a bound parameter.
//
// Each write is one durable transaction (write-ahead log, synchronous=FULL), so a record
// read back after a crash holds its last written content whole. The lists a record keeps
// element by element live in a second table, one row per element.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class StorageRecord;

class LocalStorage {
public:
    static constexpr const char* kDatabaseFileName = "local_storage.sqlite";

    static LocalStorage& instance();
    static void reset();                 // closes the database and forgets open records, without flushing (tests)

    // The record (local path, name), created empty when absent. Within a run the same
    // key always gives the same object.
    std::shared_ptr<StorageRecord> open(const std::string& name, const std::string& localPath = "/");
    void flushAll();                     // every open record; the app calls it when it ends normally

    std::filesystem::path databaseFile() const;

    // Used by StorageRecord.
    struct ListRows {
        std::string list;                  // the list's JSON pointer
        std::vector<std::string> elements; // in order; written as rows 0, 1, ...
    };
    struct ListRow {
        std::string list;
        std::int64_t row = 0;
        std::string element;
    };
    std::optional<std::string> readBody(const std::string& localPath, const std::string& name);
    std::vector<ListRow> readListRows(const std::string& localPath, const std::string& name);  // by list, then row
    // The body and every list row of the record, replaced in one transaction.
    bool writeRecord(const std::string& localPath, const std::string& name, const std::string& body,
                     const std::vector<ListRows>& lists);
    bool insertListRow(const std::string& localPath, const std::string& name, const std::string& list,
                       std::int64_t row, const std::string& element);
    bool eraseListRows(const std::string& localPath, const std::string& name, const std::string& list,
                       const std::vector<std::int64_t>& rows);
    bool eraseRecord(const std::string& localPath, const std::string& name);

    LocalStorage() = default;
    ~LocalStorage();
    LocalStorage(const LocalStorage&) = delete;
    LocalStorage& operator=(const LocalStorage&) = delete;

private:
    bool ensureOpen();
    void close();
    bool exec(const char* sql);
    bool runUpsert(const std::string& localPath, const std::string& name, const std::string& body);
    bool runInsertRow(const std::string& localPath, const std::string& name, const std::string& list,
                      std::int64_t row, const std::string& element);
    bool runKeyed(sqlite3_stmt* statement, const std::string& localPath, const std::string& name);
    bool fail(const std::string& name, const char* what);   // logs, rolls back an open transaction

    sqlite3* db_ = nullptr;
    bool openFailed_ = false;            // logged once; later calls fail quietly
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* selectRows_ = nullptr;
    sqlite3_stmt* insertRow_ = nullptr;
    sqlite3_stmt* eraseRow_ = nullptr;
    sqlite3_stmt* eraseRows_ = nullptr;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<StorageRecord>> records_;
};

}  // namespace platform
