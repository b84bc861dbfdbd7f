#pragma once
// An error that escaped a handler run through Runtime::guard.
#include <string>

namespace platform {

class UncaughtErrorEvent {
public:
    explicit UncaughtErrorEvent(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

}  // namespace platform
