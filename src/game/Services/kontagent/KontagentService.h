#pragma once
// The event-analytics facade. Callers anywhere in the game send events through the static
// sendEvent2: an event name of KontagentEventConstants, up to five short texts (st1, st2,
// st3, l, v) and a payload, by default the common player fields of getJeisonData. The
// service's module opens the analytics session when the service is constructed (once, by
// the root at start-up); without a session events are dropped. Nothing is read back.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace tozzle {

class KontagentModuleBase;

class KontagentService {
public:
    static KontagentService& getInstance();
    // Tests: drops the service, its module and the extension wrapper.
    static void reset();
    // Fails with "Singleton class, use getInstance()!" when one exists.
    KontagentService();
    ~KontagentService();
    KontagentService(const KontagentService&) = delete;
    KontagentService& operator=(const KontagentService&) = delete;

    // `values` may hold st1, st2, st3, l and v (each sent as text, "" when absent; numbers
    // in decimal, flags as "true"/"false") and `data`, the payload; without `data` the
    // payload is getJeisonData(eventName).
    static void sendEvent2(const std::string& eventName, const nlohmann::json& values = nlohmann::json::object());
    // The common player fields for the events that carry them, null for the others.
    static nlohmann::json getJeisonData(const std::string& eventName);

    KontagentModuleBase& module() { return *module_; }

private:
    std::unique_ptr<KontagentModuleBase> module_;
};

}  // namespace tozzle
