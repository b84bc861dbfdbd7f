/*
 * Plays the stateful side of the game server: it keeps players in memory, answers reads from them
 * as JSON and changes them through posted batches. A batch goes from serve() entry by entry to
 * applyEntry(), which sees to it that an id is applied once, and on to applyChange(), which reads
 * the entry's URI as if it were a request of its own. One mutex guards all state; serve() and the
 * test-facing accessors take it, while the helpers below serve() rely on it being held.
 */
#include "support/GameServerState.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace testsupport {

namespace {

using nlohmann::json;

// Brings ids to one form, so that the number 7 and the string "7" compare equal. Other values
// become their JSON text, null for example "null".
std::string text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return v.dump();
}

}  // namespace

void GameServerState::install(GameServer& server) {
    // The handler holds this, so the state must outlive the server's use of it.
    auto handler = [this](const GameRequest& request) { return serve(request); };
    for (const char* resource : {"", "scores", "products", "inbox", "friends", "highscores"})
        server.on("GET", resource, handler);
    for (const char* resource : {"register", "batch"}) server.on("POST", resource, handler);
}

GameReply GameServerState::serve(const GameRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Comes before everything else, so a failing "batch" neither records nor applies its entries,
    // and the client can send them again later.
    if (auto it = failing_.find(request.resource); it != failing_.end()) return GameReply::status(it->second, "failing");
    // Missing or unreadable data becomes null, which the is_object() checks below turn into an
    // empty id or an empty batch.
    const json body = request.data.value_or(json());

    if (request.resource == "register") {
        std::string id = body.is_object() && body.contains("userId") ? text(body["userId"]) : "";
        registered_.push_back(id);
        // Creates the player when new; one that exists keeps its data. registered_ gains an entry
        // each time, repeated ids included.
        at(id);
        return GameReply::properties({{"userId", id}});
    }
    if (request.resource == "batch") {
        json results = json::array();
        std::vector<std::string> ids;
        if (body.is_object() && body.contains("properties") && body["properties"].is_array()) {
            for (const auto& entry : body["properties"]) {
                const json& props = entry["properties"];
                ids.push_back(text(props["id"]));
                // The id goes back in the JSON type it came in, number or string, next to the
                // entry's own code; the reply as a whole is 200.
                results.push_back({{"id", props["id"]}, {"code", applyEntry(entry)}});
            }
        }
        batchPosts_.push_back(ids);
        GameReply reply = GameReply::properties(results);
        // The changes are already applied when the delay begins, so a client that gives up and
        // sends the batch again gets 200 for those ids without a second change.
        reply.delay = batchDelay_;
        return reply;
    }
    if (request.resource.empty()) {
        auto it = players_.find(request.userId);
        // Reading the user data of an unknown player gives 404 and creates nothing, unlike the
        // resources below, which go through at().
        if (it == players_.end()) return GameReply::status(404);
        json props = it->second.user;
        if (!props.contains("userId")) props["userId"] = request.userId;
        return GameReply::properties(props);
    }

    const Player& p = at(request.userId);
    json list = json::array();
    if (request.resource == "friends") {
        std::vector<std::string> ids = p.friends;
        // A "Friends" header holding a JSON array of ids replaces the stored friends for this
        // reply only. If it does not parse as an array, the list is empty.
        if (const std::string header = request.header("Friends"); !header.empty()) {
            ids.clear();
            const json parsed = json::parse(header, nullptr, false);
            if (parsed.is_array())
                for (const auto& id : parsed) ids.push_back(text(id));
        }
        for (const auto& id : ids) {
            auto it = players_.find(id);
            // Ids without a player are left out and not created.
            if (it == players_.end()) continue;
            list.push_back({{"class", {"friend"}}, {"properties", friendProperties(id, it->second)}});
        }
    } else if (request.resource == "highscores") {
        list = highScores(request, p);
    } else if (request.resource == "scores") {
        for (const auto& [level, s] : p.scores) {
            list.push_back({{"class", {"score"}},
                            {"properties", {{"stage", level}, {"score", s.score}, {"earned", s.earned}}}});
        }
    } else if (request.resource == "products") {
        for (const auto& [prodId, q] : p.products) {
            // Two of product "x" become productId "x" with an inner properties object {"value":
            // 2}.
            list.push_back({{"class", {"product"}}, {"properties", {{"productId", prodId}, {"properties", {{"value", q}}}}}});
        }
    } else {
        json gifts = json::array(), requests = json::array();
        for (const auto& g : p.gifts) gifts.push_back({{"class", {"gift"}}, {"properties", g}});
        for (const auto& r : p.requests) requests.push_back({{"class", {"request"}}, {"properties", r}});
        // Both groups are sent even when empty, gifts first.
        list.push_back({{"class", {"gift"}}, {"properties", gifts}});
        list.push_back({{"class", {"request"}}, {"properties", requests}});
    }
    return GameReply::properties(list);
}

// Returns the code for one batch entry. The caller holds the lock, and so entryCode_ runs under it
// and must not call a method that locks.
int GameServerState::applyEntry(const json& entry) {
    const json& props = entry["properties"];
    const std::string id = text(props["id"]);
    // Checked before entryCode_, so an id that was applied once keeps getting 200 whatever code
    // the test sets later.
    if (applied_.count(id)) return 200;
    if (entryCode_) {
        // Any code given here, even 200, ends the entry unapplied and unrecorded, so sending it
        // again is a fresh attempt.
        if (auto code = entryCode_(entry)) return *code;
    }
    applyChange(props.value("uri", ""), props.value("method", ""), props.contains("data") ? props["data"] : json());
    // Recorded after the change, so an entry whose change throws does not count as applied.
    applied_.insert(id);
    appliedOrder_.push_back(id);
    return 200;
}

void GameServerState::applyChange(const std::string& uri, const std::string& method, const json& data) {
    // "/v0.3/user/7/levels/12/win/?mapId=1" gives player "7" and level 12. The version is written
    // into both patterns, so URIs under another version path change nothing.
    static const std::regex levelEnd("^/v0\\.3/user/([^/]+)/levels/(\\d+)/(win|loss)/\\?mapId=\\d+$");
    static const std::regex other("^/v0\\.3/user/([^/]+)/(.*)$");
    std::smatch m;
    if (std::regex_match(uri, m, levelEnd)) {
        if (m[3] == "win") {
            Score& s = at(m[1]).scores[std::stoi(m[2])];
            // Score and earned rise separately and do not fall: a stored 500 stays after a 300,
            // even if that win earned more.
            s.score = std::max(s.score, data.value("score", 0.0));
            s.earned = std::max(s.earned, data.value("earned", 0.0));
        }
        // A loss ends here too, leaving the player as it was.
        return;
    }
    // An unknown URI is ignored, yet applyEntry() still records its id and returns 200.
    if (!std::regex_match(uri, m, other)) return;
    const std::string playerId = m[1], rest = m[2];
    Player& p = at(playerId);
    // Quantities stop at 0: 2 with -1 gives 1, and 0 with -1 stays 0. A product not yet held is
    // added at the end, with 0 if delta is negative.
    auto addProduct = [&](const std::string& prodId, int delta) {
        auto it = std::find_if(p.products.begin(), p.products.end(), [&](const auto& e) { return e.first == prodId; });
        if (it == p.products.end()) {
            p.products.emplace_back(prodId, std::max(delta, 0));
        } else {
            it->second = std::max(it->second + delta, 0);
        }
    };
    if (rest == "purchase") {
        for (const auto& item : data.value("items", json::array())) {
            std::string prodId = item.value("productId", "");
            std::string currency = item.value("currency", "");
            double price = prices_.count(prodId) ? prices_[prodId] : 0;
            const char* balance = currency == "coins" ? "ingameCoins" : currency == "crystals" ? "ingameMoney" : nullptr;
            // The price is taken once per item, whatever its quantity: at price 100, an item with
            // quantity 5 costs 100 and adds 5. A product without a set price costs 0, and the
            // balance may go below zero.
            if (balance) p.user[balance] = p.user.value(balance, 0.0) - price;
            addProduct(prodId, item.value("quantity", 1));
        }
    } else if (rest == "products" && method == "PUT") {
        addProduct(data.value("productId", ""), -1);
    } else if (rest.rfind("chapters/", 0) == 0) {
        // "chapters/" has 9 characters, so "chapters/3" stores 3, replacing the old value even if
        // that was higher.
        p.user["unlockedLocations"] = std::stoi(rest.substr(9));
    } else if ((rest == "gifts" || rest == "requests") && method == "PUT") {
        for (const auto& item : data) {
            // The item goes to the recipient, who is created if unknown; the player in the URI
            // becomes the sender.
            Player& to = at(text(item["toUserId"]));
            std::string type = item.value("type", "");
            std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            json sent{{"type", type}, {"fromUserId", playerId}, {"value", item.value("value", 1)},
                      {"id", std::to_string(nextItemId_++)}};
            (rest == "gifts" ? to.gifts : to.requests).push_back(sent);
        }
    } else if (rest == "gifts/enable" || rest == "requests/enable") {
        auto& list = rest == "gifts/enable" ? p.gifts : p.requests;
        for (const auto& item : data) {
            // Each item names its target as giftId or requestId; text() lets a numeric id match
            // the stored string.
            std::string id = text(item.contains("giftId") ? item["giftId"] : item["requestId"]);
            list.erase(std::remove_if(list.begin(), list.end(), [&](const json& g) { return text(g["id"]) == id; }),
                       list.end());
        }
    } else if (method == "DELETE" && (rest.rfind("gifts/", 0) == 0 || rest.rfind("requests/", 0) == 0)) {
        bool gift = rest.rfind("gifts/", 0) == 0;
        // Cuts off "gifts/" (6) or "requests/" (9), so "gifts/12" leaves "12". An id that is not
        // there removes nothing.
        std::string id = rest.substr(gift ? 6 : 9);
        auto& list = gift ? p.gifts : p.requests;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const json& g) { return text(g["id"]) == id; }),
                   list.end());
    } else if (rest == "devices") {
        p.devices.push_back(data.value("deviceId", ""));
    }
}

// The level is the number of levels with something earned: earned values 3, 0 and 1 give 2. Just
// the listed user fields are copied, so balances stay out of a friend's data.
json GameServerState::friendProperties(const std::string& id, const Player& friendPlayer) const {
    int won = 0;
    for (const auto& [level, s] : friendPlayer.scores)
        if (s.earned > 0) ++won;
    json props = {{"userId", id}, {"level", won}};
    for (const char* key : {"firstname", "email", "gender", "locale", "timestamp", "totalLives"})
        if (friendPlayer.user.contains(key)) props[key] = friendPlayer.user[key];
    return props;
}

json GameServerState::highScores(const GameRequest& request, const Player& p) const {
    // A missing or non-numeric parameter reads as 0, so without userCount the score lists are
    // empty.
    auto param = [&request](const char* name) { return std::atoi(request.http.queryParam(name).value_or("").c_str()); };
    const int first = param("startLevel"), last = param("endLevel"), mapId = param("mapId"), count = param("userCount");
    const std::string& id = request.userId;
    std::vector<std::string> board = p.friends;
    // The player goes last, which decides ties below.
    board.push_back(id);
    json list = json::array();
    for (int level = first; level <= last; ++level) {
        std::vector<std::pair<double, std::string>> ranked;
        for (const auto& member : board) {
            auto it = players_.find(member);
            if (it == players_.end()) continue;
            if (auto s = it->second.scores.find(level); s != it->second.scores.end())
                ranked.emplace_back(s->second.score, member);
        }
        // Stable, so equal scores keep the board's order: friends A 300 and B 500 with the player
        // at 300 rank B, A, player.
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        json scores = json::array();
        for (std::size_t i = 0; i < ranked.size() && static_cast<int>(i) < count; ++i)
            scores.push_back({{"position", i + 1}, {"userId", ranked[i].second}, {"score", ranked[i].first}});
        // mapId is only echoed back; scores are looked up by level alone.
        list.push_back({{"class", {"highscore"}}, {"properties", {{"mapId", mapId}, {"level", level}, {"scores", scores}}}});
    }
    return list;
}

// Creates an empty player for an unknown id; code that must not do so uses find() instead.
GameServerState::Player& GameServerState::at(const std::string& id) { return players_[id]; }

void GameServerState::addPlayer(const std::string& id, json user) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the user data alone; scores, products and friends of an existing player remain.
    players_[id].user = std::move(user);
}

GameServerState::Player GameServerState::player(const std::string& id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = players_.find(id);
    // Hands out a copy, or an empty Player for an unknown id without creating one.
    return it == players_.end() ? Player{} : it->second;
}

bool GameServerState::hasPlayer(const std::string& id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return players_.count(id) != 0;
}

void GameServerState::editPlayer(const std::string& id, const std::function<void(Player&)>& edit) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Runs under the lock and creates the player if needed, so edit must not call the locking
    // methods of this class.
    edit(players_[id]);
}

void GameServerState::setPrice(const std::string& productId, double price) {
    std::lock_guard<std::mutex> lock(mutex_);
    prices_[productId] = price;
}

void GameServerState::setEntryCode(EntryCode code) {
    std::lock_guard<std::mutex> lock(mutex_);
    entryCode_ = std::move(code);
}

void GameServerState::setBatchReplyDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex_);
    batchDelay_ = delay;
}

void GameServerState::failResource(const std::string& resource, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Status 0 lifts the failure.
    if (status == 0) {
        failing_.erase(resource);
    } else {
        failing_[resource] = status;
    }
}

std::vector<std::vector<std::string>> GameServerState::batchPosts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // One list of ids per post, with refused and repeated entries included; appliedIds() holds
    // each applied id once.
    return batchPosts_;
}

std::vector<std::string> GameServerState::appliedIds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return appliedOrder_;
}

std::vector<std::string> GameServerState::registered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return registered_;
}

}  // namespace testsupport
