#pragma once
// Sends a text report to the crash-report service for every uncaught error and for the
// failures the code reports itself. Only the iOS, Android and Kindle builds have a
// reporter; elsewhere every call does nothing.
#include <memory>
#include <string>

namespace tozzle {

class HockeyAppReport;

class CrashReporting {
public:
    static constexpr const char* RECORD_NAME = "CrashLog";
    static constexpr int MAX_CRASHES = 20;

    // Makes the reporter for the platform that AppConfig detected; resends stored reports.
    static void SetupCrashReporting();
    // Reports and ends the application once the report is answered or stored.
    static void sendCrash(const std::string& text);
    // Reports and goes on.
    static void sendWarning(const std::string& text);

    static HockeyAppReport* reporter();
    static void reset();  // drops the reporter (tests)
};

}  // namespace tozzle
