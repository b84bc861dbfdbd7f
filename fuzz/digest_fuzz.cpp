// A digest challenge of a 401 reply, and the response the game signs with it.
#include "FuzzEnvironment.h"
#include "game/Services/utils/HTTPDigestAuth.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    using tozzle::HTTPDigestAuth;
    // Realm, nonce and quality of protection come from the input; user, password, client nonce,
    // method and address are constants and the count starts from the constant 1, so the fuzzed
    // challenge is what varies the signed text.
    const auto challenge = HTTPDigestAuth::parseChallenge(tozzle::fuzz::text(data, size));
    HTTPDigestAuth::DigestInput in;
    in.user = "42";
    in.realm = challenge.get("realm");
    in.password = "42pass";
    in.nonce = challenge.get("nonce");
    in.nc = HTTPDigestAuth::nonceCountText(HTTPDigestAuth::nextNonceCount(1));
    in.cnonce = "0123456789abcdef";
    in.qop = HTTPDigestAuth::qualityOfProtection(challenge);
    in.method = "GET";
    in.uri = "/v0.3/config?format=json";
    (void)HTTPDigestAuth::generateResponse(in);
    (void)challenge.has("opaque");
    return 0;
}

const tozzle::fuzz::Register target("digest", run);

}  // namespace
