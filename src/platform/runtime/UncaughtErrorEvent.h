#pragma once
// An error that escaped a handler run through Runtime::guard: an error object (a thrown
// exception, with its message and what is known of its stack), an error event (an id and a
// text), or any other thrown value (its text form).
#include <stdexcept>
#include <string>

namespace platform {

class UncaughtErrorEvent {
public:
    enum class Kind { Error, ErrorEvent, Value };

    explicit UncaughtErrorEvent(std::string message, Kind kind = Kind::Error, int errorId = 0,
                                std::string stackTrace = "")
        : message_(std::move(message)), kind_(kind), errorId_(errorId), stackTrace_(std::move(stackTrace)) {}

    const std::string& message() const { return message_; }
    Kind kind() const { return kind_; }
    int errorId() const { return errorId_; }  // 0 when the error has none
    const std::string& stackTrace() const { return stackTrace_; }

private:
    std::string message_;
    Kind kind_;
    int errorId_;
    std::string stackTrace_;
};

// An exception that carries the runtime's error id, so listeners can tell kinds apart.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int errorId, const std::string& message) : std::runtime_error(message), errorId_(errorId) {}
    int errorId() const { return errorId_; }

private:
    int errorId_;
};

}  // namespace platform
