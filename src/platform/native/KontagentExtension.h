#pragma once
// Desktop stand-in for the event-analytics native extension: a context that may fail to
// open, a session made from an API key and an SDK mode, and events of seven texts. Nothing
// is answered back; the native functions return at once.
#include <memory>
#include <string>

#include "platform/native/JournaledExtension.h"

namespace platform {

class KontagentExtension : public JournaledExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.ane.Kontagent";
    static constexpr const char* JOURNAL_FILE = "native_event_analytics.jsonl";

    // The extension as the device has it; reset() gives a fresh one (tests).
    static std::shared_ptr<KontagentExtension> instance();
    static void reset();

    KontagentExtension();

    // False when the context cannot be created (scripted with "createContext").
    bool createContext();
    void createSession(const std::string& apiKey, const std::string& sdkMode);  // the key is a secret
    void startSession();
    void customEvent(const std::string& eventName, const std::string& st1, const std::string& st2,
                     const std::string& st3, const std::string& l, const std::string& v,
                     const std::string& jsonData);
    void revenueTracking(int value, const std::string& currency);
    void applicationAdded();
    void sendDeviceInformation(const std::string& majorVersion);
    void stopSession();
};

}  // namespace platform
