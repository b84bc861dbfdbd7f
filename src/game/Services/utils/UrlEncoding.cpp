/*
 * Encodes text byte by byte, and cuts path and query out of an address by looking for its
 * separators, without validating it.
 */
#include "game/Services/utils/UrlEncoding.h"

#include <cctype>

namespace tozzle {

std::string UrlEncoding::component(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so the byte 0xE9 picks digits 14 and 9 and becomes %E9.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0x0F];
        }
    }
    return out;
}

std::string UrlEncoding::requestTarget(std::string_view url) {
    url = url.substr(0, url.find('#'));
    std::size_t start = 0;
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
        const auto authority = scheme + 3;
        start = url.find_first_of("/?", authority);
        if (start == std::string_view::npos) return "/";
    }
    std::string target(url.substr(start));
    if (target.empty() || target.front() == '?') target.insert(target.begin(), '/');
    return target;
}

}  // namespace tozzle
