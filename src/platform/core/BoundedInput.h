#pragma once
// Limits on outside input (server replies, downloads, stored records, settings), checked
// before the input is used: how deep a document may nest, how large a body or a picture may
// be, and how much of it a line of the log may quote.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace pugi {
class xml_document;
}

namespace platform {

class BoundedInput {
public:
    static constexpr int kMaxDepth = 64;                              // levels of JSON arrays and objects, XML elements
    static constexpr std::size_t kMaxBodyBytes = 32u << 20;           // one reply or download
    static constexpr std::size_t kMaxImagePixels = 4096u * 4096u;      // one decoded picture
    static constexpr std::size_t kMaxQuoted = 1024;                    // bytes of input in a log line

    // JSON text, or a discarded value (is_discarded()) when it is not JSON or nests deeper
    // than kMaxDepth; never throws.
    static nlohmann::json parseJson(std::string_view text);
    // The XML text in `doc`, false when it is not XML or nests deeper than kMaxDepth.
    static bool parseXml(pugi::xml_document& doc, std::string_view text, unsigned options);
    // The width and height that a PNG or JPEG header declares, read before anything is
    // decoded; none for other bytes or a header cut short.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> declaredSize(std::string_view bytes);
    // The width times the height of declaredSize.
    static std::optional<std::uint64_t> declaredPixels(std::string_view bytes);
    // At most kMaxQuoted bytes of `text`, cut at a character boundary and marked when cut.
    static std::string quote(std::string_view text);
};

}  // namespace platform
