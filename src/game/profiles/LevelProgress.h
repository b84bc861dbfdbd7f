#pragma once
// The player's result for one opened level.
#include <nlohmann/json.hpp>

namespace tozzle {

class LevelProgress {
public:
    static constexpr const char* TYPE_NAME = "com.brindlewick.profiles.LevelProgress";

    explicit LevelProgress(double levelId = 0, double score = 0, double keys = -1)
        : levelId(levelId), score(score), keys(keys) {}

    double levelId;   // from 1
    double score;     // the best score
    double keys;      // best stars: -1 no result known, 0 opened and not won, 1 to 3 won

    // Raises score and keys from a result ({stage, score, earned} from the server or
    // {levelId, score, keys} from a won level); true when anything rose.
    bool mergeData(const nlohmann::json& result);

    nlohmann::json storedProperties() const;
    void assignStoredProperties(const nlohmann::json& props);
};

}  // namespace tozzle
