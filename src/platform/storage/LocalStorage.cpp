/*
 * Keeps records in one SQLite database and hands each out as a shared in-memory object. open()
 * looks in the map of open records first and only then reads the body and the list rows, from
 * which it rebuilds the record's JSON. Writes come back as text that is already serialized and run
 * on statements prepared once by ensureOpen(), which every read and write calls first. Changes
 * that take several statements sit between BEGIN IMMEDIATE and COMMIT, and their failures go
 * through fail(), which logs and rolls back.
 */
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
    ") WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS list_rows ("
    "  local_path TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  list TEXT NOT NULL,"
    "  row INTEGER NOT NULL,"
    "  element TEXT NOT NULL,"
    "  PRIMARY KEY (local_path, name, list, row)"
    ") WITHOUT ROWID;";
constexpr const char* kSelect = "SELECT body FROM records WHERE local_path = ?1 AND name = ?2";
// "excluded" is the row that could not be inserted, so an existing record gets the new body in
// place.
constexpr const char* kUpsert =
    "INSERT INTO records (local_path, name, body) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (local_path, name) DO UPDATE SET body = excluded.body";
constexpr const char* kErase = "DELETE FROM records WHERE local_path = ?1 AND name = ?2";
// The order matters: open() appends elements as the rows arrive, so ascending row numbers restore
// the order of each list.
constexpr const char* kSelectRows =
    "SELECT list, row, element FROM list_rows WHERE local_path = ?1 AND name = ?2 ORDER BY list, row";
constexpr const char* kInsertRow =
    "INSERT OR REPLACE INTO list_rows (local_path, name, list, row, element) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kEraseRow =
    "DELETE FROM list_rows WHERE local_path = ?1 AND name = ?2 AND list = ?3 AND row = ?4";
constexpr const char* kEraseRows = "DELETE FROM list_rows WHERE local_path = ?1 AND name = ?2";

bool bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before the
    // statement is stepped.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

// Runs a statement whose first two parameters are the record's key; resets it afterwards.
class KeyedStatement {
public:
    KeyedStatement(sqlite3_stmt* s, const std::string& localPath, const std::string& name) : s_(s) {
        ok_ = bindText(s_, 1, localPath) && bindText(s_, 2, name);
    }
    // The prepared statements are shared by all calls. Without the reset, a SELECT stopped on a
    // row would stay active and hold its read transaction open; bindings outlive a reset, so they
    // are cleared separately.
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

// Clearing the failure flag lets the next call try to open the database again. Records still held
// by callers live on, but a later open() of the same key builds a new object.
void LocalStorage::reset() {
    LocalStorage& s = instance();
    s.close();
    s.openFailed_ = false;
    s.records_.clear();
}

LocalStorage::~LocalStorage() { close(); }

std::filesystem::path LocalStorage::databaseFile() const { return StorageFolder::path() / kDatabaseFileName; }

// Opens the database on first use and is cheap afterwards. After a failure it returns false at
// once, without another attempt, until reset() is called.
bool LocalStorage::ensureOpen() {
    if (db_) return true;
    if (openFailed_) return false;
    openFailed_ = true;  // until everything below has worked
    if (!StorageFolder::ensureExists()) return false;

    const std::string file = databaseFile().string();
    // SQLite usually sets the handle even when opening fails. It then carries the error message
    // and still has to be closed, which is why the failure path calls close().
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        PlatformLog::error("Local storage " + file + " cannot be opened: " + (db_ ? sqlite3_errmsg(db_) : "no memory"));
        close();
        return false;
    }
    // Waits up to 5 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    // The setup has to run first: a statement cannot be prepared against a table that does not
    // exist yet.
    if (sqlite3_exec(db_, kSetup, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kSelect, -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kErase, -1, &erase_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kSelectRows, -1, &selectRows_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kInsertRow, -1, &insertRow_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kEraseRow, -1, &eraseRow_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, kEraseRows, -1, &eraseRows_, nullptr) != SQLITE_OK) {
        PlatformLog::error("Local storage " + file + " cannot be prepared: " + sqlite3_errmsg(db_));
        close();
        return false;
    }
    openFailed_ = false;
    return true;
}

// Works from any half-open state, since finalizing a null statement does nothing. Statements go
// before the connection because sqlite3_close() refuses to close while one is left. The pointers
// are nulled so that a second close() is harmless and ensureOpen() can start over.
void LocalStorage::close() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &erase_, &selectRows_, &insertRow_, &eraseRow_, &eraseRows_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// A record that is absent, unreadable or out of reach because the database cannot be opened still
// yields an object, with an empty body. It is entered in the map either way, so the database is
// read once per key until reset().
std::shared_ptr<StorageRecord> LocalStorage::open(const std::string& name, const std::string& localPath) {
    const auto key = std::make_pair(localPath, name);
    if (auto it = records_.find(key); it != records_.end()) return it->second;

    nlohmann::json data = nlohmann::json::object();
    if (auto body = readBody(localPath, name)) {
        // The text must parse and be a JSON object; an array or a plain value counts as unreadable
        // too, because list pointers are resolved from an object at the root.
        nlohmann::json parsed = BoundedInput::parseJson(*body);
        if (!parsed.is_discarded() && parsed.is_object())
            data = std::move(parsed);
        else
            PlatformLog::warning("Storage record \"" + name + "\" is unreadable; it opens empty");
    }
    auto record = std::make_shared<StorageRecord>(name, localPath, std::move(data));
    // The lists kept element by element go back into their places, in order.
    for (auto& row : readListRows(localPath, name)) {
        nlohmann::json element = BoundedInput::parseJson(row.element);
        nlohmann::json* list = nullptr;
        try {
            // Building the pointer throws when the stored text is not a valid JSON pointer. The
            // list then stays null and the row is skipped below.
            list = record->listAt(StorageRecord::Pointer(row.list), true);
        } catch (const nlohmann::json::exception&) {
        }
        if (!list || element.is_discarded()) {
            PlatformLog::warning("Storage record \"" + name + "\" has an unreadable list element; it is left out");
            continue;
        }
        // Element and row number are added together, so position i in the list always matches
        // entry i in the row numbers. If row 1 of rows 0, 1, 2 is unreadable, the list has two
        // elements and the numbers are 0 and 2.
        list->push_back(std::move(element));
        record->rowLists_[row.list].rows.push_back(row.row);
    }
    records_.emplace(key, record);
    return record;
}

void LocalStorage::flushAll() {
    for (auto& [key, record] : records_) record->flush();
}

// No value means there is no such record or it could not be read; only a failed read is logged
// here.
std::optional<std::string> LocalStorage::readBody(const std::string& localPath, const std::string& name) {
    if (!ensureOpen()) return std::nullopt;
    KeyedStatement q(select_, localPath, name);
    if (!q.ok()) return std::nullopt;
    const int rc = sqlite3_step(q.get());
    if (rc == SQLITE_ROW) {
        // The text is fetched before its size, because fetching it may convert the value and
        // change the byte count.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
        const int size = sqlite3_column_bytes(q.get(), 0);
        return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    }
    if (rc != SQLITE_DONE)
        PlatformLog::warning("Storage record \"" + name + "\" cannot be read: " + sqlite3_errmsg(db_));
    return std::nullopt;
}

std::vector<LocalStorage::ListRow> LocalStorage::readListRows(const std::string& localPath, const std::string& name) {
    std::vector<ListRow> rows;
    if (!ensureOpen()) return rows;
    KeyedStatement q(selectRows_, localPath, name);
    if (!q.ok()) return rows;
    int rc;
    // Rows read before an error are kept, so the caller may get the first part of the lists along
    // with a warning.
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        auto text = [&](int column) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), column));
            return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(q.get(), column))) : std::string();
        };
        rows.push_back({text(0), sqlite3_column_int64(q.get(), 1), text(2)});
    }
    if (rc != SQLITE_DONE)
        PlatformLog::warning("Storage record \"" + name + "\" cannot be read whole: " + sqlite3_errmsg(db_));
    return rows;
}

bool LocalStorage::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Always returns false, so callers can write "return ... || fail(...)". The message is taken
// before the rollback, which would replace SQLite's last error. Autocommit is off only inside a
// transaction, so nothing is rolled back when BEGIN itself failed.
bool LocalStorage::fail(const std::string& name, const char* what) {
    PlatformLog::warning("Storage record \"" + name + "\" " + what + ": " + sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    return false;
}

// For statements that need nothing but the key and return no rows. Deleting something that is not
// there also ends in SQLITE_DONE and counts as success.
bool LocalStorage::runKeyed(sqlite3_stmt* statement, const std::string& localPath, const std::string& name) {
    KeyedStatement q(statement, localPath, name);
    return q.ok() && sqlite3_step(q.get()) == SQLITE_DONE;
}

bool LocalStorage::runUpsert(const std::string& localPath, const std::string& name, const std::string& body) {
    KeyedStatement q(upsert_, localPath, name);
    return q.ok() && bindText(q.get(), 3, body) && sqlite3_step(q.get()) == SQLITE_DONE;
}

bool LocalStorage::runInsertRow(const std::string& localPath, const std::string& name, const std::string& list,
                                std::int64_t row, const std::string& element) {
    KeyedStatement q(insertRow_, localPath, name);
    return q.ok() && bindText(q.get(), 3, list) && sqlite3_bind_int64(q.get(), 4, row) == SQLITE_OK &&
           bindText(q.get(), 5, element) && sqlite3_step(q.get()) == SQLITE_DONE;
}

bool LocalStorage::writeRecord(const std::string& localPath, const std::string& name, const std::string& body,
                               const std::vector<ListRows>& lists) {
    if (!ensureOpen()) {
        PlatformLog::warning("Storage record \"" + name + "\" not written: local storage unavailable");
        return false;
    }
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through. Old rows are removed before the new ones go in: if 5 rows were stored
    // and the list now has 3, rows 3 and 4 would otherwise stay and come back on the next open.
    if (!exec("BEGIN IMMEDIATE") || !runUpsert(localPath, name, body) || !runKeyed(eraseRows_, localPath, name))
        return fail(name, "not written");
    for (const auto& list : lists) {
        for (std::size_t i = 0; i < list.elements.size(); ++i) {
            // Numbering restarts at 0 for each list, which closes gaps left by erased rows.
            // StorageRecord::flush() gives its own row numbers the same values after success.
            if (!runInsertRow(localPath, name, list.list, static_cast<std::int64_t>(i), list.elements[i]))
                return fail(name, "not written");
        }
    }
    // A COMMIT can fail as well, and fail() then rolls back if the transaction is still open.
    return exec("COMMIT") || fail(name, "not written");
}

// Adds one element without rewriting the record. The caller picks the row number; a number already
// in use for this list has its element replaced.
bool LocalStorage::insertListRow(const std::string& localPath, const std::string& name, const std::string& list,
                                 std::int64_t row, const std::string& element) {
    if (!ensureOpen()) {
        PlatformLog::warning("Storage record \"" + name + "\" not written: local storage unavailable");
        return false;
    }
    // One statement in autocommit mode: one durable transaction.
    return runInsertRow(localPath, name, list, row, element) || fail(name, "not written");
}

// Takes stored row numbers, not positions in the list. The remaining rows keep their numbers, so
// erasing row 1 of 0, 1, 2 leaves 0 and 2.
bool LocalStorage::eraseListRows(const std::string& localPath, const std::string& name, const std::string& list,
                                 const std::vector<std::int64_t>& rows) {
    if (!ensureOpen()) return false;
    if (!exec("BEGIN IMMEDIATE")) return fail(name, "not written");
    auto erase = [&](std::int64_t row) {
        // A new KeyedStatement for each row resets the shared statement, which must happen before
        // it can be bound again.
        KeyedStatement q(eraseRow_, localPath, name);
        return q.ok() && bindText(q.get(), 3, list) && sqlite3_bind_int64(q.get(), 4, row) == SQLITE_OK &&
               sqlite3_step(q.get()) == SQLITE_DONE;
    };
    for (std::int64_t row : rows) {
        if (!erase(row)) return fail(name, "not written");
    }
    return exec("COMMIT") || fail(name, "not written");
}

// Body and list rows go in one transaction, so no rows are left behind to reappear in a later
// record with the same key.
bool LocalStorage::eraseRecord(const std::string& localPath, const std::string& name) {
    if (!ensureOpen()) return false;
    if (!exec("BEGIN IMMEDIATE") || !runKeyed(erase_, localPath, name) || !runKeyed(eraseRows_, localPath, name))
        return fail(name, "not deleted");
    return exec("COMMIT") || fail(name, "not deleted");
}

}  // namespace platform
