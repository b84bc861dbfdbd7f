/*
 * Plays a social network with one player account built from the settings. Logins, graph requests
 * and app requests go through callAsync, so their scripted outcome comes back on a later frame and
 * is turned into an event for the listeners; graph requests also run their own reply. The session
 * is the pair authenticated_ and token_, changed together by setAuthenticated, and graph requests
 * are checked against it when they are made. Graph answers come from the account through answerFor
 * and meReply, unless a result is scripted.
 */
#include "platform/native/SocialNetwork.h"

#include "platform/core/Crypto.h"
#include "platform/core/PlatformLog.h"
#include "platform/runtime/Settings.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

std::shared_ptr<SocialNetwork>& slot() {
    // Never destroyed: the stand-in outlives every static it touches when the process ends
    // (its timers unregister from the timer list).
    static auto* network = new std::shared_ptr<SocialNetwork>();
    return *network;
}

const nlohmann::json& expiredLogin() {
    static const nlohmann::json error = {
        {"error", {{"message", "Error validating access token: the session is invalid."},
                   {"type", "OAuthException"},
                   {"code", 190}}}};
    return error;
}

const nlohmann::json& timedOut() {
    static const nlohmann::json error = {{"error", {{"message", "The request timed out."}, {"code", -1001}}}};
    return error;
}

// The top-level names of a "fields" list and the text in the parentheses of each, as in
// "id,friends.fields(id,installed),invitable_friends".
struct Field {
    std::string name;
    std::string subfields;  // "" when none were named
};

// Splits at commas outside parentheses only, by counting depth. In
// "id,friends.fields(id,installed)" the first comma is at depth 0 and ends "id"; the second is at
// depth 1 and stays in the item, which becomes the name "friends" with the subfields
// "id,installed".
std::vector<Field> parseFields(const std::string& text) {
    std::vector<Field> out;
    std::string item;
    int depth = 0;
    auto flush = [&] {
        // Doubled or trailing commas leave an empty item, which adds no field.
        if (item.empty()) return;
        Field f;
        const auto dot = item.find('.');
        // The name ends at the first dot or opening parenthesis. A missing one gives npos, the
        // largest value, so min picks the other, and with neither present the whole item is the
        // name.
        f.name = item.substr(0, std::min(dot, item.find('(')));
        const auto open = item.find('(');
        // Searched from the end so that nested lists stay whole: "friends(id,picture(url))" gives
        // "id,picture(url)".
        const auto close = item.rfind(')');
        if (open != std::string::npos && close != std::string::npos && close > open)
            f.subfields = item.substr(open + 1, close - open - 1);
        out.push_back(std::move(f));
        item.clear();
    };
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            flush();
            continue;
        }
        if (c != ' ') item += c;
    }
    // The last item has no comma after it to flush it.
    flush();
    return out;
}

bool asks(const std::vector<Field>& fields, const std::string& name) {
    return std::any_of(fields.begin(), fields.end(), [&](const Field& f) { return f.name == name; });
}

const Field* find(const std::vector<Field>& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// "12,34" gives ["12","34"] and empty text gives an empty array. Empty parts are kept, so "12,"
// gives "12" and "".
nlohmann::json splitIds(const std::string& joined) {
    nlohmann::json ids = nlohmann::json::array();
    std::size_t from = 0;
    while (!joined.empty()) {
        const auto comma = joined.find(',', from);
        ids.push_back(joined.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return ids;
}

// The key serves only to name the setting in the warning. Unknown text falls back to the finished
// outcome, so a misspelt setting does not stop the game.
NativeOutcome outcomeNamed(const std::string& text, const char* key, NativeOutcome finished) {
    if (text == "success" || text == "finish") return finished;
    if (text == "cancel") return NativeOutcome::Cancel;
    if (text == "failure") return NativeOutcome::Failure;
    PlatformLog::warning(std::string("Settings: social.") + key + " \"" + text + "\" is not known; it ends as success");
    return finished;
}

}  // namespace

SocialAccount SocialAccount::fromSettings(const SocialSettings& s) {
    static constexpr std::array<const char*, 10> firstNames = {"Ada",  "Bram",  "Cleo", "Dario", "Elin",
                                                               "Finn", "Greta", "Hugo", "Iris",  "Jonas"};
    static constexpr std::array<const char*, 5> lastNames = {"Moss", "Reed", "Thorn", "Vale", "Wren"};
    SocialAccount a;
    a.id = s.desktopPlayerId;
    a.firstName = s.desktopFirstName;
    a.lastName = s.desktopLastName;
    a.currency = {{"user_currency", "USD"},       {"currency_exchange", 10}, {"currency_exchange_inverse", 0.1},
                  {"usd_exchange", 1},            {"usd_exchange_inverse", 1}, {"currency_offset", 100}};
    // Friends' ids follow the player's, so two desktop players never share friends' ids.
    int n = 0;
    // The counter n runs on through all three groups, so names do not restart with each: after
    // three friends in the game, the next person is number 3, Dario Vale. Ten first and five last
    // names give ten different pairs, and the eleventh person is named like the first.
    auto friendOf = [&](int group, int i, bool installed) {
        SocialFriend f;
        // The group picks the hundred: for player "7", group 2 and i = 3 the id is "7203". The
        // ranges stay apart as long as no group has more than 100 people.
        f.id = a.id + std::to_string(group * 100 + i);
        f.firstName = firstNames[std::size_t(n) % firstNames.size()];
        f.lastName = lastNames[std::size_t(n) % lastNames.size()];
        f.installed = installed;
        ++n;
        return f;
    };
    for (int i = 1; i <= s.desktopFriendsInGame; ++i) a.friends.push_back(friendOf(1, i, true));
    for (int i = 1; i <= s.desktopFriendsNotInGame; ++i) a.friends.push_back(friendOf(2, i, false));
    for (int i = 1; i <= s.desktopInvitableFriends; ++i) {
        SocialFriend f = friendOf(3, i, false);
        // Invitable people are known by an opaque token, not their id. Their pictures come
        // from the desktop's stand-in picture service when one runs (a picture host with its
        // own scheme); otherwise from a host that never resolves, so that nothing is ever
        // fetched from outside.
        const bool localPictures = s.graphHost.find("://") != std::string::npos;
        // Built from the friend's id, so the third group of player "7" starts with the token
        // "inv-7301".
        a.invitableFriends.push_back({"inv-" + f.id, f.firstName + " " + f.lastName,
                                      localPictures ? s.graphHost + "/" + f.id + "/picture?width=50&height=50"
                                                    : "https://pictures.social.invalid/" + f.id + ".png"});
    }
    return a;
}

SocialNetwork& SocialNetwork::instance() { return *shared(); }

std::shared_ptr<SocialNetwork> SocialNetwork::shared() {
    if (!slot()) slot() = std::make_shared<SocialNetwork>(Settings::instance().social);
    return slot();
}

void SocialNetwork::reset() { slot().reset(); }

SocialNetwork::SocialNetwork(const SocialSettings& settings)
    : NativeExtension(EXTENSION_ID), account_(SocialAccount::fromSettings(settings)) {
    if (settings.desktopSession == "unavailable")
        supported_ = false;
    else if (settings.desktopSession == "loggedIn")
        setAuthenticated(true);
    else if (settings.desktopSession != "loggedOut")
        PlatformLog::warning("Settings: social.desktopSession \"" + settings.desktopSession +
                             "\" is not known; the player starts logged out");
    // These are ordinary scripts: a later script() call replaces them, and clearScripts() drops
    // them, after which both operations end as success.
    script("authenticate", outcomeNamed(settings.desktopLogin, "desktopLogin", NativeOutcome::Success));
    script("appRequest", outcomeNamed(settings.desktopDialog, "desktopDialog", NativeOutcome::Success));
}

bool SocialNetwork::isSupported() {
    // The call stands first so that it is recorded even when the settings make the network
    // unavailable. Either the script or the setting can turn support off.
    return callSync("isSupported", nlohmann::json::object()).first == NativeOutcome::Success && supported_;
}

void SocialNetwork::init(const std::string& appId) {
    // Without support the call is not even recorded; authenticate, logout, graphRequest and
    // appRequest hold to the same rule.
    if (!supported_) return;
    appId_ = appId;
    callSync("init", {{"appId", appId}});
}

void SocialNetwork::authenticate(const std::string& permissions) {
    if (!supported_) return;
    // The session does not change until the answer arrives on a later frame. On success it is set
    // before the event is raised, so listeners already see the new token.
    callAsync("authenticate", {{"permissions", permissions}}, [this](NativeOutcome outcome, const nlohmann::json& result) {
        switch (outcome) {
            case NativeOutcome::Success:
                setAuthenticated(true);
                raise(SocialNetworkEvent::Kind::LoggedIn);
                break;
            case NativeOutcome::Cancel:
                raise(SocialNetworkEvent::Kind::LoginCancelled);
                break;
            case NativeOutcome::Failure:
                raise(SocialNetworkEvent::Kind::LoginFailed,
                      result.is_null() ? nlohmann::json{{"error", {{"message", "Login failed."}}}} : result);
                break;
            // A time-out raises no event, so a caller waiting for the login needs a time limit of
            // its own.
            case NativeOutcome::TimeOut:
                break;
        }
    });
}

void SocialNetwork::logout() {
    if (!supported_) return;
    callSync("logout", nlohmann::json::object());
    // The session ends at once but the event comes on a later frame; requests made in between
    // already count as logged out.
    setAuthenticated(false);
    raiseLater(SocialNetworkEvent::Kind::LoggedOut);
}

// Ends the session as logout does, but records no call, since the game did not ask for it.
void SocialNetwork::expireSession() {
    setAuthenticated(false);
    raiseLater(SocialNetworkEvent::Kind::LoggedOut);
}

void SocialNetwork::setAuthenticated(bool authenticated) {
    authenticated_ = authenticated;
    // Each login makes a new token, so a request that still carries the token of an earlier
    // session no longer matches and is answered as expired.
    token_ = authenticated ? "EAAT" + Crypto::randomHex(40) : "";
}

void SocialNetwork::graphRequest(const std::string& path, const std::string& method, const nlohmann::json& params,
                                 GraphReply reply) {
    if (!supported_) return;
    // The token the request carries decides its answer now, as the network would check it
    // on arrival; the record keeps only whether it was the session's.
    nlohmann::json recorded = params.is_object() ? params : nlohmann::json::object();
    // A request without a token of its own is judged by the session alone.
    bool tokenValid = authenticated_;
    if (recorded.contains("access_token")) {
        const auto& sent = recorded["access_token"];
        // The type is checked before get, which would throw on a value that is not a string.
        tokenValid = authenticated_ && sent.is_string() && sent.get<std::string>() == token_;
        recorded["access_token"] = tokenValid ? TOKEN_OF_SESSION : TOKEN_OTHER;
    }
    // Worked out now, from the account as it stands at the call. A valid POST therefore uses up an
    // object id even if the scripted outcome turns out to be a failure.
    nlohmann::json answer = tokenValid ? answerFor(path, method, params) : nlohmann::json();
    callAsync("graphRequest", {{"path", path}, {"method", method}, {"params", recorded}},
              [this, path, tokenValid, answer = std::move(answer), reply = std::move(reply)](
                  NativeOutcome outcome, const nlohmann::json& result) {
                  bool ok = false;
                  nlohmann::json data;
                  // A bad token matters only where the script says success; a scripted failure or
                  // time-out is reported as such. With a valid token, a scripted result takes
                  // precedence over the prepared answer.
                  if (outcome == NativeOutcome::Success && !tokenValid) {
                      data = expiredLogin();
                  } else if (outcome == NativeOutcome::Success) {
                      ok = true;
                      data = result.is_null() ? answer : result;
                  } else if (outcome == NativeOutcome::TimeOut) {
                      data = timedOut();
                  } else {
                      data = result.is_null() ? nlohmann::json{{"error", {{"message", "The request failed."}}}} : result;
                  }
                  // The caller's reply runs before the listeners hear of the request, and both get
                  // the same data. Unlike a login, a timed-out request is reported, as a failed
                  // one.
                  if (reply) reply(ok, data);
                  if (ok)
                      raise(SocialNetworkEvent::Kind::RequestResponse, {{"path", path}, {"data", data}});
                  else
                      raise(SocialNetworkEvent::Kind::RequestFailed, {{"path", path}, {"error", data}});
              });
}

void SocialNetwork::appRequest(const std::string& message, const std::string& title, const std::string& data,
                               const nlohmann::json& filters, const std::string& to, const nlohmann::json& excludeIds,
                               bool frictionless) {
    if (!supported_) return;
    nlohmann::json args = {{"message", message}, {"title", title},           {"data", data},
                           {"filters", filters}, {"to", to},                 {"excludeIds", excludeIds},
                           {"frictionless", frictionless}};
    // Taken at the call, so a login or logout before the answer arrives does not change how the
    // dialog ends.
    const bool loggedIn = authenticated_;
    callAsync("appRequest", std::move(args), [this, to, loggedIn](NativeOutcome outcome, const nlohmann::json& result) {
        if (!loggedIn) {
            // Without a session the dialog fails whatever else is scripted, except that a time-out
            // stays silent as it does with one.
            if (outcome != NativeOutcome::TimeOut)
                raise(SocialNetworkEvent::Kind::DialogFailed, expiredLogin());
            return;
        }
        switch (outcome) {
            case NativeOutcome::Success:
                // With no scripted result one is made up: for player "7" and to = "12,34", a first
                // object id gives request "7_1" and the list ["12","34"].
                raise(SocialNetworkEvent::Kind::DialogFinished,
                      result.is_null() ? nlohmann::json{{"request", newId()}, {"to", splitIds(to)}} : result);
                break;
            case NativeOutcome::Cancel:
                raise(SocialNetworkEvent::Kind::DialogCancelled);
                break;
            case NativeOutcome::Failure:
                raise(SocialNetworkEvent::Kind::DialogFailed,
                      result.is_null() ? nlohmann::json{{"error", {{"message", "The dialog failed."}}}} : result);
                break;
            case NativeOutcome::TimeOut:
                break;
        }
    });
}

std::uint64_t SocialNetwork::addEventListener(EventListener listener) {
    // Counted up and not reused, so an id kept after removal does not match a newer listener.
    const auto id = ++lastListenerId_;
    listeners_.add(id, std::move(listener), 0);
    return id;
}

void SocialNetwork::removeEventListener(std::uint64_t id) { listeners_.remove(id); }

// Dispatches at once, which suits replies that already run on a later frame. Code still inside the
// game's own call uses raiseLater, so that listeners are not run within that call.
void SocialNetwork::raise(SocialNetworkEvent::Kind kind, nlohmann::json data) {
    listeners_.dispatch(SocialNetworkEvent{kind, std::move(data)});
}

void SocialNetwork::raiseLater(SocialNetworkEvent::Kind kind, nlohmann::json data) {
    deliverLater([this, kind, data = std::move(data)] { raise(kind, data); });
}

// One counter serves both posts and app requests, so their ids do not collide within an instance.
std::string SocialNetwork::newId() { return account_.id + "_" + std::to_string(++lastObjectId_); }

// Only fields that were asked for appear in the reply, and unknown names are ignored.
// "id,friends.fields(id,installed)" gives the player's id and, under friends.data, one entry per
// friend with just those two values.
nlohmann::json SocialNetwork::meReply(const std::string& fieldsText) const {
    const auto fields = parseFields(fieldsText.empty() ? "id,first_name,last_name" : fieldsText);
    nlohmann::json me = nlohmann::json::object();
    if (asks(fields, "id")) me["id"] = account_.id;
    if (asks(fields, "first_name")) me["first_name"] = account_.firstName;
    if (asks(fields, "last_name")) me["last_name"] = account_.lastName;
    if (asks(fields, "currency")) me["currency"] = account_.currency;
    if (const Field* f = find(fields, "friends")) {
        // The nested list has the same form, so the same parser reads it; without one, friends get
        // the same three default fields as the player.
        const auto sub = parseFields(f->subfields.empty() ? "id,first_name,last_name" : f->subfields);
        nlohmann::json list = nlohmann::json::array();
        for (const auto& fr : account_.friends) {
            nlohmann::json entry = nlohmann::json::object();
            if (asks(sub, "id")) entry["id"] = fr.id;
            if (asks(sub, "first_name")) entry["first_name"] = fr.firstName;
            if (asks(sub, "last_name")) entry["last_name"] = fr.lastName;
            if (asks(sub, "installed")) entry["installed"] = fr.installed;
            list.push_back(std::move(entry));
        }
        me["friends"] = {{"data", std::move(list)}};
    }
    // Subfields are not read here: each entry carries id, name and picture whatever the request
    // names.
    if (asks(fields, "invitable_friends")) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& inv : account_.invitableFriends)
            list.push_back({{"id", inv.id}, {"name", inv.name}, {"picture", {{"data", {{"url", inv.pictureUrl}}}}}});
        me["invitable_friends"] = {{"data", std::move(list)}};
    }
    return me;
}

Bitmap SocialNetwork::pictureOf(const std::string& id) {
    std::uint32_t hash = 2166136261u;  // FNV-1a: a stable colour per id
    for (unsigned char c : id) hash = (hash ^ c) * 16777619u;
    // Each channel takes different bits of the hash and lies between 60 and 219, which fits a byte
    // and keeps the background darker than the light figure.
    const std::uint8_t r = 60 + hash % 160, g = 60 + (hash >> 8) % 160, b = 60 + (hash >> 16) % 160;
    Bitmap picture;
    picture.width = picture.height = PICTURE_SIZE;
    picture.rgba.resize(std::size_t(PICTURE_SIZE) * PICTURE_SIZE * 4);
    const double s = PICTURE_SIZE;
    for (int y = 0; y < PICTURE_SIZE; ++y) {
        for (int x = 0; x < PICTURE_SIZE; ++x) {
            // Sampled at the pixel's centre, which keeps the figure symmetrical about the middle
            // of the picture.
            const double px = x + 0.5, py = y + 0.5;
            // Shapes scale with the size. The head is a circle of radius 0.2 centred 0.38 down, so
            // it ends at 0.58; the shoulders are an ellipse centred on the bottom edge and 0.42
            // high, so they start at 0.58, just where the head ends.
            const double hx = px - s / 2, hy = py - s * 0.38;               // head
            const double bx = (px - s / 2) / (s * 0.38), by = (py - s) / (s * 0.42);  // shoulders
            const bool figure = hx * hx + hy * hy < (s * 0.2) * (s * 0.2) || bx * bx + by * by < 1;
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = figure ? 245 : r;
            p[1] = figure ? 240 : g;
            p[2] = figure ? 230 : b;
            p[3] = 255;
        }
    }
    return picture;
}

nlohmann::json SocialNetwork::answerFor(const std::string& path, const std::string& method,
                                        const nlohmann::json& params) {
    // Tested before the path, so a POST to "me" also gets a new object id and not the profile.
    if (method == POST) return {{"id", newId()}};
    if (path == "me") {
        std::string fields;
        // A missing list, or one that is not a string, leaves the text empty, and meReply then
        // uses its default fields.
        if (params.is_object() && params.contains("fields") && params["fields"].is_string())
            fields = params["fields"].get<std::string>();
        return meReply(fields);
    }
    // Reading any other path succeeds with an empty list.
    return {{"data", nlohmann::json::array()}};
}

}  // namespace platform
