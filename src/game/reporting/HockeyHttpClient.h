#pragma once
// One crash-report upload: the report text it carries and what to do when it ends.
#include <string>

namespace tozzle {

struct HockeyHttpClient {
    static constexpr int TIMEOUT_MS = 60000;

    std::string log;
    bool closeApp = false;
    bool isSharedObject = false;  // a resend of a stored report
};

}  // namespace tozzle
