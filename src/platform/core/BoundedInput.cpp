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

namespace {

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t length) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < length; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> BoundedInput::declaredSize(std::string_view bytes) {
    // PNG: the signature, then the IHDR chunk with width and height.
    if (bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8))) {
        if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
        return std::make_pair(bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4));
    }
    // JPEG: segments after the start marker up to a start-of-frame (any SOFn but the DHT, JPG
    // and DAC markers that share the range), which holds height and width.
    if (bytes.starts_with("\xFF\xD8")) {
        std::size_t at = 2;
        while (at + 4 <= bytes.size()) {
            if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
            const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
            if (marker == 0xFF) {  // fill byte
                ++at;
                continue;
            }
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {  // markers without a length
                at += 2;
                continue;
            }
            const std::uint32_t length = bigEndian(bytes, at + 2, 2);
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (at + 9 > bytes.size()) return std::nullopt;
                return std::make_pair(bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2));
            }
            if (length < 2) return std::nullopt;
            at += 2 + length;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> BoundedInput::declaredPixels(std::string_view bytes) {
    const auto size = declaredSize(bytes);
    if (!size) return std::nullopt;
    return std::uint64_t{size->first} * size->second;
}

std::string BoundedInput::quote(std::string_view text) {
    if (text.size() <= kMaxQuoted) return std::string(text);
    std::size_t end = kMaxQuoted;
    // Back to the first byte of a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace platform
