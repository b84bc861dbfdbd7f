#pragma once
// The event-analytics service's SDK modes.
namespace tozzle {

class KontagentConstants {
public:
    static constexpr const char* SDK_MODE_PRODUCTION = "production";
    static constexpr const char* SDK_MODE_TEST = "test";
};

}  // namespace tozzle
