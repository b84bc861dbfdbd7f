/*
 * Reports milestones through a wrapper that exists only on Android, while the stored record,
 * prepared by the constructor on every platform, remembers the first run and the once-only events
 * already sent.
 */
#include "game/Services/AdxAdvertising.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Services/StorageService.h"
#include "game/ane/AdxInstrumentation.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {

AdxAdvertising& AdxAdvertising::getInstance() { return Singleton<AdxAdvertising>::instance(); }

void AdxAdvertising::reset() { Singleton<AdxAdvertising>::reset(); }

AdxAdvertising::AdxAdvertising() {
    Singleton<AdxAdvertising>::claim();
    record_ = StorageService::getInstance().getAdxAds();
    auto& data = record_->data();
    auto it = data.find(RECORD_FIELD);
    // Read before the field is written below. A field that is present but not an object is
    // replaced, yet does not count as a first run.
    firstRun_ = it == data.end();
    if (firstRun_ || !it->is_object()) {
        data[RECORD_FIELD] = nlohmann::json{{"run", true}};
        record_->flush();
    }
    if (AppConfig::isAndroid()) {
        wrapper_ = std::make_unique<AdxInstrumentation>();
        wrapper_->initAdx(!firstRun_, LOG_LEVEL);
    }
}

AdxAdvertising::~AdxAdvertising() = default;

void AdxAdvertising::sendEvent(const std::string& eventName, const std::string& data, const std::string& currency) {
    getInstance().send(eventName, data, currency);
}

void AdxAdvertising::send(const std::string& eventName, const std::string& data, const std::string& currency) {
    if (!wrapper_) return;
    if (eventName == ADX_FIRST_LEVEL_START || eventName == ADX_FIFTH_LEVEL_START ||
        eventName == ADX_FIRST_CHAPTER_UNLOCKED) {
        // The constructor made this field an object, so it can be searched by name. The mark is
        // flushed before the send: a process killed in between loses the event instead of
        // repeating it.
        auto& sent = record_->data()[RECORD_FIELD];
        if (auto it = sent.find(eventName); it != sent.end() && *it == true) return;
        sent[eventName] = true;
        record_->flush();
    }
    wrapper_->sendEvent(eventName, data, currency);
}

}  // namespace tozzle
