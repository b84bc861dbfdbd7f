/*
 * Checks digest authentication and URL escaping by comparing strings, with no server involved. A
 * challenge is split by parseChallenge, and qualityOfProtection picks one word from the result.
 * That word, the nonce count text and the request's own data are the kind of input from which
 * generateResponse makes the final hash. The stages are tested apart, so a failure points at one
 * of them, and table rows print their name or input.
 */
#include <gtest/gtest.h>

#include "game/Services/utils/HTTPDigestAuth.h"
#include "game/Services/utils/UrlEncoding.h"

using namespace tozzle;

namespace {

// The body is left unset here, because qop "auth" does not hash it.
TEST(HTTPDigestAuthResponse, Rfc2617Example) {
    HTTPDigestAuth::DigestInput in;
    in.user = "Mufasa";
    in.realm = "testrealm@host.com";
    in.password = "Circle Of Life";
    in.nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093";
    in.nc = "00000001";
    in.cnonce = "0a4f113b";
    in.qop = "auth";
    in.method = "GET";
    in.uri = "/dir/index.html";
    EXPECT_EQ(HTTPDigestAuth::generateResponse(in), "6629fae49393a05397450978507c4ef1");
}

// Known answers computed apart from this code; the digest password is the user name
// followed by the shared password, as the game server expects.
TEST(HTTPDigestAuthResponse, GameServerForms) {
    // The values of in are given by position: user, realm, password, nonce, nc, cnonce, qop,
    // method, uri, body. Moving a member of DigestInput would put strings in the wrong fields and
    // still compile, showing up only as a wrong hash.
    struct Case {
        const char* name;
        HTTPDigestAuth::DigestInput in;
        const char* response;
    };
    const std::string pass = "Tz-loopback-pass-123";
    const std::string nonce = "dGVzdC1ub25jZS0x==";
    const std::string guest = "-1700000000000123";
    // The "default" row fills in nc and cnonce although the short form leaves both out of the
    // hash. In the register row the user name is empty, so the password is the shared part alone.
    const Case cases[] = {
        {"auth-int covers the body", {guest, "tozzle-test", guest + pass, nonce, "0000000a", "0a4f113b", "auth-int", "POST",
                                      "/v0.3/user/-1700000000000123/batch?format=json", "data=%7B%22a%22%3A1%7D"},
         "2510e03de7085e243dde20f06953f5be"},
        {"no qop: the short form", {"guest", "tozzle-test", "guest" + pass, nonce, "00000001", "0a4f113b", "default", "GET",
                                    "/v0.3/config?format=json", ""},
         "bd36fa9b49e18c30223138e262f84279"},
        {"register: empty user name", {"", "tozzle-test", pass, nonce, "00000001", "0a4f113b", "auth", "POST",
                                       "/v0.3/user/register?format=json", ""},
         "cfc5cb3708695f4d14085ccfb9da0c34"},
    };
    for (const auto& c : cases) EXPECT_EQ(HTTPDigestAuth::generateResponse(c.in), c.response) << c.name;
}

TEST(HTTPDigestAuthChallenge, ParsesTheParametersOfTheChallenge) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> params;
    };
    // Parameter names come out in lower case, and a value keeps its own "=" signs. An unquoted
    // value ends at the comma, so qop=auth,auth-int yields "auth" and the rest, having no "=", is
    // dropped like the bare word stale. Inside quotes commas stay and \" becomes a plain quote.
    const Case cases[] = {
        {"Digest realm=\"tozzle\", nonce=\"abc==\", opaque=\"op\", qop=\"auth\"",
         {{"realm", "tozzle"}, {"nonce", "abc=="}, {"opaque", "op"}, {"qop", "auth"}}},
        {"  Digest Realm=tozzle,  NONCE=abc==, qop=auth,auth-int ",
         {{"realm", "tozzle"}, {"nonce", "abc=="}, {"qop", "auth"}}},
        {"Digest realm=\"games, test\", nonce=\"n, o\", qop=\"auth,auth-int\"",
         {{"realm", "games, test"}, {"nonce", "n, o"}, {"qop", "auth,auth-int"}}},
        {"Digest realm=\"a\\\"b\", stale, nonce=\"n\"", {{"realm", "a\"b"}, {"nonce", "n"}}},
        {"Digest", {}},
    };
    for (const auto& c : cases) {
        const auto parsed = HTTPDigestAuth::parseChallenge(c.text);
        EXPECT_EQ(parsed.scheme, "Digest") << c.text;
        EXPECT_EQ(parsed.params, c.params) << c.text;
    }
}

TEST(HTTPDigestAuthChallenge, QualityOfProtection) {
    struct Case {
        const char* challenge;
        const char* qop;
    };
    // auth-int wins wherever it is offered, whatever the order or the spacing of the list; a
    // challenge without qop gives "default".
    const Case cases[] = {
        {"Digest realm=\"r\", nonce=\"n\"", "default"},
        {"Digest realm=\"r\", nonce=\"n\", qop=\"auth\"", "auth"},
        {"Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\"", "auth-int"},
        {"Digest realm=\"r\", nonce=\"n\", qop=\"auth,auth-int\"", "auth-int"},
        {"Digest realm=\"r\", nonce=\"n\", qop=\"auth-int,auth\"", "auth-int"},
        {"Digest realm=\"r\", nonce=\"n\", qop=\"auth, auth-int\"", "auth-int"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTTPDigestAuth::qualityOfProtection(HTTPDigestAuth::parseChallenge(c.challenge)), c.qop) << c.challenge;
}

TEST(HTTPDigestAuthNonceCount, EightLowerCaseHexDigitsAndRollover) {
    EXPECT_EQ(HTTPDigestAuth::nonceCountText(1), "00000001");
    EXPECT_EQ(HTTPDigestAuth::nonceCountText(10), "0000000a");
    // 15 is followed by 16, which is 10 in hex, padded to eight digits.
    EXPECT_EQ(HTTPDigestAuth::nonceCountText(HTTPDigestAuth::nextNonceCount(15)), "00000010");
    EXPECT_EQ(HTTPDigestAuth::nonceCountText(0xFFFFFFFFu), "ffffffff");
    // A count that starts at 0 gives 1 for the first request.
    EXPECT_EQ(HTTPDigestAuth::nextNonceCount(0), 1u);
    EXPECT_EQ(HTTPDigestAuth::nextNonceCount(0xFFFFFFFFu), 1u);  // never 0, never nine digits
}

TEST(UrlEncodingTest, ComponentsAndRequestTargets) {
    EXPECT_EQ(UrlEncoding::component("-1700000000000123"), "-1700000000000123");
    // Letters, digits and - . _ ~ pass unchanged. A space becomes %20 and not "+", so a real plus
    // has to be escaped as well.
    EXPECT_EQ(UrlEncoding::component("a b/c?d&e#f%g+h=i~j._"), "a%20b%2Fc%3Fd%26e%23f%25g%2Bh%3Di~j._");
    // One accented letter is two bytes in UTF-8, and each byte is escaped separately with
    // upper-case hex digits.
    EXPECT_EQ(UrlEncoding::component("\xC3\xA9"), "%C3%A9");

    // A request target is the path with its query, without scheme, host, port or fragment. A
    // missing path becomes "/", even when a query follows directly.
    const std::pair<const char*, const char*> targets[] = {
        {"http://host/v0.3/user/1/?format=json", "/v0.3/user/1/?format=json"},
        {"https://host:8443/v0.3/config?format=json", "/v0.3/config?format=json"},
        {"http://127.0.0.1:4000", "/"},
        {"http://host?x=1", "/?x=1"},
        {"http://host/a#frag", "/a"},
    };
    for (const auto& [url, target] : targets) EXPECT_EQ(UrlEncoding::requestTarget(url), target) << url;
}

}  // namespace
