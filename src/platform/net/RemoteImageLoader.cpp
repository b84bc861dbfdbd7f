#include "platform/net/RemoteImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "platform/core/BoundedInput.h"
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

}  // namespace

std::optional<Bitmap> RemoteImageLoader::decode(std::string_view bytes, Failure* why) {
    using Kind = Failure::Kind;
    const Format format = sniff(bytes);
    if (format == Format::None) return fail(why, Kind::NotAnImage, "neither PNG nor JPEG");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail(why, Kind::Undecodable, "image too large");
    const auto size = BoundedInput::declaredSize(bytes);
    if (!size) return fail(why, Kind::Undecodable, "no image header");
    if (size->first > std::uint32_t{MAX_SIDE} || size->second > std::uint32_t{MAX_SIDE})
        return fail(why, Kind::TooLarge,
                    "image of " + std::to_string(size->first) + " by " + std::to_string(size->second) + " pixels");

    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return fail(why, Kind::Undecodable, SDL_GetError());
    SDL_Surface* decoded = format == Format::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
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
