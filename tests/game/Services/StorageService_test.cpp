/*
 * Checks that StorageService opens the right record for each kind of data and each player, and
 * that opening one does not save it. Changes to a record stay in memory until flush() writes them,
 * and restart() drops what is loaded, so later reads come from the disk. The last test covers a
 * rule shared by six player-data services, that each allows a single instance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ServicesTestKit.h"
#include "platform/storage/StorageRecord.h"

using namespace tozzle;

namespace {

using Record = StorageService::Record;

struct StorageServiceTest : test::ServicesTest {};

TEST_F(StorageServiceTest, EveryAccessorOpensItsRecordInTheSharedPath) {
    const auto& s = StorageService::getInstance();
    // A player's record name ends in the id, so -17 gives profile_-17. Saved data is found again
    // by these names, so changing one, even the spelling bath_dump, would leave existing data
    // unread.
    const std::pair<std::function<Record()>, std::string> cases[] = {
        {[&] { return s.getData(); }, "data"},
        {[&] { return s.getBatchDump(); }, "bath_dump"},
        {[&] { return s.getConfig(); }, "config"},
        {[&] { return s.getUpdate(); }, "update"},
        {[&] { return s.getSound(); }, "sound"},
        {[&] { return s.getAdxAds(); }, "adxads"},
        {[&] { return s.getUserProfile("-17"); }, "profile_-17"},
        {[&] { return s.getUserProgress("-17"); }, "progress_-17"},
        {[&] { return s.getUserProducts("42"); }, "products_42"},
        {[&] { return s.getUserInbox("42"); }, "inbox_42"},
        {[&] { return s.getUserInboxData("42"); }, "inbox_data_42"},
        {[&] { return s.getUserFriends("42"); }, "friends_42"},
        {[&] { return s.getUserLive("42"); }, "live_42"},
        {[&] { return s.getProducts("42"); }, "product_list_42"},
    };
    for (const auto& [open, name] : cases) {
        Record record = open();
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->name(), name);
        EXPECT_EQ(record->localPath(), "/") << name;
        // Compares pointers: two separate objects for one record could overwrite each other's
        // changes.
        EXPECT_EQ(record, platform::StorageRecord::getLocal(name, "/")) << name;  // the same record object
    }
}

TEST_F(StorageServiceTest, OpeningDoesNotFlush) {
    StorageService::getInstance().getConfig()->data()["appUrl"] = "http://x/";
    restart();
    // The value was set without a flush, so it must be gone once storage has been read afresh.
    EXPECT_FALSE(StorageService::getInstance().getConfig()->data().contains("appUrl"));
}

TEST_F(StorageServiceTest, PlayerIdsOnlyEverNameTheirOwnRecord) {
    // Covers path steps, quotes, both kinds of slash, an empty id, and a pair where one id is the
    // beginning of the other.
    const std::string ids[] = {"../../escape", "a'; DROP TABLE records; --", "x/y\\z", "", "42", "4"};
    for (const auto& id : ids) {
        auto record = StorageService::getInstance().getUserProfile(id);
        record->data()["profile"] = {{"uuid", id}};
        ASSERT_TRUE(record->flush()) << id;
    }
    // Counts the files after the writes. Reading the profiles back and opening progress records
    // without a flush must not add another.
    const auto before = std::distance(std::filesystem::directory_iterator(env.storageFolder()), {});
    restart();
    for (const auto& id : ids) {
        auto record = StorageService::getInstance().getUserProfile(id);
        EXPECT_EQ(record->name(), "profile_" + id);
        EXPECT_EQ(record->data()["profile"]["uuid"], id) << id;
        EXPECT_TRUE(StorageService::getInstance().getUserProgress(id)->data().empty()) << id;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.storageFolder()), {}), before);
    // Taken as a path from the storage folder, the first id would lead to this place two levels
    // up.
    EXPECT_FALSE(std::filesystem::exists(env.storageFolder().parent_path().parent_path() / "escape"));
}

TEST_F(StorageServiceTest, EveryPlayerDataSingletonRefusesASecondInstance) {
    // Each entry calls getInstance() first, so that an instance exists by the time the second one
    // is constructed and has to throw.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"StorageService", [] { StorageService::getInstance(); StorageService again; }},
        {"DataService", [] { DataService::getInstance(); DataService again; }},
        {"ServerService", [] { ServerService::getInstance(); ServerService again; }},
        {"ConfigService", [] { ConfigService::getInstance(); ConfigService again; }},
        {"UpdateService", [] { UpdateService::getInstance(); UpdateService again; }},
        {"NetMonitorService", [] { NetMonitorService::getInstance(); NetMonitorService again; }},
    };
    for (const auto& [name, construct] : cases) {
        try {
            construct();
            ADD_FAILURE() << name;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Singleton class, use getInstance()!") << name;
        }
    }
}

}  // namespace
