#pragma once
// The event-analytics service. For now only its construction and a sendEvent2 that drops
// the event; the store issue gives it its session, its events and their player fields.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace tozzle {

class KontagentService {
public:
    static KontagentService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    KontagentService();

    static void sendEvent2(const std::string& eventName, const nlohmann::json& values = nlohmann::json::object());
};

}  // namespace tozzle
