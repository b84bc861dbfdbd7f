#pragma once
// Shared set-up of the batch queue tests: a current profile, flushes that report how they
// ended, and reading the log.
#include <optional>
#include <string>

#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/profiles/UserProfile.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle::test {

// How one flush ended: "done" or "fail" with the player id it reported, or nothing yet.
struct FlushOutcome {
    std::optional<std::string> result;
    std::string uuid;
    BatchRequestService::Callback done() {
        return [this](const std::string& id) { result = "done", uuid = id; };
    }
    BatchRequestService::Callback fail() {
        return [this](const std::string& id) { result = "fail", uuid = id; };
    }
};

inline std::shared_ptr<UserProfile> makeCurrentProfile(const std::string& uuid) {
    auto profile = UserProfile::create(uuid, nullptr, false);
    DataService::getInstance().setCurrentProfile(profile);
    return profile;
}

// Flushes the player's queue and pumps until the flush has ended.
inline std::string flushAndWait(const std::string& uuid) {
    FlushOutcome outcome;
    BatchRequestService::getInstance().flushDumpToServer(uuid, outcome.done(), outcome.fail());
    if (!PlayerDataEnvironment::pumpUntil([&] { return outcome.result.has_value(); })) return "no end";
    return *outcome.result;
}

inline std::vector<std::string> queuedIds(const std::string& uuid) {
    std::vector<std::string> ids;
    for (const auto& e : BatchRequestService::getInstance().queue(uuid)) ids.push_back(e.id);
    return ids;
}

}  // namespace tozzle::test
