// A downloaded picture (an avatar): refused or decoded, never more pixels than allowed.
#include <cstdlib>

#include "FuzzEnvironment.h"
#include "platform/core/BoundedInput.h"
#include "platform/net/RemoteImageLoader.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    const auto bitmap = platform::RemoteImageLoader::decode(tozzle::fuzz::text(data, size));
    if (bitmap && static_cast<std::uint64_t>(bitmap->width) * bitmap->height > platform::BoundedInput::kMaxImagePixels)
        std::abort();
    return 0;
}

const tozzle::fuzz::Register target("image", run);

}  // namespace
