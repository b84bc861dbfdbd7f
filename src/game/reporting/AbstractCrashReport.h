#pragma once
// Base of the crash reporter: owns the store of unsent reports and decides what an answer,
// a failure or an uncaught error means. Derived reporters build and send the uploads.
#include <cstdint>
#include <memory>
#include <string>

#include "game/reporting/model/CrashModel.h"

namespace platform {
class UncaughtErrorEvent;
}

namespace tozzle {

struct HockeyHttpClient;

class AbstractCrashReport {
public:
    virtual ~AbstractCrashReport();
    AbstractCrashReport(const AbstractCrashReport&) = delete;
    AbstractCrashReport& operator=(const AbstractCrashReport&) = delete;

    // Builds a report around the trace and uploads it as a live report.
    virtual void submitCrashLog(const std::string& trace, bool closeApp = true) = 0;

    CrashModel& model() { return *model_; }

protected:
    // Hooks the runtime's uncaught errors and opens the store.
    AbstractCrashReport(const std::string& recordName, int maxCrashes);

    // Uploads a stored report text unchanged, as a resend.
    virtual void submitSOCrashLog(const std::string& text) = 0;
    // The service answered with an HTTP status.
    virtual void onStatus(const HockeyHttpClient& client, int status);
    // The connection, the transfer or the time-out failed.
    virtual void onError(const HockeyHttpClient& client);
    // Sends the first stored report, when there is one.
    void resendFirst();

private:
    void onUncaughtError(const platform::UncaughtErrorEvent& event);

    std::unique_ptr<CrashModel> model_;
    std::uint64_t uncaughtListener_ = 0;
};

}  // namespace tozzle
