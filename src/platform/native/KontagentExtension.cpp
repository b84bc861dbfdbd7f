/*
 * Sends each analytics call through invoke(), which records and journals it with its arguments in
 * call order. Apart from createContext(), the outcomes are dropped, so a scripted failure shows in
 * the journal but not to the caller. No order between context, session and events is enforced
 * here.
 */
#include "platform/native/KontagentExtension.h"

namespace platform {

namespace {
std::shared_ptr<KontagentExtension>& slot() {
    static std::shared_ptr<KontagentExtension> s;
    return s;
}
}  // namespace

std::shared_ptr<KontagentExtension> KontagentExtension::instance() {
    if (!slot()) slot() = std::make_shared<KontagentExtension>();
    return slot();
}

void KontagentExtension::reset() { slot().reset(); }

KontagentExtension::KontagentExtension() : JournaledExtension(EXTENSION_ID, JOURNAL_FILE) {}

bool KontagentExtension::createContext() {
    return invoke("createContext", nlohmann::json::array()).first == NativeOutcome::Success;
}

void KontagentExtension::createSession(const std::string& apiKey, const std::string& sdkMode) {
    // Position 0, the key, is masked in the journal, while sdkMode stays readable.
    invoke("createSession", nlohmann::json::array({apiKey, sdkMode}), {0});
}

void KontagentExtension::startSession() { invoke("startSession", nlohmann::json::array()); }

void KontagentExtension::customEvent(const std::string& eventName, const std::string& st1, const std::string& st2,
                                     const std::string& st3, const std::string& l, const std::string& v,
                                     const std::string& jsonData) {
    // Nothing is masked here. jsonData is passed as text and not parsed, so {"a":1} appears in the
    // journal as an escaped string.
    invoke("customEvent", nlohmann::json::array({eventName, st1, st2, st3, l, v, jsonData}));
}

void KontagentExtension::revenueTracking(int value, const std::string& currency) {
    // The value stays a number: 499 and "USD" are journaled as [499,"USD"].
    invoke("revenueTracking", nlohmann::json::array({value, currency}));
}

void KontagentExtension::applicationAdded() { invoke("applicationAdded", nlohmann::json::array()); }

void KontagentExtension::sendDeviceInformation(const std::string& majorVersion) {
    invoke("sendDeviceInformation", nlohmann::json::array({majorVersion}));
}

void KontagentExtension::stopSession() { invoke("stopSession", nlohmann::json::array()); }

}  // namespace platform
