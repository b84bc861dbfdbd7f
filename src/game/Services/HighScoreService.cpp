/*
 * Caches leaderboards by map and level and fetches missing ones from the server. getHighScore
 * returns at once, with an empty list on a miss, and starts the request; the reply fills the cache
 * in applyHighScores and listeners are told by event. requested_ holds back repeated requests, and
 * generation_ ties each reply to the cache state it was asked for.
 */
#include "game/Services/HighScoreService.h"

#include <algorithm>

#include "game/Common/Utils/Singleton.h"
#include "game/Services/ServerService.h"
#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"

namespace tozzle {

HighScoreService::HighScoreService() { Singleton<HighScoreService>::claim(); }

HighScoreService& HighScoreService::getInstance() { return Singleton<HighScoreService>::instance(); }

void HighScoreService::reset() { Singleton<HighScoreService>::reset(); }

std::string HighScoreService::cacheKey(int mapId, int level) {
    return "mapid" + std::to_string(mapId) + "_lv" + std::to_string(level);
}

void HighScoreService::requestHighScore(int mapId, int firstLevel, int lastLevel) {
    std::vector<std::string> keys;
    bool anyNew = false;
    for (int level = firstLevel; level <= lastLevel; ++level) {
        keys.push_back(cacheKey(mapId, level));
        // The insert stands left of the || so that it runs for each level; the other way round,
        // the first new level would stop later ones from being marked. If levels 1 to 3 are
        // pending and 1 to 5 are asked for, 4 and 5 are new and the whole range is requested.
        anyNew = requested_.insert(keys.back()).second || anyNew;
    }
    if (!keys.empty() && !anyNew) return;

    // Whatever the request ends in, its levels may be asked for again afterwards.
    // A reply after clear() holds another player's boards and is dropped.
    auto settle = [weak = weak_from_this(), keys, generation = generation_]() -> HighScoreService* {
        auto self = weak.lock();
        // Null tells the callbacks to do nothing. clear() has already emptied requested_, so
        // erasing keys for an old generation would remove the marks of newer requests for the same
        // levels.
        if (!self || generation != self->generation_) return nullptr;
        for (const auto& key : keys) self->requested_.erase(key);
        return self.get();
    };
    ServerService::getInstance().get(
        ServerService::GET_HIGH_SCORES,
        [settle](const nlohmann::json& reply) {
            // The marks go before the reply is applied, so a listener called from applyHighScores
            // can request the same levels again.
            HighScoreService* self = settle();
            if (self && !self->applyHighScores(reply)) Log::error(Log::DEFAULT, "Sync High score failed");
        },
        [settle] {
            if (settle()) Log::error(Log::DEFAULT, "Sync High score failed");
        },
        "", "", "",
        {{"mapId", mapId}, {"minLevel", firstLevel}, {"maxLevel", lastLevel}, {"userCount", USER_COUNT}});
}

const HighScoreService::List& HighScoreService::getHighScore(int mapId, int level) {
    auto it = cache_.find(cacheKey(mapId, level));
    if (it == cache_.end()) {
        requestHighScore(mapId, level, level);
        // The result is a reference, so a miss needs a lasting empty list to refer to.
        return empty_;
    }
    // Rows with equal positions keep the order in which the server sent them.
    std::stable_sort(it->second.begin(), it->second.end(),
                     [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.position < b.position; });
    return it->second;
}

void HighScoreService::clear() {
    cache_.clear();
    requested_.clear();
    ++generation_;
}

bool HighScoreService::applyHighScores(const nlohmann::json& reply) {
    const nlohmann::json* items = JsonValues::member(reply, "properties");
    if (!items) return true;  // ignored, as the server meant nothing by it
    if (!items->is_array()) return false;
    std::vector<Updated> filled;
    for (const auto& item : *items) {
        const nlohmann::json* props = JsonValues::member(item, "properties");
        if (!props) continue;
        const auto mapId = JsonValues::integer(*props, "mapId");
        const auto level = JsonValues::integer(*props, "level");
        // An item without both ids cannot be given a key, so it is skipped and the rest of the
        // reply still counts.
        if (!mapId || !level) continue;
        const std::string key = cacheKey(static_cast<int>(*mapId), static_cast<int>(*level));
        const nlohmann::json* scores = JsonValues::member(*props, "scores");
        if (!scores || !scores->is_array()) {
            cache_.erase(key);  // not cached: the next look-up asks again
            continue;
        }
        List rows;
        for (const auto& row : *scores) {
            HighScoreEntry e;
            e.position = JsonValues::number(row, "position").value_or(0);
            e.userId = JsonValues::text(row, "userId").value_or("");
            e.score = JsonValues::number(row, "score").value_or(0);
            rows.push_back(std::move(e));
        }
        cache_[key] = std::move(rows);
        filled.push_back({static_cast<int>(*mapId), static_cast<int>(*level)});
    }
    // Events wait until the whole reply is cached, so a listener that reads another level of the
    // same reply finds it filled.
    for (const auto& u : filled) dispatchEventWith(HIGH_SCORE_UPDATED, false, u);
    return true;
}

}  // namespace tozzle
