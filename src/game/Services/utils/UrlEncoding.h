#pragma once
// Percent-encoding for the parts of a game-server address that come from outside (ids,
// parameter values) and for form bodies, and the request target of an address.
#include <string>
#include <string_view>

namespace tozzle {

class UrlEncoding {
public:
    // Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
    static std::string component(std::string_view text);
    // What follows scheme and authority: the path with its query, "/" when the path is
    // empty; without a fragment.
    static std::string requestTarget(std::string_view url);
};

}  // namespace tozzle
