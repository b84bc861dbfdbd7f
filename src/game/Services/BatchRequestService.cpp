/*
 * Holds each player's pending server changes in memory and in a stored record, and posts them
 * oldest first. A builder hands an entry to enqueue, whose timer calls flushDumpToServer; post
 * sends the front of the queue, and onReply removes what was acknowledged, then posts the rest or
 * ends the flush. complete and finish release the running_ lock and start the next waiting call.
 * The queues in memory and the lists in the record must keep the same order, because removal works
 * by position. Attempt numbers tie replies and failures to the post they belong to.
 */
#include "game/Services/BatchRequestService.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Services/DataService.h"
#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/Services/batch/BatchResult.h"
#include "game/Services/batch/RequestCollection.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Timer.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {

namespace {

// queue() returns a reference, so the empty result must outlive the call.
const std::vector<QueuedRequest>& noEntries() {
    static const std::vector<QueuedRequest> none;
    return none;
}

}  // namespace

BatchRequestService& BatchRequestService::getInstance() { return Singleton<BatchRequestService>::instance(); }

void BatchRequestService::reset() { Singleton<BatchRequestService>::reset(); }

BatchRequestService::BatchRequestService() {
    Singleton<BatchRequestService>::claim();
    // Entry ids are this prefix followed by a counter: prefix 5000 gives 50000, then 50001. Taking
    // it from the clock keeps new ids apart from those restored from an earlier run, as long as
    // the clock has moved on.
    idPrefix_ = std::to_string(platform::Clock::instance().epochMs());
    record_ = StorageService::getInstance().getBatchDump();
    loadDump();
}

// Timers and reply handlers hold weak copies of alive_ and test whether they have expired, which
// happens once the service's own pointer is destroyed.
BatchRequestService::~BatchRequestService() { *alive_ = false; }

// Rebuilds the queues from the record. No timer is started here: restored entries wait until
// something flushes their player, such as the timer of a new entry.
void BatchRequestService::loadDump() {
    auto& data = record_->data();
    if (!data.is_object()) data = nlohmann::json::object();
    const nlohmann::json* dump = JsonValues::member(data, DUMP_KEY);
    if (dump && dump->is_object()) {
        const std::string prefix = QUEUE_PREFIX;
        for (const auto& [key, list] : dump->items()) {
            // Keeps only lists whose key starts with the prefix; "uuid_42" becomes the queue of
            // player 42.
            if (key.rfind(prefix, 0) != 0 || !list.is_array()) continue;
            auto& queue = queues_[key.substr(prefix.size())];
            for (const auto& stored : list) {
                if (auto entry = QueuedRequest::fromJson(stored)) {
                    queue.push_back(std::move(*entry));
                } else {
                    Log::warning(Log::DEFAULT, "Dropped an unreadable queued request: ", stored.dump());
                }
            }
        }
    }
    // From here on the record's content follows every change of the queues, entry by entry
    // (unreadable entries left out).
    nlohmann::json live = nlohmann::json::object();
    // The lists are rebuilt from the queues so that leaving out unreadable entries cannot shift
    // positions: removeEntries erases from both by the same indexes.
    for (const auto& [uuid, queue] : queues_) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& entry : queue) list.push_back(entry.toJson());
        live[QUEUE_PREFIX + uuid] = std::move(list);
    }
    data[DUMP_KEY] = std::move(live);
}

// For player 42 this is /dump/uuid_42, the same place loadDump reads and rebuilds.
platform::StorageRecord::Pointer BatchRequestService::storedQueue(const std::string& uuid) {
    return platform::StorageRecord::Pointer(std::string("/") + DUMP_KEY) / (QUEUE_PREFIX + uuid);
}

void BatchRequestService::flushLocal() {
    if (!record_->flush()) Log::error(Log::DEFAULT, "BatchRequest: the queue could not be written");
}

// Looks up without creating a queue for an unknown player. The reference is into live data, so an
// enqueue or a removal for that player can invalidate its elements.
const std::vector<QueuedRequest>& BatchRequestService::queue(const std::string& uuid) const {
    auto it = queues_.find(uuid);
    return it == queues_.end() ? noEntries() : it->second;
}

// No slash is added after the version, so restVersion() has to bring its own: "v1/" and player 42
// give "/v1/user/42/". hasGiftRequest searches for the "/user/42/" part of these paths.
std::string BatchRequestService::playerPath(const std::string& uuid) const {
    return "/" + AppConfig::restVersion() + "user/" + uuid + "/";
}

// ---------------------------------------------------------------------------------------
// Queuing

void BatchRequestService::enqueue(const std::string& uuid, std::string uri, std::string method, nlohmann::json data) {
    // The entry joins the queue in memory first and is appended to the record at the end, so both
    // lists grow in the same order. A failed write is logged, but the entry stays queued and is
    // still sent.
    auto& queue = queues_[uuid];
    if (auto profile = DataService::refProfile()) profile->updateMergeFlag();
    queue.push_back({std::move(uri), std::move(method), std::move(data), idPrefix_ + std::to_string(counter_++)});

    // Timers that have fired are done; each entry starts its own, never merged.
    flushTimers_.erase(std::remove_if(flushTimers_.begin(), flushTimers_.end(),
                                      [](const std::unique_ptr<platform::Timer>& t) { return !t->running(); }),
                       flushTimers_.end());
    // Seconds become milliseconds, 1 * 1000 = 1000, and the timer fires once.
    auto timer = std::make_unique<platform::Timer>(static_cast<std::int64_t>(FLUSH_SERVET_DELAY * 1000), 1);
    std::weak_ptr<bool> alive = alive_;
    // The player id is captured by value, so the flush goes to this player even if the current
    // profile has changed by then. It has low priority and lines up behind a running flush; if an
    // earlier flush has already emptied the queue, it completes without a post.
    timer->onTimer([this, alive, uuid] {
        if (!alive.expired()) flushDumpToServer(uuid);
    });
    timer->start();
    flushTimers_.push_back(std::move(timer));

    // The one new entry is written, whatever the length of the queue.
    if (!record_->appendToList(storedQueue(uuid), queue.back().toJson()))
        Log::error(Log::DEFAULT, "BatchRequest: the queue could not be written");
}

std::string BatchRequestService::regNewGuest() {
    // A fraction of 0.12345 gives the suffix 1234, and with prefix 5000 the guest id is
    // "-50001234".
    int suffix = static_cast<int>(std::floor(MathUtils::randomFraction() * 10000));
    std::string guestId = "-" + idPrefix_ + std::to_string(suffix);
    // The registration is the first entry of the new id's queue. post() recognises it by
    // "register" in the path and sends it before anything queued later for the guest.
    enqueue(guestId, "/" + AppConfig::restVersion() + "user/register", "POST", {{"userId", guestId}});
    return guestId;
}

void BatchRequestService::buyProduct(const std::string& productId, const std::string& discountId,
                                     const std::string& currency, std::shared_ptr<UserProfile> profile) {
    // A given profile decides the queue, the path and the owner alike; the current one is only the
    // fallback. With neither, nothing is queued.
    if (!profile) profile = DataService::refProfile();
    if (!profile) return;
    nlohmann::json item{{"productId", productId}, {"discountId", discountId}, {"quantity", 1}, {"currency", currency}};
    nlohmann::json data{{"ownerId", profile->uuid()}, {"platform", AppConfig::PLATFORM()}, {"mapId", 0},
                        {"level", 0},                 {"inLevel", 0},                    {"items", {item}}};
    enqueue(profile->uuid(), playerPath(profile->uuid()) + "purchase", "POST", std::move(data));
}

void BatchRequestService::useProduct(const std::string& productId, std::shared_ptr<UserProfile> profile) {
    if (!profile) profile = DataService::refProfile();
    if (!profile) return;
    enqueue(profile->uuid(), playerPath(profile->uuid()) + "products", "PUT", {{"productId", productId}});
}

void BatchRequestService::startLevel(int mapId, int level) {
    auto profile = DataService::refProfile();
    if (!profile) {
        Log::error(Log::DEFAULT, "BatchRequest::startLevel undefined user profile.");
        return;
    }
    // Level 7 on map 2 gives a path ending in "levels/7/start/?mapId=2".
    enqueue(profile->uuid(),
            playerPath(profile->uuid()) + "levels/" + std::to_string(level) + "/start/?mapId=" + std::to_string(mapId),
            "PUT", {{"updateLives", 0}, {"updateLifeTimer", 0}});
    // Lives stay frozen until endLevel lifts it.
    profile->livesFreeze(true);
}

void BatchRequestService::endLevel(int mapId, double score, double keys, int level, double /*coins: not sent*/,
                                   double moves, double time, const std::string& status) {
    auto profile = DataService::refProfile();
    if (!profile) {
        Log::error(Log::DEFAULT, "Bathcrequest::endLevel undefined user profile.");
        return;
    }
    // Only the exact text "win" counts as a win. Any other status is posted to the loss path,
    // while exitStatus still carries the text as given.
    bool win = status == "win";
    // Whole numbers go into bodies as integers (a score of 1200, not 1200.0).
    nlohmann::json data{{"updateLives", 0},
                        {"score", JsonValues::wholeOrReal(score)},
                        {"earned", JsonValues::wholeOrReal(keys)},
                        {"coins", 0},
                        {"platform", AppConfig::PLATFORM()},
                        {"moves", JsonValues::wholeOrReal(moves)},
                        {"time", JsonValues::wholeOrReal(time)},
                        {"exitStatus", status}};
    enqueue(profile->uuid(),
            playerPath(profile->uuid()) + "levels/" + std::to_string(level) + "/" + (win ? "win" : "loss") +
                "/?mapId=" + std::to_string(mapId),
            "PUT", std::move(data));
    profile->livesFreeze(false);
    // The local profile changes at once, without waiting for the server: a win updates the level's
    // progress, anything else takes one life.
    if (win) {
        if (profile->progress()) profile->progress()->updateProgress(level, score, keys);
    } else {
        profile->setLives(profile->lives() - 1);
    }
}

void BatchRequestService::sendRequests(const std::vector<std::string>& friendIds, const std::string& type) {
    auto profile = DataService::refProfile();
    if (!profile) {
        Log::error(Log::DEFAULT, "Batchrequest::sendRequests undefined user profile.");
        return;
    }
    if (friendIds.empty()) return;
    // All friends share one queued entry: two ids make one request whose body is a list of two
    // objects, acknowledged as a whole.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& id : friendIds) list.push_back({{"toUserId", id}, {"type", type}});
    enqueue(profile->uuid(), playerPath(profile->uuid()) + "requests", "PUT", std::move(list));
}

void BatchRequestService::sendGift(const std::string& friendId, const std::string& type) {
    auto profile = DataService::refProfile();
    if (!profile) {
        Log::error(Log::DEFAULT, "Batchrequest::sendGift undefined user profile.");
        return;
    }
    // json::array makes the body a list even for a single gift, the same shape sendRequests
    // builds.
    nlohmann::json list = nlohmann::json::array({{{"toUserId", friendId}, {"type", type}, {"value", 1}}});
    enqueue(profile->uuid(), playerPath(profile->uuid()) + "gifts", "PUT", std::move(list));
}

void BatchRequestService::enableGiftsRequests(const std::vector<std::string>& ids, const std::string& kind) {
    auto profile = DataService::refProfile();
    if (!profile) {
        Log::error(Log::DEFAULT, "Batchrequest::enableGiftsRequests undefined user profile.");
        return;
    }
    if (ids.empty()) return;
    // The kind also goes into the path as it stands, so it must be the server's own word. Anything
    // but "requests" is keyed as a gift.
    const char* idKey = kind == "requests" ? "requestId" : "giftId";
    nlohmann::json list = nlohmann::json::array();
    for (const auto& id : ids) list.push_back({{idKey, id}});
    enqueue(profile->uuid(), playerPath(profile->uuid()) + kind + "/enable", "POST", std::move(list));
}

void BatchRequestService::deleteGiftRequest(const std::string& id, const std::string& kind) {
    auto profile = DataService::refProfile();
    if (!profile) {
        Log::error(Log::DEFAULT, "Batchrequest::deleteGiftRequest undefined user profile.");
        return;
    }
    // hasGiftRequest looks for this path ending, so the two must change together.
    enqueue(profile->uuid(), playerPath(profile->uuid()) + kind + "/" + id, "DELETE", nullptr);
}

void BatchRequestService::unlockChapter(int chapter, const std::string& type) {
    auto profile = DataService::refProfile();
    if (!profile) {
        Log::error(Log::DEFAULT, "Batchrequest::unlockChapter undefined user profile.");
        return;
    }
    enqueue(profile->uuid(), playerPath(profile->uuid()) + "chapters/" + std::to_string(chapter), "PUT",
            {{"type", type}, {"platform", AppConfig::PLATFORM()}});
}

void BatchRequestService::registerDeviceId(const std::string& deviceToken) {
    auto profile = DataService::refProfile();
    if (!profile) {
        Log::error(Log::DEFAULT, "Batchrequest::registerDeviceId undefined user profile.");
        return;
    }
    // An empty token is logged and never queued.
    if (deviceToken.empty()) {
        Log::error(Log::DEFAULT, "Invalid deviceId:[", deviceToken, "]");
        return;
    }
    enqueue(profile->uuid(), playerPath(profile->uuid()) + "devices", "PUT",
            {{"userId", profile->uuid()}, {"deviceId", deviceToken}, {"platform", AppConfig::PLATFORM()}, {"mac", ""}});
}

bool BatchRequestService::hasGiftRequest(const std::string& uuid, const std::string& itemId,
                                         const std::string& kind) const {
    // An empty item id is refused first, because the deletion path would then end in "/" and match
    // entries for other items.
    auto it = queues_.find(uuid);
    if (it == queues_.end() || itemId.empty()) return false;
    // For player 42, kind "gifts" and item 9 this is "/user/42/gifts/9". Deletions name the item
    // in the path, while acceptances name it in the body, so the latter need their lists searched.
    const std::string deletion = "/user/" + uuid + "/" + kind + "/" + itemId;
    const std::string enabling = "/user/" + uuid + "/" + kind + "/enable";
    for (const auto& entry : it->second) {
        if (entry.uri.find(deletion) != std::string::npos) return true;
        if (entry.uri.find(enabling) != std::string::npos && entry.data.is_array()) {
            for (const auto& item : entry.data) {
                // Both keys are tried, so the same test serves gifts and requests.
                if (JsonValues::text(item, "giftId") == itemId || JsonValues::text(item, "requestId") == itemId) return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Flushing

void BatchRequestService::flushDumpToServer(const std::string& uuid, Callback done, Callback fail,
                                            const std::string& priority) {
    // Only one post may be under way, so later calls are parked with their callbacks. Of several
    // calls put at the front, the latest runs first.
    if (running_) {
        Waiting call{uuid, std::move(done), std::move(fail)};
        if (priority == PRIORITY_LOW) {
            waiting_.push_back(std::move(call));
        } else {
            waiting_.push_front(std::move(call));
        }
        return;
    }
    // The lock is taken before the empty check because complete() ends by releasing it. With
    // nothing queued, done runs before this function returns.
    running_ = true;
    current_ = Flush{uuid, std::move(done), std::move(fail)};
    if (queue(uuid).empty()) {
        complete(true);
        return;
    }
    post();
}

// Needs a non-empty queue for the current player, since it reads the front entry; both callers
// check that first.
void BatchRequestService::post() {
    const auto& entries = queues_[current_.uuid];
    Post sent;
    // Counted up before use, so the first post is 1 and 0 stays free to mean that none is under
    // way.
    sent.attempt = ++attempts_;
    sent.uuid = current_.uuid;
    // Only the front entry decides. A registration goes out alone, and the entries behind it
    // follow in a later post of the same flush.
    sent.registering = entries.front().uri.find("register") != std::string::npos;
    sent.registerId = sent.registering ? entries.front().id : "";
    current_.attempt = sent.attempt;

    // Every request to the server ends in one of its handlers (it has the network time-out),
    // so a post that never gets an answer fails the flush instead of holding the lock.
    std::weak_ptr<bool> alive = alive_;
    const std::uint64_t attempt = sent.attempt;

    // The post's details are copied into the handler, because current_ may already describe
    // another flush when the reply comes.
    auto onResult = [this, alive, sent](const nlohmann::json& reply) {
        if (!alive.expired()) onReply(sent, reply);
    };
    auto onError = [this, alive, attempt] {
        if (!alive.expired()) onFailure(attempt, nullptr);
    };
    try {
        if (sent.registering) {
            ServerService::getInstance().post(ServerService::POST_GUEST_REGISTER, onResult, onError, "", "", "",
                                              entries.front().data);
        } else {
            RequestCollection batch;
            // With a limit of 50, a queue of 120 goes out as 50, 50 and 20 if everything is
            // acknowledged. The lower bound of 1 keeps a limit of zero or less from making an
            // empty or oversized batch.
            std::size_t n = std::min<std::size_t>(entries.size(), std::size_t(std::max(BATCH_REQ_COUNT, 1)));
            batch.properties.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(n));
            ServerService::getInstance().post(ServerService::POST_BATCH, onResult, onError, sent.uuid, "", "",
                                              batch.toJson());
        }
    } catch (const std::exception& e) {
        // An exception while sending ends the flush like any other failure, so the lock is not
        // left held.
        onFailure(attempt, e.what());
    }
}

// Queue ids a, b, a, c with a and c acknowledged give positions 0 and 3, leaving b, a. Ids that
// are not queued are ignored, and the result is the number of entries actually removed.
int BatchRequestService::removeEntries(const std::string& uuid, const std::vector<std::string>& ids) {
    auto it = queues_.find(uuid);
    if (it == queues_.end()) return 0;
    auto& q = it->second;
    // Each id takes the first queued entry of that id that no earlier id took: an id named
    // n times takes the first n entries of that id.
    std::map<std::string, int> wanted;
    for (const auto& id : ids) ++wanted[id];
    std::vector<std::size_t> positions;  // ascending
    for (std::size_t i = 0; i < q.size(); ++i) {
        auto w = wanted.find(q[i].id);
        if (w == wanted.end() || w->second == 0) continue;
        --w->second;
        positions.push_back(i);
    }
    if (positions.empty()) return 0;
    // Erasing from the back keeps the remaining, smaller positions valid.
    for (auto p = positions.rbegin(); p != positions.rend(); ++p) q.erase(q.begin() + static_cast<std::ptrdiff_t>(*p));
    // Only the acknowledged entries leave the record: an acknowledged entry is never sent
    // again, even after a restart.
    if (!record_->eraseFromList(storedQueue(uuid), positions))
        Log::error(Log::DEFAULT, "BatchRequest: the queue could not be written");
    return static_cast<int>(positions.size());
}

void BatchRequestService::onReply(const Post& sent, const nlohmann::json& reply) {
    // A reply for a post that is no longer the one under way still acknowledges what it
    // names, so that those entries are not sent again; it no longer drives a flush.
    const bool late = !running_ || sent.attempt != current_.attempt;
    const nlohmann::json* properties = JsonValues::member(reply, "properties");
    if (!properties) {
        if (!late) onFailure(sent.attempt, "Invalid batch request code.");
        return;
    }
    std::vector<std::string> acknowledged;
    if (sent.registering) {
        // A registration has no item codes to check: any reply with properties acknowledges it.
        acknowledged.push_back(sent.registerId);
    } else {
        auto result = BatchResult::fromProperties(*properties);
        if (!result) {
            if (!late) onFailure(sent.attempt, "Invalid batch request code.");
            return;
        }
        for (const auto& item : result->items) {
            // Items with other codes stay queued and are posted again.
            if (BatchResult::acknowledges(item.code)) acknowledged.push_back(item.id);
        }
    }
    // Done for late replies too, before the return below. The player comes from the post itself,
    // not from current_.
    const int removed = removeEntries(sent.uuid, acknowledged);
    if (late) return;

    // Entries queued while the post was under way are sent by this same flush. It goes on only if
    // something was removed; posting an unchanged queue again could repeat without end, so that
    // case fails instead.
    if (queue(sent.uuid).empty()) {
        complete(true);
    } else if (removed > 0) {
        post();
    } else {
        onFailure(sent.attempt, nullptr);
    }
}

void BatchRequestService::onFailure(std::uint64_t attempt, const char* why) {
    // Ignores failures of earlier posts and a second failure of the same one, so the flush ends
    // only once.
    if (!running_ || attempt != current_.attempt) return;
    if (why) Log::error(Log::DEFAULT, why);
    complete(false);
}

void BatchRequestService::complete(bool success) {
    // From here on, a reply or failure of the finished post no longer matches and cannot drive a
    // flush.
    current_.attempt = 0;
    Callback callback = success ? std::move(current_.done) : std::move(current_.fail);
    std::string uuid = current_.uuid;
    current_ = Flush{};
    // The callback was moved out before current_ was cleared, and running_ is still true while it
    // runs. A flush it asks for therefore joins the waiting calls and is started by finish().
    if (callback) callback(uuid);
    finish();
}

void BatchRequestService::finish() {
    running_ = false;
    // Waiting calls run one after another from here, not nested in each other: a call whose
    // player has nothing queued completes at once and would otherwise recurse.
    if (draining_) return;
    draining_ = true;
    // If A and B wait with empty queues and C has entries, A and B complete inside this loop,
    // their nested finish() calls returning early. C then posts and keeps running_ true, which
    // ends the loop; C's own completion resumes the draining.
    while (!running_ && !waiting_.empty()) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        // The priority is not read here, because running_ is false and the call starts at once.
        flushDumpToServer(next.uuid, std::move(next.done), std::move(next.fail), "");
    }
    draining_ = false;
}

}  // namespace tozzle
