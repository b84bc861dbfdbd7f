/*
 * Keeps the device's player context in one JSON record, which the constructor loads, repairs and
 * counts the start in. Writers go through shareData, which creates missing parts, while readers
 * check each level and fall back to a default without changing the record. Account links are
 * handles that find their entry by index at each call. Some setters flush at once; the clock
 * methods and setMergeRequired leave that to a later flush.
 */
#include "game/Services/DataService.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Services/StorageService.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/UserProfile.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {

namespace {

using nlohmann::json;

json zeroTime() { return {{"server", 0}, {"last_calc_time", 0}, {"delta", 0}}; }

double numberOr(const json& object, const char* key, double fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

// The record's shareData, rebuilt with defaults where a part is missing or of the wrong kind.
json& shareData(platform::StorageRecord& record) {
    json& data = record.data();
    if (!data.is_object()) data = json::object();
    // Indexing adds a null when the key is absent, so the object test below covers both a missing
    // part and one of the wrong kind. An existing object keeps its accountLinks as they are;
    // setAccountLink checks that list itself.
    json& share = data["shareData"];
    if (!share.is_object()) share = {{"accountLinks", json::array()}, {"time", zeroTime()}};
    if (!share["time"].is_object()) share["time"] = zeroTime();
    return share;
}

// The pointer leads into the record itself, so it is fetched anew for each use and not kept across
// changes. Null stands for no usable list.
const json* accountLinks(const platform::StorageRecord& record) {
    const json& data = record.data();
    if (!data.is_object()) return nullptr;
    auto share = data.find("shareData");
    if (share == data.end() || !share->is_object()) return nullptr;
    auto links = share->find("accountLinks");
    return links != share->end() && links->is_array() ? &*links : nullptr;
}

// Ids stored as numbers compare as text: a stored 123 matches the id "123". Null, booleans, lists
// and objects give an empty text.
std::string textOf(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
    if (value.is_number()) return value.dump();
    return "";
}

}  // namespace

DataService::DataService() {
    Singleton<DataService>::claim();
    record_ = StorageService::getInstance().getData();
    json& data = record_->data();
    if (!data.is_object()) data = json::object();
    shareData(*record_);
    // A missing or non-numeric count reads as 0, so this start is stored as 1; a stored 4 becomes
    // 5.
    const double count = numberOr(data, "openAppCount", 0);
    data["openAppCount"] = JsonValues::wholeOrReal(count + 1);
    record_->flush();
}

DataService& DataService::getInstance() { return Singleton<DataService>::instance(); }

void DataService::reset() { Singleton<DataService>::reset(); }

std::shared_ptr<UserProfile> DataService::refProfile() { return getInstance().currentProfile_; }

void DataService::setCurrentProfile(std::shared_ptr<UserProfile> profile) {
    // This runs before the slot changes, so refProfile still gives the former profile inside the
    // hook. Profiles are compared as objects, not by uuid, and passing none does not clear the
    // boards.
    if (profile && profile != currentProfile_ && hooks_.clearHighScores) hooks_.clearHighScores();
    currentProfile_ = std::move(profile);
    if (!currentProfile_) return;
    shareData(*record_)["uuidLastPlay"] = currentProfile_->uuid();
    record_->flush();
    // Called last, when the slot and the stored uuid already name the new player. It also runs
    // when the same profile is set again.
    if (hooks_.registerDeviceToken) hooks_.registerDeviceToken();
}

double DataService::openAppCount() const { return numberOr(record_->data(), "openAppCount", 0); }

std::string DataService::uuidLastPlay() const {
    const json& data = record_->data();
    if (!data.is_object() || !data.contains("shareData")) return "";
    const json& share = data["shareData"];
    if (!share.is_object() || !share.contains("uuidLastPlay")) return "";
    return textOf(share["uuidLastPlay"]);
}

std::optional<DataService::AccountLink> DataService::getAccountLink(const std::string& id) const {
    const json* links = accountLinks(*record_);
    if (!links) return std::nullopt;
    for (std::size_t i = 0; i < links->size(); ++i) {
        AccountLink link(record_, i);
        if (link.uuidFb() == id || link.uuidGs() == id) return link;
    }
    return std::nullopt;
}

DataService::AccountLink DataService::setAccountLink(const std::string& uuidFb, const std::string& uuidGs) {
    json& share = shareData(*record_);
    if (!share["accountLinks"].is_array()) share["accountLinks"] = json::array();
    json& links = share["accountLinks"];
    links.push_back({{"uuidFb", uuidFb}, {"uuidGs", uuidGs}, {"mergeRequired", false}});
    record_->flush();
    // The new link is the last in the list: after a push onto two links the size is 3 and the
    // index 2.
    return AccountLink(record_, links.size() - 1);
}

double DataService::deviceSeconds() { return std::floor(AppConfig::currentTime()); }

void DataService::setServerTime(double serverSeconds) {
    json& time = shareData(*record_)["time"];
    time["server"] = JsonValues::wholeOrReal(serverSeconds);
    // Overwriting the last time handed out lets a sync move the clock backwards as well as
    // forwards.
    time["last_calc_time"] = JsonValues::wholeOrReal(serverSeconds);
    // Positive when the device is ahead: device 1000 and server 940 give 60, so at device time
    // 1010 the server time comes out as 950.
    time["delta"] = JsonValues::wholeOrReal(deviceSeconds() - serverSeconds);
}

double DataService::getServerCurrentTime() {
    json& time = shareData(*record_)["time"];
    const double candidate = deviceSeconds() - numberOr(time, "delta", 0);
    const double last = numberOr(time, "last_calc_time", 0);
    // Keeps the clock from running back between syncs. With delta 60 and 950 already handed out, a
    // device clock set back to 1005 gives 945, so 950 is returned until the device passes 1010.
    if (last < candidate) {
        time["last_calc_time"] = JsonValues::wholeOrReal(candidate);
        return candidate;
    }
    return last;
}

void DataService::flushLocal() { record_->flush(); }

// --- AccountLink ---

std::string DataService::AccountLink::text(const char* key) const {
    // The list is looked up at each call because appending links can move the entries in memory;
    // an index survives that where a pointer would not.
    const json* links = accountLinks(*record_);
    if (!links || index_ >= links->size()) return "";
    const json& link = (*links)[index_];
    if (!link.is_object() || !link.contains(key)) return "";
    return textOf(link[key]);
}

std::string DataService::AccountLink::uuidFb() const { return text("uuidFb"); }
std::string DataService::AccountLink::uuidGs() const { return text("uuidGs"); }

bool DataService::AccountLink::mergeRequired() const {
    const json* links = accountLinks(*record_);
    if (!links || index_ >= links->size()) return false;
    const json& link = (*links)[index_];
    return link.is_object() && link.contains("mergeRequired") && link["mergeRequired"].is_boolean() &&
           link["mergeRequired"].get<bool>();
}

void DataService::AccountLink::setMergeRequired(bool required) {
    // Unlike shareData, this creates nothing: if any part of the path is missing, the call has no
    // effect. The caller has to see to a flush, for instance through flushLocal.
    json& data = record_->data();
    if (!data.is_object()) return;
    auto share = data.find("shareData");
    if (share == data.end() || !share->is_object()) return;
    auto links = share->find("accountLinks");
    if (links == share->end() || !links->is_array() || index_ >= links->size()) return;
    json& link = (*links)[index_];
    if (link.is_object()) link["mergeRequired"] = required;
}

}  // namespace tozzle
