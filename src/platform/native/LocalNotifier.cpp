/*
 * Holds notifications in a map by id and moves each to the delivered list when its timer runs out.
 * notifyUser records the call and takes its scripted outcome through callSync, then stores the
 * entry and starts a timer whose callback, deliver, looks the entry up again by id. Map entry and
 * timer belong together: drop and cancelAll remove both.
 */
#include "platform/native/LocalNotifier.h"

#include "platform/core/PlatformLog.h"
#include "platform/runtime/Clock.h"

#include <cmath>
#include <stdexcept>

namespace platform {

namespace {
std::shared_ptr<LocalNotifier>& slot() {
    // Never destroyed: the stand-in outlives every static it touches when the process ends
    // (its timers unregister from the timer list).
    static auto* notifier = new std::shared_ptr<LocalNotifier>();
    return *notifier;
}
}  // namespace

LocalNotifier& LocalNotifier::instance() { return *shared(); }

std::shared_ptr<LocalNotifier> LocalNotifier::shared() {
    // Made at first use and again at the first use after reset(), so a fresh instance starts with
    // no scripts, calls or pending entries.
    if (!slot()) slot() = std::make_shared<LocalNotifier>();
    return slot();
}

void LocalNotifier::reset() { slot().reset(); }

LocalNotifier::LocalNotifier() : NativeExtension(EXTENSION_ID) {}

bool LocalNotifier::isSupported() { return callSync("isSupported", nlohmann::json::object()).first == NativeOutcome::Success; }

void LocalNotifier::registerForNotifications() {
    callSync("registerForNotifications", nlohmann::json::object());
    // Set whatever outcome is scripted, since the answer of the call is not read.
    registered_ = true;
}

void LocalNotifier::notifyUser(const LocalNotification& n) {
    const auto [outcome, result] = callSync("notifyUser", {{"id", n.id},
                                                          {"delaySeconds", n.delaySeconds},
                                                          {"title", n.title},
                                                          {"body", n.body},
                                                          {"tickerText", n.tickerText},
                                                          {"playSound", n.playSound},
                                                          {"vibrate", n.vibrate},
                                                          {"count", n.count}});
    // Thrown before any state changes, so a refusal leaves an earlier notification pending under
    // the same id, with its timer running.
    if (outcome != NativeOutcome::Success)
        throw std::runtime_error("The notification service refused notification " + std::to_string(n.id));
    // The old timer must go first: it carries the same id and would deliver the new notification
    // at the old time.
    drop(n.id);
    // Rounded to the nearest millisecond: 1.2346 seconds gives 1235.
    const auto delayMs = static_cast<std::int64_t>(std::llround(n.delaySeconds * 1000.0));
    Scheduled s;
    s.pending = Pending{n, Clock::instance().getTimer() + delayMs};
    const int id = n.id;
    s.key = delays_.after(delayMs, [this, id] { deliver(id); });
    pending_[id] = std::move(s);
}

void LocalNotifier::cancel(int id) {
    callSync("cancel", {{"id", id}});
    drop(id);
}

void LocalNotifier::drop(int id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    delays_.cancel(it->second.key);
    pending_.erase(it);
}

void LocalNotifier::cancelAll() {
    callSync("cancelAll", nlohmann::json::object());
    delays_.cancelAll();
    pending_.clear();
}

std::vector<LocalNotifier::Pending> LocalNotifier::pending() const {
    std::vector<Pending> out;
    // Copies, in ascending order of id because the map is sorted.
    for (const auto& [id, s] : pending_) out.push_back(s.pending);
    return out;
}

// The pointer leads into the map, so it holds only until that id is delivered, cancelled or
// replaced.
const LocalNotifier::Pending* LocalNotifier::pendingById(int id) const {
    auto it = pending_.find(id);
    return it == pending_.end() ? nullptr : &it->second.pending;
}

void LocalNotifier::deliver(int id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // Moved out before the erase destroys the entry.
    LocalNotification n = std::move(it->second.pending.notification);
    pending_.erase(it);
    PlatformLog::info("Local notification " + std::to_string(n.id) + ": " + n.title + " | " + n.body);
    delivered_.push_back(std::move(n));
}

}  // namespace platform
