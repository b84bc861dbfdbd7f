#pragma once
// Desktop stand-in for the published session-analytics native extension: whether it is
// supported here (scripted with "isSupported"), the platform keys, iOS crash reporting,
// the application version and one session's start and stop. The keys are secrets.
#include <memory>
#include <string>

#include "platform/native/JournaledExtension.h"

namespace platform {

class SessionAnalyticsExtension : public JournaledExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.ane.SessionAnalytics";
    static constexpr const char* JOURNAL_FILE = "native_session_analytics.jsonl";

    static std::shared_ptr<SessionAnalyticsExtension> instance();
    static void reset();  // tests

    SessionAnalyticsExtension();

    bool isSupported();
    void setIOSAPIKey(const std::string& key);
    void setAndroidAPIKey(const std::string& key);
    void setIOSCrashReportingEnabled(bool enabled);
    void setAppVersion(const std::string& version);
    void startSession();
    void stopSession();
};

}  // namespace platform
