/*
 * Wraps OpenSSL's digest, Base64 and random functions in calls on strings that may hold raw bytes.
 * Malformed Base64 text yields nullopt, while oversized input to the encoder and failures of the
 * digest or random source throw. Hex output goes through toHex.
 */
#include "platform/core/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

namespace platform {

namespace {
const unsigned char* bytesOf(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

std::string Crypto::toHex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Read as unsigned, since a negative char would index outside the digits. The high half comes
    // first: byte 10 gives "0a".
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0f]);
    }
    return out;
}

std::string Crypto::md5Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    return toHex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string Crypto::base64Encode(std::string_view bytes) {
    // Base64 grows by a third and OpenSSL counts in int, so this bound keeps the encoded length
    // within int as well.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4 * 3))
        throw std::length_error("Base64 input too large");
    // Rounds up to whole groups: 4 bytes make 2 groups, so 8 characters. The NUL that
    // EVP_EncodeBlock adds lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytesOf(bytes),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::string> Crypto::base64Decode(std::string_view text) {
    // OpenSSL's block decoder is lenient about whitespace and padding, so the shape is
    // checked here first: whole quads, alphabet only, at most two '=' and only at the end.
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    std::size_t padding = 0;
    // Only the last two characters can count as padding; an '=' anywhere earlier fails the
    // alphabet check below.
    if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!isBase64Char(text[i])) return std::nullopt;
    if (text.empty()) return std::string();

    std::string out(text.size() / 4 * 3, '\0');
    int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytesOf(text),
                                  static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // The decoder counts padding as zero bytes: "QQ==" reports 3, and taking off 2 leaves the
    // single byte "A".
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

std::string Crypto::randomBytes(std::size_t count) {
    std::string out(count, '\0');
    if (count == 0) return out;
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::length_error("too many random bytes");
    // A failure throws, so the zero-filled buffer is never returned as if it were random.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("secure random source failed");
    return out;
}

// The text is twice byteCount characters long.
std::string Crypto::randomHex(std::size_t byteCount) { return toHex(randomBytes(byteCount)); }

}  // namespace platform
