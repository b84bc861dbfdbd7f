/*
 * Shows a score as a small row of digit pictures that floats up from a cell. The constructor
 * chooses the colour from the cell's item and lays out the digits in one batch. The factory then
 * adds the sprite to the effects layer and starts a tween on the batch, whose completion removes
 * the sprite. Digit textures are shared by all effects through a static cache keyed by colour.
 */
#include "game/GamePlay/Actions/ItemPoints.h"

#include <map>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Transitions.h"

namespace tozzle {

const char* ItemPoints::colourOf(int itemType) {
    switch (itemType) {
        case 1: return green;
        case 2: return violet;
        case 3: return yellow;
        case 4: return red;
        case 5: return blue;
        case 6: return orange;
        default: return blue;
    }
}

// Points pop up over every removed item: each colour's digits are looked up once, and again
// only when the loaded textures change.
const std::array<platform::TexturePtr, 10>& ItemPoints::digitTextures(const std::string& colour) {
    struct Digits {
        std::uint64_t revision = 0;
        std::array<platform::TexturePtr, 10> textures;
    };
    static std::map<std::string, Digits> cache;
    auto& am = ResourceManager::am();
    Digits& d = cache[colour];
    // All ten digits are reloaded together when the revision differs. The returned reference stays
    // valid as colours are added, since map entries do not move.
    if (d.revision != am.texturesRevision()) {
        for (int i = 0; i < 10; ++i)
            d.textures[i] = am.getTexture("gm/points_numbers/" + colour + "/" + std::to_string(i));
        d.revision = am.texturesRevision();
    }
    return d.textures;
}

std::shared_ptr<ItemPoints> ItemPoints::create(GridElement* cell, int points) {
    if (!cell) return nullptr;
    auto effect = std::make_shared<ItemPoints>(cell, points);
    Grid::getInstance()->sfxLayer->addChild(effect);
    // Called only once a shared_ptr owns the effect, because hide takes a weak pointer to it.
    effect->hide();
    return effect;
}

ItemPoints::ItemPoints(GridElement* cell, int points) : _tergetCeil(cell) {
    setTouchable(false);
    // The item is read now, so it must still be in the cell for its colour to be used; type 0
    // falls through to blue.
    colour = colourOf(cell->Item() ? cell->Item()->itemType : 0);
    _pointsContayner = std::make_shared<platform::QuadBatch>();
    const std::string digits = std::to_string(points);
    const double overlap = AppConfig::resourceSize().scaleFactorMultiplier(DIGIT_OVERLAP);
    const auto& textures = digitTextures(colour);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Points must be zero or more, as every character is turned into an index: '7' - '0' gives
        // 7.
        const auto& texture = textures[static_cast<std::size_t>(digits[i] - '0')];
        if (!texture) continue;
        platform::Image digit(texture);
        // With digits 30 wide and an overlap of 8, they start at 0, 22 and 44. A missing digit
        // leaves its gap, since i still advances.
        digit.setX(static_cast<double>(i) * (digit.width() - overlap));
        _pointsContayner->addImage(digit);
    }
    _pointsContayner->alignPivot();
    addChild(_pointsContayner);
    const double half = Grid::getInstance()->gridCeilSize / 2;
    setPosition(cell->_xTexture + half, cell->_yTexture + half);
}

void ItemPoints::hide() {
    auto grid = Grid::getInstance();
    // Only the inner batch moves and fades; the sprite itself stays on the cell's centre.
    auto tween = grid->gameplayJuggler->tween(_pointsContayner, RISE_TIME, &platform::Transitions::easeInOut);
    tween->animate(platform::Tween::Property::Y, _pointsContayner->y() - RISE).fadeTo(0);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    tween->setOnComplete([weak] {
        if (auto self = std::static_pointer_cast<ItemPoints>(weak.lock())) self->removeFromStage();
    });
}

void ItemPoints::removeFromStage() {
    if (isDisposed()) return;
    auto keep = shared_from_this();
    removeFromParent(true);
}

}  // namespace tozzle
