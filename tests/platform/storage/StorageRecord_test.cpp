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
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->data()["openAppCount"], 3);
    EXPECT_NE(StorageRecord::getLocal("data", "/other"), a);
}

TEST_F(RecordTest, FlushAllWritesEveryOpenRecord) {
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
    for (const auto& f : files) EXPECT_EQ(f.rfind(LocalStorage::kDatabaseFileName, 0), 0u) << f;
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape"));
}

TEST_F(RecordTest, ClearEmptiesAndDeletesTheRecord) {
    auto record = StorageRecord::getLocal("CrashLog");
    record->data()["crashModel"] = {{"crashLogs", {"report"}}};
    ASSERT_TRUE(record->flush());
    record->clear();
    EXPECT_TRUE(record->data().empty());
    restart();
    EXPECT_TRUE(StorageRecord::getLocal("CrashLog")->data().empty());
}

TEST_F(RecordTest, ARecordThatIsNoLongerAnObjectIsNotWritten) {
    auto record = StorageRecord::getLocal("update");
    record->data()["minAppVersion"] = 1000000;
    ASSERT_TRUE(record->flush());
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
    ASSERT_EQ(sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO records VALUES ('/', ?1, ?2)", -1, &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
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
        storeRawBody(LocalStorage::instance().databaseFile(), c.what, c.body.data(), static_cast<int>(c.body.size()));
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
    StorageFolder::setPath(blocker / "storage");
    LogCapture log;
    auto record = StorageRecord::getLocal("data");
    EXPECT_TRUE(record->data().empty());
    record->data()["openAppCount"] = 1;
    EXPECT_FALSE(record->flush());
    EXPECT_GE(log.count(PlatformLog::Level::Error) + log.count(PlatformLog::Level::Warning), 1);
}

}  // namespace
