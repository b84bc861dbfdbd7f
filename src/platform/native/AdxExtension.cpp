/*
 * Passes each native call by name to the journaled base, which yields an outcome and a result. The
 * two text-returning calls share answer(), which turns that pair into a return value and a status
 * event.
 */
#include "platform/native/AdxExtension.h"

namespace platform {

namespace {
std::shared_ptr<AdxExtension>& slot() {
    static std::shared_ptr<AdxExtension> s;
    return s;
}
}  // namespace

std::shared_ptr<AdxExtension> AdxExtension::instance() {
    // Created on demand, so the first call after reset() builds a fresh object without the old
    // listener.
    if (!slot()) slot() = std::make_shared<AdxExtension>();
    return slot();
}

void AdxExtension::reset() { slot().reset(); }

AdxExtension::AdxExtension() : JournaledExtension(EXTENSION_ID, JOURNAL_FILE) {}

bool AdxExtension::createContext() {
    return invoke("createContext", nlohmann::json::array()).first == NativeOutcome::Success;
}

std::string AdxExtension::initAdx(bool isUpdate, int logLevel) {
    return answer("initAdx", nlohmann::json::array({isUpdate, logLevel}));
}

std::string AdxExtension::sendEvent(const std::string& eventName, const std::string& eventData,
                                    const std::string& currency) {
    return answer("sendEvent", nlohmann::json::array({eventName, eventData, currency}));
}

std::string AdxExtension::answer(const std::string& operation, nlohmann::json args) {
    auto [outcome, result] = invoke(operation, std::move(args));
    StatusEvent status{operation, std::string(outcomeName(outcome))};
    // The status is captured by value, but the listener is looked up at delivery, so one set after
    // the call still hears it.
    deliverLater([this, status] {
        if (statusListener_) statusListener_(status);
    });
    return result.is_string() ? result.get<std::string>() : status.level;
}

}  // namespace platform
