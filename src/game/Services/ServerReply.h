#pragma once
// A parsed reply of the game server: JSON (every reply but the catalogue), whose
// `properties` member carries the payload, or an XML document (a reply text whose first
// character is "<"). A ServerReply reads as its JSON value, so a handler may take
// `const nlohmann::json&`; an XML reply then reads as null.
#include <memory>

#include <nlohmann/json.hpp>

namespace pugi {
class xml_document;
}

namespace tozzle {

class ServerReply {
public:
    explicit ServerReply(nlohmann::json json) : json_(std::move(json)) {}
    explicit ServerReply(std::shared_ptr<const pugi::xml_document> xml) : xml_(std::move(xml)) {}

    bool isXml() const { return xml_ != nullptr; }
    const nlohmann::json& json() const { return json_; }
    const pugi::xml_document* xml() const { return xml_.get(); }
    operator const nlohmann::json&() const { return json_; }

    // The payload, or nullptr when the reply is not a JSON object with `properties`; every
    // caller that reads one counts its absence as a failed sync.
    const nlohmann::json* properties() const {
        if (!json_.is_object()) return nullptr;
        auto it = json_.find("properties");
        return it == json_.end() ? nullptr : &*it;
    }

private:
    nlohmann::json json_;                          // null for an XML reply
    std::shared_ptr<const pugi::xml_document> xml_;
};

}  // namespace tozzle
