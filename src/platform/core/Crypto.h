#pragma once
// Digests, encodings and random bytes the game needs: MD5 for digest authentication,
// Base64 for request parameters, and unpredictable bytes for client nonces.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Crypto {
public:
    static std::string md5Hex(std::string_view data);                        // 32 lower-case hex digits
    static std::string base64Encode(std::string_view bytes);                 // standard alphabet, padded
    static std::optional<std::string> base64Decode(std::string_view text);   // nullopt when malformed
    static std::string randomBytes(std::size_t count);                       // from the OS generator; throws if it fails
    static std::string randomHex(std::size_t byteCount);                     // 2 * byteCount lower-case hex digits
    static std::string toHex(std::string_view bytes);
};

}  // namespace platform
