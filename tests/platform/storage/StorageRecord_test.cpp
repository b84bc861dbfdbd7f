/*
 * Tests StorageRecord, a named JSON object that is edited in memory and kept in an SQLite database
 * through LocalStorage. The usual course is to open a record with getLocal, change data(), flush,
 * call restart() and open it again, so the second read has to come from the database. Lists can
 * also be stored element by element: appendToList and eraseFromList keep the elements as separate
 * rows while the body holds the rest. Other tests put damaged bodies, awkward names or an unusable
 * folder in the way and check that records still open.
 */
#include "platform/storage/StorageRecord.h"

#include "StorageTestFixture.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using platform::LocalStorage;
using platform::PlatformLog;
using platform::StorageFolder;
using platform::StorageRecord;
using platform::test::LogCapture;
using platform::test::StorageTest;

namespace {

using RecordTest = StorageTest;

TEST_F(RecordTest, FlushedDataSurvivesARestartAndUnflushedDataDoesNot) {
    auto record = StorageRecord::getLocal("sound");
    EXPECT_TRUE(record->data().is_object());
    EXPECT_TRUE(record->data().empty());
    record->data()["soundOn"] = true;
    EXPECT_TRUE(record->flush());
    record->data()["musicOn"] = false;  // never flushed

    restart();
    auto again = StorageRecord::getLocal("sound");
    EXPECT_EQ(again->data(), (nlohmann::json{{"soundOn", true}}));
}

TEST_F(RecordTest, OpeningTheSameKeyTwiceGivesTheSameRecord) {
    auto a = StorageRecord::getLocal("data");
    a->data()["openAppCount"] = 3;
    auto b = StorageRecord::getLocal("data");
    // Both calls hand out the same object, so a change that was never flushed is visible through
    // either. The local path is part of the key, which is why "/other" gives a different record.
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->data()["openAppCount"], 3);
    EXPECT_NE(StorageRecord::getLocal("data", "/other"), a);
}

TEST_F(RecordTest, FlushAllWritesEveryOpenRecord) {
    // The returned pointer is dropped at the end of the statement, so LocalStorage must keep the
    // record and its unflushed change alive for flushAll() to find.
    StorageRecord::getLocal("a")->data()["x"] = 1;
    StorageRecord::getLocal("b")->data()["y"] = 2;
    LocalStorage::instance().flushAll();
    restart();
    EXPECT_EQ(StorageRecord::getLocal("a")->data()["x"], 1);
    EXPECT_EQ(StorageRecord::getLocal("b")->data()["y"], 2);
}

TEST_F(RecordTest, NamesAndLocalPathsAreKeysNeverPaths) {
    const std::string names[] = {"profile_-123", "../../escape", "a/b/c", "/abs", "dots.in.name", "quote'\"`",
                                 "x'); DROP TABLE records; --", "", "tab\tand\nnewline", "ünïcødé"};
    for (const auto& name : names) {
        auto record = StorageRecord::getLocal(name);
        record->data()["name"] = name;
        ASSERT_TRUE(record->flush()) << name;
        // Uses the same name under a second local path, to show that the two records do not
        // overwrite each other.
        auto other = StorageRecord::getLocal(name, "/elsewhere/");
        other->data()["name"] = "other " + name;
        ASSERT_TRUE(other->flush()) << name;
    }
    restart();
    for (const auto& name : names) {
        EXPECT_EQ(StorageRecord::getLocal(name)->data()["name"], name);
        EXPECT_EQ(StorageRecord::getLocal(name, "/elsewhere/")->data()["name"], "other " + name);
    }
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        files.insert(entry.path().filename().string());
    // rfind with position 0 is a prefix test. It admits the companion files that SQLite puts
    // beside a database, whose names extend the database's own, and nothing named after a record.
    for (const auto& f : files) EXPECT_EQ(f.rfind(LocalStorage::kDatabaseFileName, 0), 0u) << f;
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape"));
}

TEST_F(RecordTest, ClearEmptiesAndDeletesTheRecord) {
    auto record = StorageRecord::getLocal("CrashLog");
    record->data()["crashModel"] = {{"crashLogs", {"report"}}};
    ASSERT_TRUE(record->flush());
    // No flush follows, so the empty record seen after the restart shows that clear() itself
    // deletes the stored copy.
    record->clear();
    EXPECT_TRUE(record->data().empty());
    restart();
    EXPECT_TRUE(StorageRecord::getLocal("CrashLog")->data().empty());
}

TEST_F(RecordTest, ARecordThatIsNoLongerAnObjectIsNotWritten) {
    auto record = StorageRecord::getLocal("update");
    record->data()["minAppVersion"] = 1000000;
    ASSERT_TRUE(record->flush());
    // The top level of a record has to stay an object. The flush refuses the array with one
    // warning and leaves the earlier body in the database.
    record->data() = nlohmann::json::array({1, 2});
    LogCapture log;
    EXPECT_FALSE(record->flush());
    EXPECT_EQ(log.count(PlatformLog::Level::Warning), 1);
    restart();
    EXPECT_EQ(StorageRecord::getLocal("update")->data()["minAppVersion"], 1000000);
}

// Writes a raw body under a key, as another program or a damaged file might have.
void storeRawBody(const std::filesystem::path& db, const std::string& name, const char* body, int bytes) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // "/" is the local path under which getLocal(name) looks when given none, so the row written
    // here is the one the record will load.
    ASSERT_EQ(sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO records VALUES ('/', ?1, ?2)", -1, &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    // Binding a blob with its length preserves NUL bytes, which the "bytes" case contains.
    // SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_bind_blob(s, 2, body, bytes, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(handle);
}

TEST_F(RecordTest, AnUnreadableRecordOpensEmptyWithAWarning) {
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"truncated JSON", R"({"dump": [1, 2)"},
        {"not JSON", "profile"},
        {"empty", ""},
        {"a list", "[1, 2, 3]"},
        {"a number", "42"},
        {"a string", "\"text\""},
        {"null", "null"},
        {"bytes", std::string("\xff\xfe\x00{", 4)},
    };
    StorageRecord::getLocal("seed")->flush();  // creates the database and its table
    restart();
    for (const auto& c : cases) {
        // The raw body must be in place before getLocal first opens this key; a record already
        // open would be handed back from memory without reading the row.
        storeRawBody(LocalStorage::instance().databaseFile(), c.what, c.body.data(), static_cast<int>(c.body.size()));
        // A fresh capture for each case keeps the count at exactly one warning per damaged body.
        LogCapture log;
        auto record = StorageRecord::getLocal(c.what);
        EXPECT_TRUE(record->data().is_object()) << c.what;
        EXPECT_TRUE(record->data().empty()) << c.what;
        EXPECT_EQ(log.count(PlatformLog::Level::Warning), 1) << c.what;
        // It can be written again normally.
        record->data()["ok"] = true;
        EXPECT_TRUE(record->flush()) << c.what;
    }
    restart();
    for (const auto& c : cases) EXPECT_EQ(StorageRecord::getLocal(c.what)->data()["ok"], true) << c.what;
}

TEST_F(RecordTest, UnavailableStorageOpensEmptyAndFailsToFlushWithoutCrashing) {
    const auto blocker = dir.path() / "not-a-folder";
    std::ofstream(blocker) << "a file where the folder should be";
    // The parent of this path is a regular file, so the folder cannot be created.
    StorageFolder::setPath(blocker / "storage");
    LogCapture log;
    auto record = StorageRecord::getLocal("data");
    EXPECT_TRUE(record->data().empty());
    record->data()["openAppCount"] = 1;
    // The change stays in memory only, and the failure is reported by the return value and in the
    // log.
    EXPECT_FALSE(record->flush());
    EXPECT_GE(log.count(PlatformLog::Level::Error) + log.count(PlatformLog::Level::Warning), 1);
}

}  // namespace

namespace {

using Pointer = StorageRecord::Pointer;

// What one record holds in the database: its body and how many list rows it has.
std::pair<std::string, int> stored(const std::string& name) {
    // A record without a body row and one with an empty body both come back as "".
    auto body = LocalStorage::instance().readBody("/", name);
    return {body.value_or(""), static_cast<int>(LocalStorage::instance().readListRows("/", name).size())};
}

TEST_F(RecordTest, AListKeptElementByElementWritesOnlyWhatChangesAndReadsBackWhole) {
    auto record = StorageRecord::getLocal("bath_dump");
    record->data()["other"] = "kept";
    // The / operator adds its text as a single key and escapes the slash. Parsed as part of
    // "/dump/uuid_4/2", it would mean a key "2" inside "uuid_4".
    const Pointer queue = Pointer("/dump") / "uuid_4/2";   // a key with a slash in it
    // The record is still empty, so the first append also has to create "dump" and the list.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(record->appendToList(queue, {{"id", i}}));
    const auto [body, rows] = stored("bath_dump");
    EXPECT_EQ(rows, 5);
    // The body keeps an empty array as a placeholder while the elements live in rows. "other" was
    // never flushed explicitly; it was saved along with the new list.
    EXPECT_EQ(nlohmann::json::parse(body), (nlohmann::json{{"dump", {{"uuid_4/2", nlohmann::json::array()}}}, {"other", "kept"}}));

    // Positions refer to the list before anything is removed, so ids 0 and 3 go and 1, 2 and 4
    // remain. With id 5 appended, that makes four rows.
    ASSERT_TRUE(record->eraseFromList(queue, {3, 0, 3, 99}));   // repeats and positions past the end count once or not
    ASSERT_TRUE(record->appendToList(queue, {{"id", 5}}));
    EXPECT_EQ(stored("bath_dump"), std::make_pair(body, 4));    // the body was not written again
    const auto expected = nlohmann::json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 4}}, {{"id", 5}}});
    EXPECT_EQ(record->data().at(queue), expected);

    restart();
    auto again = StorageRecord::getLocal("bath_dump");
    EXPECT_EQ(again->data().at(queue), expected);
    EXPECT_EQ(again->data()["other"], "kept");
    ASSERT_TRUE(again->appendToList(queue, {{"id", 6}}));   // goes on in step after the restart
    restart();
    EXPECT_EQ(StorageRecord::getLocal("bath_dump")->data().at(queue).back(), (nlohmann::json{{"id", 6}}));
}

TEST_F(RecordTest, AListStoredWholeByAnEarlierVersionLoadsAndThenGoesElementByElement) {
    const nlohmann::json old = {{"dump", {{"uuid_42", {{{"id", "a"}}, {{"id", "b"}}}}, {"uuid_-7", {{{"id", "g"}}}}}}};
    auto record = StorageRecord::getLocal("bath_dump");
    record->data() = old;
    // A full flush puts the lists inside the body, which produces the older storage form this test
    // starts from.
    ASSERT_TRUE(record->flush());
    restart();

    record = StorageRecord::getLocal("bath_dump");
    EXPECT_EQ(record->data(), old);
    ASSERT_TRUE(record->appendToList(Pointer("/dump/uuid_42"), {{"id", "c"}}));
    EXPECT_EQ(stored("bath_dump").second, 3);   // the touched list moved to rows; the other stays in the body
    // Position 0 is "a", one of the elements that came over from the body, so migrated rows can be
    // erased like appended ones.
    ASSERT_TRUE(record->eraseFromList(Pointer("/dump/uuid_42"), {0}));
    restart();
    nlohmann::json expected = old;
    expected["dump"]["uuid_42"] = {{{"id", "b"}}, {{"id", "c"}}};
    EXPECT_EQ(StorageRecord::getLocal("bath_dump")->data(), expected);
}

TEST_F(RecordTest, AListChangedBehindTheRecordsBackIsWrittenWholeWithItsNextChange) {
    auto record = StorageRecord::getLocal("bath_dump");
    const Pointer queue("/dump/uuid_42");
    ASSERT_TRUE(record->appendToList(queue, 1));
    ASSERT_TRUE(record->appendToList(queue, 2));
    record->data() = {{"dump", {{"uuid_42", {7, 8, 9}}}}};   // replaced wholesale
    // The rows still hold 1 and 2 while memory holds 7, 8 and 9. Deleting only the row at position
    // 1 would leave a stale 1 behind, so the whole list is rewritten without the 8.
    ASSERT_TRUE(record->eraseFromList(queue, {1}));
    restart();
    EXPECT_EQ(StorageRecord::getLocal("bath_dump")->data(), (nlohmann::json{{"dump", {{"uuid_42", {7, 9}}}}}));

    // A flush of the whole record, and clear(), take the rows along.
    record = StorageRecord::getLocal("bath_dump");
    // Pushed straight into the JSON without appendToList, so the rows know nothing of it until the
    // flush.
    record->data()["dump"]["uuid_42"].push_back(10);
    ASSERT_TRUE(record->flush());
    restart();
    record = StorageRecord::getLocal("bath_dump");
    EXPECT_EQ(record->data().at(queue), (nlohmann::json{7, 9, 10}));
    // The pointer leads to the number 7 inside the list, so there is nothing to append to.
    EXPECT_FALSE(record->appendToList(Pointer("/dump/uuid_42/0"), 1));   // not a list: left alone
    record->clear();
    restart();
    // Both parts have to go: rows left behind by clear() could resurface under a later record of
    // the same name.
    EXPECT_EQ(stored("bath_dump"), std::make_pair(std::string(), 0));
    EXPECT_TRUE(StorageRecord::getLocal("bath_dump")->data().empty());
}

}  // namespace
