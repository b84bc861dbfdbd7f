/*
 * Compares MD5 and Base64 results with tables of known input and output pairs, then checks that
 * malformed Base64 is refused and that random output has the right size and form. The tables drive
 * simple loops, and each failure message carries the text being tested.
 */
#include "platform/core/Crypto.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using platform::Crypto;

namespace {

// RFC 1321, appendix A.5.
struct Md5Case {
    std::string input;
    std::string digest;
};
const Md5Case kMd5Cases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(CryptoTest, Md5MatchesTheReferenceVectors) {
    for (const auto& c : kMd5Cases) EXPECT_EQ(Crypto::md5Hex(c.input), c.digest) << "input: " << c.input;
}

// RFC 4648, section 10, plus bytes that use both non-alphanumeric letters and a NUL.
struct Base64Case {
    std::string bytes;
    std::string text;
};
// The last entry gives its length because a plain literal would end at the NUL. Its first three
// bytes, fb ff 00, split into the six-bit values 62, 63, 60 and 0, which are written "+/8A".
const Base64Case kBase64Cases[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {std::string("\xfb\xff\x00\xfe", 4), "+/8A/g=="},
};

TEST(CryptoTest, Base64EncodesAndDecodesTheReferenceVectors) {
    for (const auto& c : kBase64Cases) {
        EXPECT_EQ(Crypto::base64Encode(c.bytes), c.text);
        auto decoded = Crypto::base64Decode(c.text);
        // Stops the test here, since the next line dereferences the result. Empty text must also
        // decode to a present, empty value.
        ASSERT_TRUE(decoded.has_value()) << c.text;
        EXPECT_EQ(*decoded, c.bytes) << c.text;
    }
}

TEST(CryptoTest, Base64RejectsMalformedText) {
    // Covers missing padding, too few letters for one byte, a character outside the alphabet,
    // padding before the end, a trailing newline and data after padding.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "=Zm9", "Zm=v", "Zm9v\n", "Zg==Zg=="})
        EXPECT_FALSE(Crypto::base64Decode(bad).has_value()) << bad;
}

TEST(CryptoTest, RandomHexHasTheAskedLengthAndDiffersBetweenCalls) {
    std::set<std::string> seen;
    for (int i = 0; i < 16; ++i) {
        std::string hex = Crypto::randomHex(16);
        ASSERT_EQ(hex.size(), 32u);
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
        seen.insert(hex);
    }
    // The set drops duplicates, so its size reaches 16 only if no value was repeated.
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_EQ(Crypto::randomBytes(7).size(), 7u);
}

}  // namespace
