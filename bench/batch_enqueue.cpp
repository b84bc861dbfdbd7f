// Cost of queuing one change for the game server, which writes it durably to the record
// "bath_dump" before it returns, against a bare SQLite insert of the same bytes with the
// same durability (write-ahead log, synchronous=FULL, one transaction per insert), in the
// same folder. The program ends by printing enqueue time / bare insert time at each length.
//
// As on a player's device: the clocks run, every iteration queues a new entry (its own id
// and body), and the queue holds 1, 50 or 1000 entries before it. Off the clock the oldest
// entry is taken out again on both sides, and the service reads the record again as after
// a restart, so the length stays put and nothing is kept warm from the last iteration.
//
// A shared machine's disk answers a sync in anything from a fraction of a millisecond to
// ten: each iteration times one enqueue and one bare insert side by side (their order
// alternating), and the ratio is that of the two medians over all iterations.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/StorageService.h"
#include "game/profiles/UserProfile.h"
#include "platform/core/Crypto.h"
#include "platform/runtime/Clock.h"
#include "platform/storage/LocalStorage.h"
#include "platform/storage/StorageFolder.h"
#include "platform/storage/StorageRecord.h"

namespace {

using namespace tozzle;
using Seconds = std::chrono::duration<double>;

constexpr const char* kUuid = "42";
const int kLengths[] = {1, 50, 1000};
std::map<int, double> ratios;   // by queue length

std::filesystem::path benchFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("tozzle-bench-" + platform::Crypto::randomHex(8));
        std::filesystem::create_directories(d);
        platform::StorageFolder::setPath(d);
        platform::Clock::instance().useSystemTime();
        return d;
    }();
    return dir;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return Seconds(std::chrono::steady_clock::now() - start).count();
}

// A table of the same durability as the game's storage, one entry a row.
class BareTable {
public:
    explicit BareTable(const std::filesystem::path& file) {
        ok_ = sqlite3_open(file.c_str(), &db_) == SQLITE_OK &&
              sqlite3_exec(db_,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                           "DROP TABLE IF EXISTS entries; CREATE TABLE entries (body TEXT NOT NULL);",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "INSERT INTO entries (body) VALUES (?1)", -1, &insert_, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE rowid = (SELECT min(rowid) FROM entries)", -1,
                                 &dropOldest_, nullptr) == SQLITE_OK;
    }
    ~BareTable() {
        sqlite3_finalize(insert_);
        sqlite3_finalize(dropOldest_);
        sqlite3_close(db_);
    }
    bool ok() const { return ok_; }
    bool insert(const std::string& body) {
        sqlite3_bind_text64(insert_, 1, body.data(), body.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        const bool done = sqlite3_step(insert_) == SQLITE_DONE;
        sqlite3_reset(insert_);
        return done;
    }
    void dropOldest() {
        sqlite3_step(dropOldest_);
        sqlite3_reset(dropOldest_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* dropOldest_ = nullptr;
    bool ok_ = false;
};

void BM_EnqueueAgainstBareInsert(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    BareTable bare(benchFolder() / "bare.sqlite");
    if (!bare.ok()) {
        state.SkipWithError("cannot open the bare database");
        return;
    }
    auto profile = std::make_shared<UserProfile>();
    profile->setUuid(kUuid);
    auto record = StorageService::getInstance().getBatchDump();
    record->clear();
    BatchRequestService::reset();
    for (std::size_t i = 0; i < length; ++i) BatchRequestService::getInstance().useProduct("BST_HAMMER", profile);
    const std::string sample = BatchRequestService::getInstance().queue(kUuid).back().toJson().dump();
    for (std::size_t i = 0; i < length; ++i) bare.insert(sample);
    const auto queue = platform::StorageRecord::Pointer("/dump") / (std::string("uuid_") + kUuid);

    std::vector<double> enqueues, inserts;
    std::int64_t n = 0;
    for (auto _ : state) {
        platform::Clock::instance().sync();
        auto& batch = BatchRequestService::getInstance();
        const std::string product = "BST_HAMMER_" + std::to_string(n);   // a body of its own
        double enqueue = 0, insert = 0;
        auto enqueueOne = [&] { enqueue = timed([&] { batch.useProduct(product, profile); }); };
        // The bare side stores the bytes the game stored for the entry (on the first turn
        // of a pair, those of the entry the game is about to store).
        auto insertOne = [&] {
            const auto& q = batch.queue(kUuid);
            std::string bytes = q.size() > length ? q.back().toJson().dump() : sample;
            insert = timed([&] { bare.insert(bytes); });
        };
        if (n++ % 2 == 0) {
            enqueueOne();
            insertOne();
        } else {
            insertOne();
            enqueueOne();
        }
        state.SetIterationTime(enqueue);
        enqueues.push_back(enqueue);
        inserts.push_back(insert);
        // Off the clock: the oldest entry leaves both, and the service reads the record again.
        record->eraseFromList(queue, {0});
        bare.dropOldest();
        BatchRequestService::reset();
        BatchRequestService::getInstance();
    }
    if (BatchRequestService::getInstance().queue(kUuid).size() != length) state.SkipWithError("the queue changed length");
    const double bareMedian = median(inserts);
    state.counters["bare_insert_us"] = bareMedian * 1e6;
    state.counters["enqueue_us"] = median(enqueues) * 1e6;
    if (bareMedian > 0) ratios[static_cast<int>(length)] = median(enqueues) / bareMedian;
    BatchRequestService::reset();
    record->clear();
}

void lengths(benchmark::internal::Benchmark* b) {
    for (int length : kLengths) b->Arg(length);
    b->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
}
BENCHMARK(BM_EnqueueAgainstBareInsert)->Apply(lengths);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The last run of each length (with repetitions, the last repetition).
    for (const auto& [length, ratio] : ratios)
        std::printf("enqueue / bare insert, %d queued: %.3f\n", length, ratio);
    BatchRequestService::reset();
    DataService::reset();
    StorageService::reset();
    platform::LocalStorage::reset();
    std::error_code ec;
    std::filesystem::remove_all(benchFolder(), ec);
    benchmark::Shutdown();
    return 0;
}
