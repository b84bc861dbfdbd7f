/*
 * Forwards calls to the native extension while its context is open. A static pointer, which does
 * not own the wrapper, records the live one: the constructor sets it and the destructor clears it,
 * so a new wrapper can follow a destroyed one.
 */
#include "game/ane/AdxInstrumentation.h"

#include <stdexcept>

#include "platform/native/AdxExtension.h"

namespace tozzle {

namespace {
AdxInstrumentation*& current() {
    static AdxInstrumentation* one = nullptr;
    return one;
}
}  // namespace

AdxInstrumentation* AdxInstrumentation::getInstance() { return current(); }

AdxInstrumentation::AdxInstrumentation() {
    if (current()) throw std::logic_error(SINGLETON_ERROR);
    auto extension = platform::AdxExtension::instance();
    if (extension->createContext()) {
        // Kept only once the context has opened, so a non-null context_ means calls can be
        // forwarded.
        context_ = std::move(extension);
        context_->setStatusListener([](const platform::AdxExtension::StatusEvent&) {});
    }
    // Set last, so a constructor that throws leaves no dangling pointer.
    current() = this;
}

AdxInstrumentation::~AdxInstrumentation() {
    if (context_) context_->setStatusListener({});
    if (current() == this) current() = nullptr;
}

std::optional<std::string> AdxInstrumentation::initAdx(bool is_update, int log_level) {
    if (!context_) return std::nullopt;
    return context_->initAdx(is_update, log_level);
}

std::optional<std::string> AdxInstrumentation::sendEvent(const std::string& event_name,
                                                         const std::string& event_data,
                                                         const std::string& currency) {
    if (!context_) return std::nullopt;
    return context_->sendEvent(event_name, event_data, currency);
}

}  // namespace tozzle
