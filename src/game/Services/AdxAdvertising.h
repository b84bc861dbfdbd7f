#pragma once
// Install milestones for the install-attribution service, reported on Android through the
// attribution extension's wrapper. Three events go out once per installation, the purchase
// event every time; which once-only events went out, and whether the service ever ran on
// this installation, are kept in the record "adxads" (field `adx`), flushed after every
// change so a restart cannot send a once-only event again.
#include <memory>
#include <string>

namespace platform {
class StorageRecord;
}

namespace tozzle {

class AdxInstrumentation;

class AdxAdvertising {
public:
    static constexpr const char* ADX_FIRST_LEVEL_START = "FirstLevelStart";            // once per installation
    static constexpr const char* ADX_FIFTH_LEVEL_START = "FifthLevelStart";            // once per installation
    static constexpr const char* ADX_FIRST_CHAPTER_UNLOCKED = "FirstChapterUnlocked";  // once per installation
    static constexpr const char* ADX_FIRST_PURCHASE = "FirstPurchase";                 // every store purchase
    static constexpr const char* RECORD_FIELD = "adx";
    static constexpr int LOG_LEVEL = 2;

    static AdxAdvertising& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    AdxAdvertising();
    ~AdxAdvertising();
    AdxAdvertising(const AdxAdvertising&) = delete;
    AdxAdvertising& operator=(const AdxAdvertising&) = delete;

    static void sendEvent(const std::string& eventName, const std::string& data = "",
                          const std::string& currency = "");

    bool isFirstRun() const { return firstRun_; }

private:
    void send(const std::string& eventName, const std::string& data, const std::string& currency);

    std::shared_ptr<platform::StorageRecord> record_;
    bool firstRun_ = false;
    std::unique_ptr<AdxInstrumentation> wrapper_;  // Android only
};

}  // namespace tozzle
