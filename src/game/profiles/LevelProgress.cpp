/*
 * Holds the best result for one level. Merging only raises score and keys, whereas assigning
 * stored properties takes the values as they are, even lower ones, and keeps the present value of
 * a missing member.
 */
#include "game/profiles/LevelProgress.h"

#include <cmath>
#include <optional>
#include <string>

#include "game/com/Log.h"
#include "game/profiles/JsonValues.h"

namespace tozzle {

bool LevelProgress::mergeData(const nlohmann::json& result) {
    auto sameLevel = [&](const char* key) {
        auto id = JsonValues::integer(result, key);
        return id && double(*id) == levelId;
    };
    if (!sameLevel("stage") && !sameLevel("levelId")) {
        Log::error(Log::DEFAULT, "Merge progress failed, invalid stage id");
    }
    bool changed = false;
    auto raise = [&](const char* key, double& field) {
        auto v = JsonValues::number(result, key);
        // An equal value is no change. With keys at -1, an "earned" of 0 does raise it and reports
        // true.
        if (v && *v > field) {
            field = *v;
            changed = true;
        }
    };
    raise("score", score);
    // Both names feed the same field, so if a result has both, the larger one stays.
    raise("earned", keys);
    raise("keys", keys);
    return changed;
}

nlohmann::json LevelProgress::storedProperties() const {
    return {{"levelId", levelId}, {"score", score}, {"keys", keys}};
}

void LevelProgress::assignStoredProperties(const nlohmann::json& props) {
    if (auto v = JsonValues::number(props, "levelId")) levelId = *v;
    if (auto v = JsonValues::number(props, "score")) score = *v;
    if (auto v = JsonValues::number(props, "keys")) keys = *v;
}

}  // namespace tozzle
