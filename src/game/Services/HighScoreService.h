#pragma once
// The game server's per-level leaderboards, kept in memory until another player becomes
// current. The map fetches a whole map page ahead; the leaderboard panel reads one level
// and, when it is not there yet, gets it fetched. A level whose request is under way is
// not asked for again, and every level a reply fills is announced with HIGH_SCORE_UPDATED.
// A leaderboard panel reads the cache once, when it is made, and is not refreshed: a reply
// that comes while it is open fills the cache for the next panel.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/EventDispatcher.h"

namespace tozzle {

// One leaderboard row as the server sends it.
struct HighScoreEntry {
    double position = 0;  // the rank on the level's board
    std::string userId;
    double score = 0;
};

class HighScoreService : public platform::EventDispatcher, public std::enable_shared_from_this<HighScoreService> {
public:
    static constexpr const char* HIGH_SCORE_UPDATED = "high_score_updated";  // data: Updated
    static constexpr int USER_COUNT = 14;
    using List = std::vector<HighScoreEntry>;

    struct Updated {
        int mapId = 0;
        int level = 0;
    };

    static HighScoreService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    HighScoreService();

    // Asks the server for the boards of levels first to last of the map (for the default
    // user), unless every one of them is being asked for already.
    void requestHighScore(int mapId, int firstLevel, int lastLevel);
    // The cached board of the level, sorted by position in place; when it is not cached,
    // an empty list, and the level is fetched.
    const List& getHighScore(int mapId, int level);
    // Forgets every board; replies to requests made before are dropped.
    void clear();

    // "mapid" + map id + "_lv" + level: map 0, level 12 gives "mapid0_lv12".
    static std::string cacheKey(int mapId, int level);
    bool isRequested(int mapId, int level) const { return requested_.count(cacheKey(mapId, level)) != 0; }

    // Applies a leaderboard reply; false (nothing changed) when it holds no list.
    bool applyHighScores(const nlohmann::json& reply);

private:
    std::map<std::string, List> cache_;
    std::set<std::string> requested_;   // levels whose request is under way
    std::uint64_t generation_ = 0;      // raised by clear()
    const List empty_;
};

}  // namespace tozzle
