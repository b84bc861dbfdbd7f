/*
 * Turns a number into a row of digit pictures, taken from the scene's textures.
 */
#include "game/Common/Utils/DigitImages.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Preloader/SceneTexture.h"
#include "platform/display/Image.h"

namespace tozzle {

long long DigitImages::clamped(double value, long long cap) {
    // std::clamp would pass a NaN through, and casting that to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<long long>(std::clamp(std::floor(value), 0.0, double(cap)));
}

std::shared_ptr<platform::Sprite> DigitImages::make(const std::string& prefix, long long value) {
    auto digits = std::make_shared<platform::Sprite>();
    digits->setTouchable(false);
    double x = 0;
    // The value must not be negative: the minus sign would be looked up as a picture too.
    for (char digit : std::to_string(value)) {
        auto image = std::make_shared<platform::Image>(SceneTexture::get(prefix + digit));
        image->setX(x);
        x += image->width();
        digits->addChild(image);
    }
    digits->alignPivot();
    return digits;
}

}  // namespace tozzle
