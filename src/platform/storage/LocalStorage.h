#pragma once
// The device's local storage: every record lives in one SQLite database file in the
// application storage folder, keyed by (local path, name). A record's name is only ever a
// key, never part of a file path, and reaches SQL only as a bound parameter.
//
// Each flush is one durable transaction (write-ahead log, synchronous=FULL), so a record
// read back after a crash holds its last flushed content whole.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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
    std::optional<std::string> readBody(const std::string& localPath, const std::string& name);
    bool writeBody(const std::string& localPath, const std::string& name, const std::string& body);
    bool eraseBody(const std::string& localPath, const std::string& name);

    LocalStorage() = default;
    ~LocalStorage();
    LocalStorage(const LocalStorage&) = delete;
    LocalStorage& operator=(const LocalStorage&) = delete;

private:
    bool ensureOpen();
    void close();

    sqlite3* db_ = nullptr;
    bool openFailed_ = false;            // logged once; later calls fail quietly
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<StorageRecord>> records_;
};

}  // namespace platform
