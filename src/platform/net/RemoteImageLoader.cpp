/*
 * Fetches a picture over HTTP and turns PNG or JPEG bytes into RGBA pixels. A finished reply goes
 * from the request's callback into decode(), which looks at the raw bytes first: the signature,
 * then the size the header announces. Only bytes that pass both reach SDL_image, so a small file
 * announcing huge dimensions is refused before it is decoded. The byte-reading helpers do not test
 * the length themselves; their callers do so first.
 */
#include "platform/net/RemoteImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "platform/core/PlatformLog.h"

namespace platform {

namespace {

enum class Format { None, Png, Jpeg };

Format sniff(std::string_view bytes) {
    static constexpr std::string_view png("\x89PNG\r\n\x1a\n", 8);
    static constexpr std::string_view jpeg("\xff\xd8\xff", 3);
    if (bytes.starts_with(png)) return Format::Png;
    if (bytes.starts_with(jpeg)) return Format::Jpeg;
    return Format::None;
}

std::optional<Bitmap> fail(RemoteImageLoader::Failure* why, RemoteImageLoader::Failure::Kind kind, std::string message) {
    if (why) *why = {kind, std::move(message), {}};
    return std::nullopt;
}

// The casts keep bytes from 0x80 up from turning negative where char is signed; 0x01 0x90 gives
// 400.
int bigEndian16(std::string_view b, std::size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

// The wider result holds values above INT_MAX, which announcedSize() has to recognise.
long long bigEndian32(std::string_view b, std::size_t at) {
    return (static_cast<long long>(bigEndian16(b, at)) << 16) | bigEndian16(b, at + 2);
}

// The frame header of a JPEG: the first start-of-frame segment (any SOFn but the DHT, JPG
// and DAC markers that share the range) holds height and width.
std::optional<std::pair<int, int>> jpegSize(std::string_view b) {
    // Starts behind the two-byte start-of-image marker. Each segment is then stepped over by its
    // length: FF E0 at 2 with length 16 moves i to 2 + 2 + 16 = 20.
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[i]) != 0xFF) return std::nullopt;
        const int marker = static_cast<unsigned char>(b[i + 1]);
        // Extra FF bytes may pad a marker, so one byte is skipped and the next is tried as the
        // marker's start.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone, with no length field to read.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
            i += 2;
            continue;
        }
        const int length = bigEndian16(b, i + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Behind marker and length come one precision byte, the height at i + 5 and the width
            // at i + 7, so nine bytes must be there. The pair is returned width first.
            if (i + 9 > b.size()) return std::nullopt;
            return std::make_pair(bigEndian16(b, i + 7), bigEndian16(b, i + 5));
        }
        // The length counts its own two bytes but not the marker, so a smaller value is malformed.
        if (length < 2) return std::nullopt;
        i += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::pair<int, int>> RemoteImageLoader::announcedSize(std::string_view bytes) {
    switch (sniff(bytes)) {
        case Format::Png: {
            // The IHDR chunk comes first: width and height right after its type.
            if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
            const long long w = bigEndian32(bytes, 16), h = bigEndian32(bytes, 20);
            // Clamped rather than narrowed, which could give a small or negative number; decode()
            // then refuses it as TooLarge.
            if (w > INT_MAX || h > INT_MAX) return std::make_pair(INT_MAX, INT_MAX);
            return std::make_pair(static_cast<int>(w), static_cast<int>(h));
        }
        case Format::Jpeg: return jpegSize(bytes);
        case Format::None: break;
    }
    return std::nullopt;
}

std::optional<Bitmap> RemoteImageLoader::decode(std::string_view bytes, Failure* why) {
    using Kind = Failure::Kind;
    const Format format = sniff(bytes);
    if (format == Format::None) return fail(why, Kind::NotAnImage, "neither PNG nor JPEG");
    // SDL takes the length as an int, so this must come before the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail(why, Kind::Undecodable, "image too large");
    const auto size = announcedSize(bytes);
    if (!size) return fail(why, Kind::Undecodable, "no image header");
    if (size->first > MAX_SIDE || size->second > MAX_SIDE)
        return fail(why, Kind::TooLarge,
                    "image of " + std::to_string(size->first) + " by " + std::to_string(size->second) + " pixels");

    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return fail(why, Kind::Undecodable, SDL_GetError());
    SDL_Surface* decoded = format == Format::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    // The loaders leave the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(source);
    if (!decoded) return fail(why, Kind::Undecodable, IMG_GetError());

    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return fail(why, Kind::Undecodable, SDL_GetError());

    Bitmap bitmap;
    bitmap.width = rgba->w;
    bitmap.height = rgba->h;
    bitmap.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    // Copied row by row because the surface's pitch may be larger than width * 4, while the
    // bitmap's rows are packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(bitmap.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (bitmap.empty()) return fail(why, Kind::Undecodable, "image has no pixels");
    return bitmap;
}

HttpLoader::RequestId RemoteImageLoader::load(std::string url, std::chrono::milliseconds timeout, LoadedCallback onLoaded,
                                              FailedCallback onFailed) {
    HttpRequest request(HttpRequest::Method::Get, std::move(url), timeout);
    request.failOnErrorStatus = true;
    request.followRedirects = true;  // picture services answer with the address of the file
    request.maxBodyBytes = MAX_BYTES;
    HttpCallbacks callbacks;
    // Captures the two callbacks but not this, and decode() is static, so the reply can arrive
    // after the RemoteImageLoader is gone.
    callbacks.onResponse = [onLoaded, onFailed](const HttpResponse& response) {
        Failure why;
        std::optional<Bitmap> bitmap = decode(response.body, &why);
        if (bitmap) {
            if (onLoaded) onLoaded(std::move(*bitmap));
            return;
        }
        PlatformLog::warning("Remote image refused: " + why.message);
        if (onFailed) onFailed(why);
    };
    callbacks.onFailure = [onFailed](const HttpError& error) {
        if (onFailed) onFailed({Failure::Kind::Http, error.message, error});
    };
    return loader_.send(std::move(request), std::move(callbacks));
}

}  // namespace platform
