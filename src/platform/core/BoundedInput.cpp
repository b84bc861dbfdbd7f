#include "platform/core/BoundedInput.h"

#include <pugixml.hpp>

namespace platform {

nlohmann::json BoundedInput::parseJson(std::string_view text) {
    bool tooDeep = false;
    // The parser itself keeps no recursion, but everything that walks the value afterwards
    // (dumping it into a log line, copying it) recurses once per level.
    auto watch = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth >= kMaxDepth) tooDeep = true;  // depth 0 is the first level
        return !tooDeep;
    };
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), watch, /*allow_exceptions=*/false);
    if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
    return value;
}

bool BoundedInput::parseXml(pugi::xml_document& doc, std::string_view text, unsigned options) {
    if (!doc.load_buffer(text.data(), text.size(), options)) return false;
    // Depth first without recursion: down to the first child, else along to the next
    // sibling of the nearest level that has one.
    int depth = 0;
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (node.first_child()) {
            node = node.first_child();
            if (++depth >= kMaxDepth) {
                doc.reset();
                return false;
            }
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node) node = node.next_sibling();
    }
    return true;
}

std::string BoundedInput::quote(std::string_view text) {
    if (text.size() <= kMaxQuoted) return std::string(text);
    std::size_t end = kMaxQuoted;
    // Back to the first byte of a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace platform
