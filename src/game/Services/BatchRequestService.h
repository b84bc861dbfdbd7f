#pragma once
// Every change the game makes to the player's data on the game server (but the friend-list
// upload and the account merge) goes through this queue: built by one of the builders,
// appended to its player's queue, written durably to the record "bath_dump" and posted one
// second later. An entry leaves its queue only when a reply acknowledges it, and that
// removal is written durably too, so a process killed at any moment loses no change and
// re-sends at most what was not acknowledged. Each write touches only the entries that
// change, so its cost does not grow with the queue. One flush runs at a time for all players.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Services/batch/QueuedRequest.h"

#include "platform/storage/StorageRecord.h"

namespace platform {
class Timer;
}  // namespace platform

namespace tozzle {

class UserProfile;

class BatchRequestService {
public:
    static constexpr const char* DUMP_KEY = "dump";
    static constexpr const char* QUEUE_PREFIX = "uuid_";
    static constexpr const char* PRIORITY_LOW = "low";
    using Callback = std::function<void(const std::string& uuid)>;

    static BatchRequestService& getInstance();
    static void reset();  // tests: drops the service with its timers and waiting calls
    // Fails with "Singleton class, use getInstance()!" when one exists.
    BatchRequestService();
    ~BatchRequestService();
    BatchRequestService(const BatchRequestService&) = delete;
    BatchRequestService& operator=(const BatchRequestService&) = delete;

    int BATCH_REQ_COUNT = 50;           // the most entries in one batch
    double FLUSH_SERVET_DELAY = 1;      // seconds from queuing an entry to its player's flush

    // Posts the player's queue; done or fail gets the player id. A call made while a flush
    // runs waits: at the back for priority "low", at the front for any other.
    void flushDumpToServer(const std::string& uuid, Callback done = {}, Callback fail = {},
                           const std::string& priority = PRIORITY_LOW);
    // A new guest id, whose registration is queued under it.
    std::string regNewGuest();

    // Builders; each queues one entry (the current profile's, unless one is given).
    void buyProduct(const std::string& productId, const std::string& discountId, const std::string& currency,
                    std::shared_ptr<UserProfile> profile = nullptr);
    void useProduct(const std::string& productId, std::shared_ptr<UserProfile> profile = nullptr);
    void startLevel(int mapId, int level);
    void endLevel(int mapId, double score, double keys, int level, double coins, double moves, double time,
                  const std::string& status);
    void sendRequests(const std::vector<std::string>& friendIds, const std::string& type);
    void sendGift(const std::string& friendId, const std::string& type);
    void enableGiftsRequests(const std::vector<std::string>& ids, const std::string& kind);
    void deleteGiftRequest(const std::string& id, const std::string& kind);
    void unlockChapter(int chapter, const std::string& type);
    void registerDeviceId(const std::string& deviceToken);

    // Whether an acceptance or deletion of that inbox item is still queued.
    bool hasGiftRequest(const std::string& uuid, const std::string& itemId, const std::string& kind) const;
    // Writes "bath_dump" (every change to a queue already does).
    void flushLocal();

    // The player's queue, oldest first (empty when it has none).
    const std::vector<QueuedRequest>& queue(const std::string& uuid) const;
    bool isFlushing() const { return running_; }
    std::size_t waitingCount() const { return waiting_.size(); }

private:
    struct Waiting {
        std::string uuid;
        Callback done, fail;
    };
    struct Flush {
        std::string uuid;
        Callback done, fail;
        std::uint64_t attempt = 0;      // the post under way, 0 for none
    };
    // One post: a guest's register entry alone, or a batch of a player's oldest entries.
    struct Post {
        std::uint64_t attempt = 0;
        std::string uuid;
        bool registering = false;
        std::string registerId;
    };

    void enqueue(const std::string& uuid, std::string uri, std::string method, nlohmann::json data);
    void post();
    void onReply(const Post& sent, const nlohmann::json& reply);
    void onFailure(std::uint64_t attempt, const char* why);
    int removeEntries(const std::string& uuid, const std::vector<std::string>& ids);   // how many left
    void complete(bool success);
    void finish();
    std::string playerPath(const std::string& uuid) const;
    void loadDump();
    static platform::StorageRecord::Pointer storedQueue(const std::string& uuid);   // the player's list in the record

    std::string idPrefix_;
    std::uint64_t counter_ = 0;
    std::shared_ptr<platform::StorageRecord> record_;
    std::map<std::string, std::vector<QueuedRequest>> queues_;   // by player id
    std::vector<std::unique_ptr<platform::Timer>> flushTimers_;

    bool running_ = false;
    bool draining_ = false;
    Flush current_;
    std::uint64_t attempts_ = 0;
    std::deque<Waiting> waiting_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);   // replies after reset() find it false
};

}  // namespace tozzle
