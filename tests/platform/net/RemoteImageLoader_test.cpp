/*
 * Checks RemoteImageLoader in two layers. The decode tests hand it bytes encoded in memory, so the
 * expected pixels are known and no network takes part. The fetch tests put such bytes behind
 * routes of a loopback server and pump the HttpLoader until a callback has run. A route has to be
 * registered before its path is fetched. The Failure kind then tells whether the transfer, the
 * format, the announced size or the decoding stopped the picture.
 */
#include "platform/net/RemoteImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "Pump.h"
#include "support/LoopbackServer.h"

using namespace std::chrono_literals;
using platform::Bitmap;
using platform::HttpError;
using platform::HttpLoader;
using platform::RemoteImageLoader;
using testsupport::LoopbackServer;
using Kind = RemoteImageLoader::Failure::Kind;

namespace {

// 3 x 2 pixels, one of them half transparent, in RGBA order.
const std::array<std::uint8_t, 24> kPixels = {255, 0, 0, 255,   0, 255, 0, 255,  0, 0, 255, 255,
                                              10, 20, 30, 128,  255, 255, 255, 0, 0, 0, 0, 255};

// Encodes a picture the way a server would send it, with SDL_image's own writers.
enum class Encoding { Png, Jpeg, Bmp };
std::string encode(Encoding encoding, int w, int h, const std::uint8_t* rgba) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // Copied row by row because a surface's pitch may be larger than the w * 4 bytes of a tightly
    // packed row.
    for (int y = 0; y < h; ++y) std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, rgba + y * w * 4, w * 4);
    std::vector<char> buffer(1 << 16);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 after the stream makes each writer leave it open: its position is the encoded length
    // and has to be read before the close below.
    const int result = encoding == Encoding::Png    ? IMG_SavePNG_RW(surface, out, 0)
                       : encoding == Encoding::Jpeg ? IMG_SaveJPG_RW(surface, out, 0, 95)
                                                    : SDL_SaveBMP_RW(surface, out, 0);
    const auto size = static_cast<std::size_t>(SDL_RWtell(out));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    EXPECT_EQ(result, 0) << SDL_GetError();
    return std::string(buffer.data(), size);
}

std::string smallPng() { return encode(Encoding::Png, 3, 2, kPixels.data()); }

// A flat colour gives JPEG no edges to blur, so a decoded pixel stays within a few steps of the
// colour written.
std::string solidJpeg() {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16 * 16; ++i) pixels.insert(pixels.end(), {200, 100, 50, 255});
    return encode(Encoding::Jpeg, 16, 16, pixels.data());
}

TEST(RemoteImageDecode, PngKeepsEveryPixelAndItsAlpha) {
    const std::optional<Bitmap> bitmap = RemoteImageLoader::decode(smallPng());

    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->width, 3);
    EXPECT_EQ(bitmap->height, 2);
    // Exact equality also rules out premultiplied colour: 10, 20, 30 at alpha 128 would come back
    // as about 5, 10, 15.
    EXPECT_EQ(bitmap->rgba, std::vector<std::uint8_t>(kPixels.begin(), kPixels.end()));
}

TEST(RemoteImageDecode, JpegDecodesToOpaqueRgba) {
    const std::optional<Bitmap> bitmap = RemoteImageLoader::decode(solidJpeg());

    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->width, 16);
    EXPECT_EQ(bitmap->height, 16);
    const std::uint8_t* p = bitmap->pixel(8, 8);
    EXPECT_NEAR(p[0], 200, 6);  // lossy, so near the colour written
    EXPECT_NEAR(p[1], 100, 6);
    EXPECT_NEAR(p[2], 50, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(RemoteImageDecode, AnythingButPngOrJpegIsRefused) {
    const std::string png = smallPng();
    struct Case {
        const char* name;
        std::string bytes;
        Kind kind;
    };
    // Bytes without a PNG or JPEG signature are NotAnImage; a PNG signature with unusable data
    // behind it is Undecodable. The cut at 20 keeps the 8 signature bytes and ends inside the
    // first chunk.
    const Case cases[] = {
        {"BMP, which SDL could read", encode(Encoding::Bmp, 3, 2, kPixels.data()), Kind::NotAnImage},
        {"HTML error page", "<html><body>Not found</body></html>", Kind::NotAnImage},
        {"GIF header", "GIF89a\x01\x00\x01\x00", Kind::NotAnImage},
        {"empty body", "", Kind::NotAnImage},
        {"PNG cut short", png.substr(0, 20), Kind::Undecodable},
        {"PNG signature then junk", png.substr(0, 8) + std::string(64, '\0'), Kind::Undecodable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteImageLoader::Failure why;
        EXPECT_FALSE(RemoteImageLoader::decode(c.bytes, &why).has_value());
        EXPECT_EQ(why.kind, c.kind);
        EXPECT_FALSE(why.message.empty());
    }
}

TEST(RemoteImageDecode, AHeaderAnnouncingTooManyPixelsIsRefusedBeforeDecoding) {
    const std::string png = smallPng(), jpeg = solidJpeg();
    EXPECT_EQ(RemoteImageLoader::announcedSize(png), std::make_pair(3, 2));
    EXPECT_EQ(RemoteImageLoader::announcedSize(jpeg), std::make_pair(16, 16));

    // The same files with a header that claims 5000 pixels across (and nothing behind it
    // that could back the claim).
    std::string widePng = png;
    // A PNG stores its width big-endian at offset 16, after the signature (8), chunk length (4)
    // and chunk type (4); 0x1388 is 5000. The explicit length 4 keeps the leading zero bytes in
    // the string. The chunk's checksum is left unchanged, so TooLarge has to be decided before a
    // decoder looks at it.
    widePng.replace(16, 4, std::string("\x00\x00\x13\x88", 4));
    std::string tallJpeg = jpeg;
    const auto frame = tallJpeg.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    // In a JPEG frame header the height follows the marker (2 bytes), segment length (2) and
    // sample precision (1), hence offset 5. The width behind it stays 16.
    tallJpeg.replace(frame + 5, 2, "\x13\x88");
    for (const std::string* bytes : {&widePng, &tallJpeg}) {
        RemoteImageLoader::Failure why;
        EXPECT_FALSE(RemoteImageLoader::decode(*bytes, &why).has_value());
        EXPECT_EQ(why.kind, Kind::TooLarge);
    }
    EXPECT_EQ(RemoteImageLoader::announcedSize(tallJpeg), std::make_pair(16, 5000));
}

class RemoteImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { server.start(); }

    struct Result {
        int loaded = 0;
        int failed = 0;
        Bitmap bitmap;
        RemoteImageLoader::Failure failure;
    };
    // Fetches one path and counts both outcomes. The callbacks write into the local result, and
    // the extra frames after the first outcome let a second, unwanted callback show up in the
    // counts.
    Result fetch(const std::string& path) {
        Result result;
        images.load(
            server.url(path), 5000ms, [&](Bitmap b) { ++result.loaded, result.bitmap = std::move(b); },
            [&](const RemoteImageLoader::Failure& f) { ++result.failed, result.failure = f; });
        EXPECT_TRUE(nettest::pumpUntil(http, [&] { return result.loaded + result.failed > 0; }));
        nettest::pumpFrames(http);
        return result;
    }

    // Declared in order of use: images refers to http, so it has to be built after it and is
    // destroyed before it.
    LoopbackServer server;
    HttpLoader http;
    RemoteImageLoader images{http};
};

TEST_F(RemoteImageLoaderTest, AReplyLongerThanTheBoundIsCutOff) {
    // The body begins with a valid PNG and exceeds the bound by exactly that PNG's length. The
    // failure is an Io error of the transfer, not an image kind, because the reply never reaches
    // decoding.
    server.on("GET", "/pic/big", LoopbackServer::respond(200, smallPng() + std::string(RemoteImageLoader::MAX_BYTES, 'x'), "image/png"));

    const Result result = fetch("/pic/big");

    EXPECT_EQ(result.loaded, 0);
    ASSERT_EQ(result.failed, 1);
    EXPECT_EQ(result.failure.kind, Kind::Http);
    EXPECT_EQ(result.failure.http.kind, HttpError::Kind::Io);
}

TEST_F(RemoteImageLoaderTest, FetchedPngArrivesAsBitmap) {
    server.on("GET", "/pic/1", LoopbackServer::respond(200, smallPng(), "image/png"));

    const Result result = fetch("/pic/1");

    ASSERT_EQ(result.loaded, 1);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(result.bitmap.rgba, std::vector<std::uint8_t>(kPixels.begin(), kPixels.end()));
}

TEST_F(RemoteImageLoaderTest, NonImageBodyIsRefusedWhateverItsType) {
    server.on("GET", "/pic/2", LoopbackServer::respond(200, "<html>captive portal</html>", "image/png"));

    const Result result = fetch("/pic/2");

    EXPECT_EQ(result.loaded, 0);
    ASSERT_EQ(result.failed, 1);
    EXPECT_EQ(result.failure.kind, Kind::NotAnImage);
}

TEST_F(RemoteImageLoaderTest, ErrorStatusIsAFailureEvenWithAPictureBody) {
    // The body would decode, so the status alone can cause the failure.
    server.on("GET", "/pic/3", LoopbackServer::respond(404, smallPng(), "image/png"));

    const Result result = fetch("/pic/3");

    EXPECT_EQ(result.loaded, 0);
    ASSERT_EQ(result.failed, 1);
    EXPECT_EQ(result.failure.kind, Kind::Http);
    EXPECT_EQ(result.failure.http.kind, HttpError::Kind::Status);
    EXPECT_EQ(result.failure.http.response.status, 404);
}

}  // namespace

namespace {

TEST_F(RemoteImageLoaderTest, PictureBehindARedirectArrives) {
    const std::string file = server.url("/cdn/1.png");
    // The handler keeps its own copy of the target address, as it runs later, when the request
    // comes in. The route is registered without the query that the fetch sends.
    server.on("GET", "/user/1/picture", [file](const testsupport::ReceivedRequest&, testsupport::Reply& reply) {
        reply.status = 302;
        reply.headers.add("Location", file);
    });
    server.on("GET", "/cdn/1.png", LoopbackServer::respond(200, smallPng(), "image/png"));

    const Result result = fetch("/user/1/picture?width=50&height=50");

    ASSERT_EQ(result.loaded, 1);
    EXPECT_EQ(result.bitmap.width, 3);
}

}  // namespace
