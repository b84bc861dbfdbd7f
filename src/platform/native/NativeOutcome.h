#pragma once
// How a native operation of a stand-in ends.
#include <string_view>

namespace platform {

enum class NativeOutcome { Success, Failure, Cancel, TimeOut };

constexpr std::string_view outcomeName(NativeOutcome o) {
    switch (o) {
        case NativeOutcome::Success: return "success";
        case NativeOutcome::Failure: return "failure";
        case NativeOutcome::Cancel: return "cancel";
        case NativeOutcome::TimeOut: return "timeOut";
    }
    return "failure";
}

}  // namespace platform
