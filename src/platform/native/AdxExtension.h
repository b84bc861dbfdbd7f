#pragma once
// Desktop stand-in for the game's install-attribution native extension: a context that
// may fail to open, and two native functions that answer with a text at once. Each call
// also raises a status event on a later frame (code: the operation, level: its outcome),
// as the device's extension reports its work.
#include <functional>
#include <memory>
#include <string>

#include "platform/native/JournaledExtension.h"

namespace platform {

class AdxExtension : public JournaledExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.ane.Adx";
    static constexpr const char* JOURNAL_FILE = "native_attribution.jsonl";

    struct StatusEvent {
        std::string code;
        std::string level;
    };
    using StatusListener = std::function<void(const StatusEvent&)>;

    static std::shared_ptr<AdxExtension> instance();
    static void reset();  // tests

    AdxExtension();

    // False when the context cannot be created (scripted with "createContext").
    bool createContext();
    void setStatusListener(StatusListener listener) { statusListener_ = std::move(listener); }

    // The answer is the scripted result when it is a text, else the outcome's name.
    std::string initAdx(bool isUpdate, int logLevel);
    std::string sendEvent(const std::string& eventName, const std::string& eventData, const std::string& currency);

private:
    std::string answer(const std::string& operation, nlohmann::json args);

    StatusListener statusListener_;
};

}  // namespace platform
