#pragma once
// Pictures from the network (avatars): fetches an address through the HttpLoader and decodes
// the reply into an RGBA Bitmap. Only PNG and JPEG are accepted, told apart by their first
// bytes, whatever the reply's Content-Type says; any other body is refused rather than handed
// to a decoder that guesses.
#include <chrono>
#include <cstddef>
#include <utility>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Bitmap.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpLoader.h"

namespace platform {

class RemoteImageLoader {
public:
    // Bounds checked before anything is decoded: the bytes of a reply (the fetch stops past
    // them) and the pixels its header announces on either side.
    static constexpr std::size_t MAX_BYTES = 4 * 1024 * 1024;
    static constexpr int MAX_SIDE = 4096;

    struct Failure {
        enum class Kind {
            Http,         // the fetch failed, the status was not 2xx or the reply too long; see http
            NotAnImage,   // neither PNG nor JPEG
            Undecodable,  // looked like one, but would not decode
            TooLarge,     // its header announces more than MAX_SIDE pixels on a side
        };
        Kind kind = Kind::Http;
        std::string message;
        HttpError http;  // for Kind::Http
    };
    using LoadedCallback = std::function<void(Bitmap)>;
    using FailedCallback = std::function<void(const Failure&)>;

    explicit RemoteImageLoader(HttpLoader& loader) : loader_(loader) {}

    // Exactly one of the callbacks runs, from a later HttpLoader::poll(), unless the request is
    // cancelled. The loader may be destroyed before the request ends; its HttpLoader may not.
    HttpLoader::RequestId load(std::string url, std::chrono::milliseconds timeout, LoadedCallback onLoaded,
                               FailedCallback onFailed);
    bool cancel(HttpLoader::RequestId id) { return loader_.cancel(id); }

    // PNG or JPEG bytes to RGBA; on failure gives nothing and, when asked, why.
    static std::optional<Bitmap> decode(std::string_view bytes, Failure* why = nullptr);
    // The width and height a PNG or JPEG header announces; nothing when it names none.
    static std::optional<std::pair<int, int>> announcedSize(std::string_view bytes);

private:
    HttpLoader& loader_;
};

}  // namespace platform
