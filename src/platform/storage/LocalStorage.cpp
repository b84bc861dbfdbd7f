#include "platform/storage/LocalStorage.h"

#include "platform/core/BoundedInput.h"
#include "platform/core/PlatformLog.h"
#include "platform/storage/StorageFolder.h"
#include "platform/storage/StorageRecord.h"

#include <sqlite3.h>

namespace platform {

namespace {

// Fixed statements: no outside text is ever part of the SQL.
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS records ("
    "  local_path TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  body TEXT NOT NULL,"
    "  PRIMARY KEY (local_path, name)"
    ") WITHOUT ROWID;";
constexpr const char* kSelect = "SELECT body FROM records WHERE local_path = ?1 AND name = ?2";
constexpr const char* kUpsert =
    "INSERT INTO records (local_path, name, body) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (local_path, name) DO UPDATE SET body = excluded.body";
constexpr const char* kErase = "DELETE FROM records WHERE local_path = ?1 AND name = ?2";

bool bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

// Runs a statement whose first two parameters are the record's key; resets it afterwards.
class KeyedStatement {
public:
    KeyedStatement(sqlite3_stmt* s, const std::string& localPath, const std::string& name) : s_(s) {
        ok_ = bindText(s_, 1, localPath) && bindText(s_, 2, name);
    }
    ~KeyedStatement() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    bool ok() const { return ok_; }
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
    bool ok_ = false;
};

}  // namespace

LocalStorage& LocalStorage::instance() {
    static LocalStorage storage;
    return storage;
}

void LocalStorage::reset() {
    LocalStorage& s = instance();
    s.close();
    s.openFailed_ = false;
    s.records_.clear();
}

LocalStorage::~LocalStorage() { close(); }

std::filesystem::path LocalStorage::databaseFile() const { return StorageFolder::path() / kDatabaseFileName; }

bool LocalStorage::ensureOpen() {
    if (db_) return true;
    if (openFailed_) return false;
    openFailed_ = true;  // until everything below has worked
    if (!StorageFolder::ensureExists()) return false;

    const std::string file = databaseFile().string();
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        PlatformLog::error("Local storage " + file + " cannot be opened: " + (db_ ? sqlite3_errmsg(db_) : "no memory"));
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 5000);
    if (sqlite3_exec(db_, kSetup, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kSelect, -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kErase, -1, &erase_, nullptr) != SQLITE_OK) {
        PlatformLog::error("Local storage " + file + " cannot be prepared: " + sqlite3_errmsg(db_));
        close();
        return false;
    }
    openFailed_ = false;
    return true;
}

void LocalStorage::close() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &erase_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::shared_ptr<StorageRecord> LocalStorage::open(const std::string& name, const std::string& localPath) {
    const auto key = std::make_pair(localPath, name);
    if (auto it = records_.find(key); it != records_.end()) return it->second;

    nlohmann::json data = nlohmann::json::object();
    if (auto body = readBody(localPath, name)) {
        nlohmann::json parsed = BoundedInput::parseJson(*body);
        if (!parsed.is_discarded() && parsed.is_object())
            data = std::move(parsed);
        else
            PlatformLog::warning("Storage record \"" + name + "\" is unreadable; it opens empty");
    }
    auto record = std::make_shared<StorageRecord>(name, localPath, std::move(data));
    records_.emplace(key, record);
    return record;
}

void LocalStorage::flushAll() {
    for (auto& [key, record] : records_) record->flush();
}

std::optional<std::string> LocalStorage::readBody(const std::string& localPath, const std::string& name) {
    if (!ensureOpen()) return std::nullopt;
    KeyedStatement q(select_, localPath, name);
    if (!q.ok()) return std::nullopt;
    const int rc = sqlite3_step(q.get());
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
        const int size = sqlite3_column_bytes(q.get(), 0);
        return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    }
    if (rc != SQLITE_DONE)
        PlatformLog::warning("Storage record \"" + name + "\" cannot be read: " + sqlite3_errmsg(db_));
    return std::nullopt;
}

bool LocalStorage::writeBody(const std::string& localPath, const std::string& name, const std::string& body) {
    if (!ensureOpen()) {
        PlatformLog::warning("Storage record \"" + name + "\" not written: local storage unavailable");
        return false;
    }
    // One statement in autocommit mode: one durable transaction.
    KeyedStatement q(upsert_, localPath, name);
    if (!q.ok() || !bindText(q.get(), 3, body) || sqlite3_step(q.get()) != SQLITE_DONE) {
        PlatformLog::warning("Storage record \"" + name + "\" not written: " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool LocalStorage::eraseBody(const std::string& localPath, const std::string& name) {
    if (!ensureOpen()) return false;
    KeyedStatement q(erase_, localPath, name);
    if (!q.ok() || sqlite3_step(q.get()) != SQLITE_DONE) {
        PlatformLog::warning("Storage record \"" + name + "\" not deleted: " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

}  // namespace platform
