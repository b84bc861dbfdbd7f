#include "game/reporting/AbstractCrashReport.h"

#include "game/reporting/HockeyHttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/UncaughtErrorEvent.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {

namespace {
bool isServerError(int status) { return status >= 500 && status <= 599; }
}  // namespace

AbstractCrashReport::AbstractCrashReport(const std::string& recordName, int maxCrashes) {
    auto& runtime = platform::Runtime::instance();
    uncaughtListener_ =
        runtime.onUncaughtError([this](const platform::UncaughtErrorEvent& e) { onUncaughtError(e); }).value;
    model_ = std::make_unique<CrashModel>(maxCrashes, platform::StorageRecord::getLocal(recordName));
}

AbstractCrashReport::~AbstractCrashReport() {
    platform::Runtime::instance().removeListener(platform::Runtime::ListenerId{uncaughtListener_});
}

void AbstractCrashReport::resendFirst() {
    if (auto first = model_->getFirstCrash()) submitSOCrashLog(*first);
}

void AbstractCrashReport::onStatus(const HockeyHttpClient& client, int status) {
    // A server error is no delivery: the report waits like one whose upload failed.
    if (isServerError(status)) {
        onError(client);
        return;
    }
    if (client.isSharedObject) {
        model_->removeCrash(client.log);
        resendFirst();
        return;
    }
    if (client.closeApp) platform::Runtime::instance().exit();
}

void AbstractCrashReport::onError(const HockeyHttpClient& client) {
    if (client.isSharedObject) return;  // stays first in the store until the next start
    model_->addCrash(client.log);
    if (client.closeApp) platform::Runtime::instance().exit();
}

void AbstractCrashReport::onUncaughtError(const platform::UncaughtErrorEvent& event) {
    // Errors of the secure-connection layer on a closed socket or stream are not crashes.
    if (event.errorId() == 2002 || event.errorId() == 2029) return;
    try {
        std::string trace;
        switch (event.kind()) {
            case platform::UncaughtErrorEvent::Kind::Error: trace = event.message() + "\n" + event.stackTrace(); break;
            case platform::UncaughtErrorEvent::Kind::ErrorEvent:
                trace = std::to_string(event.errorId()) + ": " + event.message();
                break;
            case platform::UncaughtErrorEvent::Kind::Value: trace = event.message(); break;
        }
        submitCrashLog(trace, true);
    } catch (...) {
        // a failure inside the handler is dropped
    }
}

}  // namespace tozzle
