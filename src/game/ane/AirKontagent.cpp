/*
 * Passes analytics calls on to the native extension and drops them silently when its context did
 * not open. The shared Singleton helper keeps the single instance, and direct construction
 * registers with it too.
 */
#include "game/ane/AirKontagent.h"

#include <stdexcept>

#include "game/Common/Utils/Singleton.h"
#include "platform/native/KontagentExtension.h"

namespace tozzle {

AirKontagent& AirKontagent::getInstance() { return Singleton<AirKontagent>::instance(); }

void AirKontagent::reset() { Singleton<AirKontagent>::reset(); }

AirKontagent::AirKontagent() {
    if (Singleton<AirKontagent>::exists()) throw std::logic_error(SINGLETON_ERROR);
    // Registers this object, so a directly built instance also counts for the check above.
    Singleton<AirKontagent>::claim();
    auto extension = platform::KontagentExtension::instance();
    // Stored only on success; the null test in each operation relies on this.
    if (extension->createContext()) context_ = std::move(extension);
}

// Releases the shared extension and makes no stopSession call of its own.
AirKontagent::~AirKontagent() = default;

void AirKontagent::createSession(const std::string& apiKey, const std::string& sdkMode) {
    if (context_) context_->createSession(apiKey, sdkMode);
}

void AirKontagent::startSession() {
    if (context_) context_->startSession();
}

// All seven arguments are strings matched by position, so a swapped pair would still compile.
void AirKontagent::customEvent(const std::string& eventName, const std::string& st1, const std::string& st2,
                               const std::string& st3, const std::string& l, const std::string& v,
                               const std::string& jsonData) {
    if (context_) context_->customEvent(eventName, st1, st2, st3, l, v, jsonData);
}

void AirKontagent::revenueTracking(int value, const std::string& currency) {
    if (context_) context_->revenueTracking(value, currency);
}

void AirKontagent::applicationAdded() {
    if (context_) context_->applicationAdded();
}

void AirKontagent::sendDeviceInformation(const std::string& majorVersion) {
    if (context_) context_->sendDeviceInformation(majorVersion);
}

void AirKontagent::stopSession() {
    if (context_) context_->stopSession();
}

}  // namespace tozzle
