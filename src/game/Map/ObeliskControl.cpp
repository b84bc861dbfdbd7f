/*
 * Draws a level's button as a picture chosen by its keys, with the level number over it, cached
 * again after each update. The number appears only with the first update. The avatar group is made
 * and placed here but is not a child of the button.
 */
#include "game/Map/ObeliskControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Map/AvGroupControl.h"
#include "game/Map/MapArt.h"
#include "game/profiles/LevelProgress.h"
#include "platform/display/QuadBatch.h"

namespace tozzle {

ObeliskControl::ObeliskControl(const pugi::xml_node& ob)
    : _levelId(ob.attribute("lv").as_int()), _avControl(std::make_shared<AvGroupControl>()) {
    setPosition(ob.attribute("x").as_int(), ob.attribute("y").as_int());
    // In page coordinates, not the button's, because the map page puts the group on its avatar
    // layer.
    _avControl->setPosition(ob.attribute("px").as_int(), ob.attribute("py").as_int());
    _avControl->setExpand(ob.attribute("pexp").as_string());
    _picture = MapArt::image(pictureName());
    if (_picture) {
        _picture->setPivotX(_picture->width() / 2);
        _picture->setPivotY(_picture->height() / 2);
        addChild(_picture);
    }
}

std::string ObeliskControl::pictureName() const { return PICTURE + std::to_string(_keys + 1); }

void ObeliskControl::update(const LevelProgress& record) {
    unflatten();
    // Cut to a whole number from 0 to 3: 2.9 gives 2 and 5 gives 3. pictureName adds 1, so the
    // pictures run from 1 to 4.
    _keys = static_cast<int>(std::clamp(std::trunc(record.keys), 0.0, 3.0));
    if (_picture) {
        if (auto texture = ResourceManager::am().getTexture(pictureName())) {
            _picture->setTexture(texture);
            _picture->readjustSize();
            // Another texture may have another size, so the centre is worked out again.
            _picture->setPivotX(_picture->width() / 2);
            _picture->setPivotY(_picture->height() / 2);
        }
    }
    if (!_number) {
        _number = buildNumber();
        addChild(_number);
    }
    flatten();
}

std::shared_ptr<platform::QuadBatch> ObeliskControl::buildNumber() const {
    auto batch = std::make_shared<platform::QuadBatch>();
    const std::string digits = std::to_string(_levelId);
    // More than three digits give an empty batch, which update keeps as the number.
    if (digits.size() > 3) return batch;
    const double step = MapArt::scaled(DIGIT_STEP);
    double x = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        auto digit = MapArt::image(DIGIT + std::string(1, digits[i]));
        if (!digit) continue;
        double y = 0;
        // In a three-digit number the middle digit stands above the outer two.
        if (digits.size() == 3) y = i == 1 ? -step : step;
        digit->setPosition(x, y);
        batch->addImage(*digit);
        x += digit->width();
    }
    // Centred on its point, left of and above the button's centre.
    const auto bounds = batch->getBounds(batch.get());
    batch->setPivotX(bounds.x + bounds.width / 2);
    batch->setPivotY(bounds.y + bounds.height / 2);
    batch->setPosition(-MapArt::scaled(NUMBER_LEFT), -MapArt::scaled(NUMBER_UP));
    return batch;
}

void ObeliskControl::dispose() {
    // The group is no child of the button, so the sprite's own disposal does not cover it.
    _avControl->dispose();
    platform::Sprite::dispose();
}

}  // namespace tozzle
