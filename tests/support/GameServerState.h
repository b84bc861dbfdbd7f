#pragma once
// Player state behind a loopback game server: users, scores, owned products, inboxes and
// the batch resource that changes them, so that a batch's effects show in later reads (a
// won level in the scores, a purchase in the balances, a used booster in its quantity).
// install() plugs the resources into a GameServer (behind its digest authentication); the
// state is read and changed from the test's thread while the server's threads answer,
// under one lock.
//
// Entry ids already applied are acknowledged again without being applied twice, the way
// the game relies on the server to treat an entry it has seen before.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameServer.h"

namespace testsupport {

class GameServerState {
public:
    struct Score {
        double score = 0;
        double earned = -1;
    };
    struct Player {
        nlohmann::json user = nlohmann::json::object();   // the user data's properties
        std::map<int, Score> scores;                       // by level
        std::vector<std::pair<std::string, int>> products; // in order of first appearance
        std::vector<nlohmann::json> gifts;                 // {type, fromUserId, value, id}
        std::vector<nlohmann::json> requests;
        std::vector<std::string> devices;
        std::vector<std::string> friends;                  // social ids of the friends who play
    };
    // A scripted code for one entry, or nullopt to apply it and answer 200.
    using EntryCode = std::function<std::optional<int>(const nlohmann::json& entry)>;

    // GET user data, "scores", "products", "inbox", "friends" and "highscores"; POST
    // "register" and "batch". "friends" answers the known players among the ids of the
    // request's Friends header (the player's own friends without one), each on the number
    // of levels it won, counted from 0. "highscores" ranks, per level of the range, the
    // player and those friends who have a score there, best first, at most userCount.
    void install(GameServer& server);

    void addPlayer(const std::string& id, nlohmann::json user = nlohmann::json::object());
    // A copy of a player's state (an empty one when unknown).
    Player player(const std::string& id) const;
    bool hasPlayer(const std::string& id) const;
    void editPlayer(const std::string& id, const std::function<void(Player&)>& edit);
    // The price a purchase takes from the balance of its currency ("coins" or "crystals").
    void setPrice(const std::string& productId, double price);
    void setEntryCode(EntryCode code);
    // Batch replies wait this long after the entries were applied (a reply still on its way
    // when the game is killed).
    void setBatchReplyDelay(std::chrono::milliseconds delay);
    // Answers every request for the resource ("scores", "products", "inbox", "" for the user
    // data, "register", "batch") with this status until cleared with 0.
    void failResource(const std::string& resource, int status);

    // Every batch post's entry ids, in the order received; every entry id applied.
    std::vector<std::vector<std::string>> batchPosts() const;
    std::vector<std::string> appliedIds() const;
    std::vector<std::string> registered() const;

private:
    GameReply serve(const GameRequest& request);
    int applyEntry(const nlohmann::json& entry);   // the code
    void applyChange(const std::string& uri, const std::string& method, const nlohmann::json& data);
    Player& at(const std::string& id);
    nlohmann::json friendProperties(const std::string& id, const Player& friendPlayer) const;
    nlohmann::json highScores(const GameRequest& request, const Player& p) const;

    mutable std::mutex mutex_;
    std::map<std::string, Player> players_;
    std::map<std::string, double> prices_;
    std::map<std::string, int> failing_;
    EntryCode entryCode_;
    std::chrono::milliseconds batchDelay_{0};
    std::set<std::string> applied_;
    std::vector<std::string> appliedOrder_;
    std::vector<std::vector<std::string>> batchPosts_;
    std::vector<std::string> registered_;
    int nextItemId_ = 1;
};

}  // namespace testsupport
