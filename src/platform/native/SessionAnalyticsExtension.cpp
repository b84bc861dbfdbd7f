/*
 * Passes each analytics call to invoke, inherited from JournaledExtension, under the operation's
 * own name with its arguments as a JSON array in order. Only isSupported reads the outcome; the
 * other methods ignore it, so a scripted failure does not reach their callers.
 */
#include "platform/native/SessionAnalyticsExtension.h"

namespace platform {

namespace {
std::shared_ptr<SessionAnalyticsExtension>& slot() {
    static std::shared_ptr<SessionAnalyticsExtension> s;
    return s;
}
}  // namespace

// Returns shared ownership, so a caller that keeps the pointer still has a live object after
// reset(), while the next call here makes a new one.
std::shared_ptr<SessionAnalyticsExtension> SessionAnalyticsExtension::instance() {
    if (!slot()) slot() = std::make_shared<SessionAnalyticsExtension>();
    return slot();
}

void SessionAnalyticsExtension::reset() { slot().reset(); }

SessionAnalyticsExtension::SessionAnalyticsExtension() : JournaledExtension(EXTENSION_ID, JOURNAL_FILE) {}

bool SessionAnalyticsExtension::isSupported() {
    return invoke("isSupported", nlohmann::json::array()).first == NativeOutcome::Success;
}

void SessionAnalyticsExtension::setIOSAPIKey(const std::string& key) {
    // Only the two key setters pass the extra {0}; keep it with them, as their argument is a
    // secret.
    invoke("setIOSAPIKey", nlohmann::json::array({key}), {0});
}

void SessionAnalyticsExtension::setAndroidAPIKey(const std::string& key) {
    invoke("setAndroidAPIKey", nlohmann::json::array({key}), {0});
}

void SessionAnalyticsExtension::setIOSCrashReportingEnabled(bool enabled) {
    invoke("setIOSCrashReportingEnabled", nlohmann::json::array({enabled}));
}

void SessionAnalyticsExtension::setAppVersion(const std::string& version) {
    invoke("setAppVersion", nlohmann::json::array({version}));
}

void SessionAnalyticsExtension::startSession() { invoke("startSession", nlohmann::json::array()); }

void SessionAnalyticsExtension::stopSession() { invoke("stopSession", nlohmann::json::array()); }

}  // namespace platform
