/*
 * Passes each call through invoke(), which journals it, and turns the scripted outcome into a bool
 * or a later listener call. One shared instance sits in slot(), made on first use and dropped by
 * reset().
 */
#include "platform/native/ChartboostExtension.h"

namespace platform {

namespace {
std::shared_ptr<ChartboostExtension>& slot() {
    static std::shared_ptr<ChartboostExtension> s;
    return s;
}
}  // namespace

std::shared_ptr<ChartboostExtension> ChartboostExtension::instance() {
    if (!slot()) slot() = std::make_shared<ChartboostExtension>();
    return slot();
}

void ChartboostExtension::reset() { slot().reset(); }

ChartboostExtension::ChartboostExtension() : JournaledExtension(EXTENSION_ID, JOURNAL_FILE) {}

bool ChartboostExtension::isSupported() {
    return invoke("isSupported", nlohmann::json::array()).first == NativeOutcome::Success;
}

void ChartboostExtension::init(const std::string& appId, const std::string& appSignature) {
    invoke("init", nlohmann::json::array({appId, appSignature}), {0, 1});
}

void ChartboostExtension::showInterstitial() {
    NativeOutcome outcome = invoke("showInterstitial", nlohmann::json::array()).first;
    // The outcome is fixed at the call, but listener_ is read at delivery, so a listener replaced
    // in between hears it.
    deliverLater([this, outcome] {
        if (listener_) listener_(outcome);
    });
}

}  // namespace platform
