// Cost of queuing one change for the game server, which writes the record "bath_dump"
// durably before it returns, against a bare SQLite insert of the same bytes with the same
// durability (write-ahead log, synchronous=FULL, one transaction), in the same folder and
// the same run. The program ends by printing enqueue time / bare insert time.
//
// Two queue depths: the change joins an empty queue, or one of 49 waiting entries (the
// record then holds a full batch of 50). Both sides write the record's whole body.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/StorageService.h"
#include "game/profiles/UserProfile.h"
#include "platform/core/Crypto.h"
#include "platform/storage/LocalStorage.h"
#include "platform/storage/StorageFolder.h"
#include "platform/storage/StorageRecord.h"

#include "RatioReporter.h"

namespace {

using namespace tozzle;

std::filesystem::path benchFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("tozzle-bench-" + platform::Crypto::randomHex(8));
        std::filesystem::create_directories(d);
        platform::StorageFolder::setPath(d);
        return d;
    }();
    return dir;
}

// A fresh service that has read the stored queue (the same content each time: the write
// of the timed enqueue replaces it).
void prepareQueue(const nlohmann::json& stored) {
    BatchRequestService::reset();
    StorageService::getInstance().getBatchDump()->data() = stored;
    BatchRequestService::getInstance();
}

nlohmann::json queueOf(const std::shared_ptr<UserProfile>& profile, int depth) {
    BatchRequestService::reset();
    StorageService::getInstance().getBatchDump()->data() = nlohmann::json::object();
    auto& batch = BatchRequestService::getInstance();
    for (int i = 0; i < depth; ++i) batch.useProduct("BST_HAMMER", profile);
    return StorageService::getInstance().getBatchDump()->data();
}

void BM_Enqueue(benchmark::State& state) {
    benchFolder();
    const int depth = static_cast<int>(state.range(0));
    auto profile = std::make_shared<UserProfile>();
    profile->setUuid("42");
    const nlohmann::json stored = queueOf(profile, depth);
    for (auto _ : state) {
        prepareQueue(stored);   // not timed: the clock below covers the enqueue alone
        auto& batch = BatchRequestService::getInstance();
        const auto start = std::chrono::steady_clock::now();
        batch.useProduct("BST_HAMMER", profile);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel(std::to_string(StorageService::getInstance().getBatchDump()->data().dump().size()) + " bytes");
    BatchRequestService::reset();
}

// The record's body after one more enqueue onto a queue of `depth`.
std::string bodyAfterEnqueue(int depth) {
    auto profile = std::make_shared<UserProfile>();
    profile->setUuid("42");
    const std::string body = queueOf(profile, depth + 1).dump();
    BatchRequestService::reset();
    return body;
}

void BM_BareSqliteInsert(benchmark::State& state) {
    const std::string body = bodyAfterEnqueue(static_cast<int>(state.range(0)));
    const std::string file = (benchFolder() / "bare.sqlite").string();
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS records (local_path TEXT NOT NULL, name TEXT NOT NULL,"
                     " body TEXT NOT NULL, PRIMARY KEY (local_path, name)) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the bare database");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO records (local_path, name, body) VALUES ('/', 'bath_dump', ?1) "
                       "ON CONFLICT (local_path, name) DO UPDATE SET body = excluded.body",
                       -1, &insert, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text64(insert, 1, body.data(), body.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
        sqlite3_reset(insert);
    }
    state.SetLabel(std::to_string(body.size()) + " bytes");
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

BENCHMARK(BM_Enqueue)->Arg(0)->Arg(49)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteInsert)->Arg(0)->Arg(49)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string depth : {"0", "49"})
        reporter.printRatio("BM_Enqueue/" + depth + "/manual_time", "BM_BareSqliteInsert/" + depth,
                            "enqueue / bare insert, queue of " + depth + " before");
    BatchRequestService::reset();
    DataService::reset();
    StorageService::reset();
    platform::LocalStorage::reset();
    std::error_code ec;
    std::filesystem::remove_all(benchFolder(), ec);
    benchmark::Shutdown();
    return 0;
}
