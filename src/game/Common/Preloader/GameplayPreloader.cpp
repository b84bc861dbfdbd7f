/*
 * Reads the level into a grid model, builds the whole screen from it in the constructor, and
 * afterwards only moves the parts and the bar's fill. Children are added from back to front:
 * backdrop, clouds, bar, strip, description, goal tiles, title. In updateView the order matters
 * too, because the description is placed from the bar, and the tiles and title from the strip.
 */
#include "game/Common/Preloader/GameplayPreloader.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/Services/Locale.h"
#include "game/Ui/gameplay/gameNotification/notificationStartGoBlock.h"

namespace tozzle {

namespace {
int units(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }
}  // namespace

GameplayPreloader::GameplayPreloader(const pugi::xml_node& level) {
    // The goal tiles below read this model, so it is filled first.
    _gridData.init(level);

    addBackdrop("pop/pop_gr0");
    _leftCloud = image("pop/cloud_left");
    _leftCloud->setScale(scale_);
    addChild(_leftCloud);
    _rightCloud = image("pop/cloud_right");
    // With its pivot on the right edge, the cloud can be placed at x equal to the stage's width.
    _rightCloud->setPivotX(_rightCloud->width());
    _rightCloud->setScale(scale_);
    addChild(_rightCloud);

    addProgressBar();

    // The strip: tiles side by side, each overlapping its neighbour by a few pixels.
    _strip = std::make_shared<platform::Sprite>();
    auto tileTexture = SceneTexture::get("notification_bg_4");
    double longer = std::max(AppConfig::stageWidth(), AppConfig::stageHeight());
    // The strip is scaled as a whole, so the count uses the scaled tile width: a longer side of
    // 1000, tiles 64 wide and scale 0.5 give 31.25, rounded up to 32.
    int count = static_cast<int>(std::ceil(longer / tileTexture->width() / scale_));
    for (int i = 0; i < count; ++i) {
        auto tile = std::make_shared<platform::Image>(tileTexture);
        tile->setX(std::trunc((tile->width() - STRIP_OVERLAP) * i));
        _strip->addChild(tile);
    }
    _strip->alignPivot();
    _strip->setScale(scale_);
    addChild(_strip);

    _description = text("notificationStartGame/description", DESCRIPTION_FONT_SIZE);
    addChild(_description);

    const bool endless = _gridData.totalMoves() > GridData::ENDLESS_MOVES;
    const auto& s = _gridData.scores;
    // With scores 100, 200 and 300, an endless level shows 300 and any other level 100. A list too
    // short for its index shows "0".
    std::string points = s.size() > (endless ? 2u : 0u) ? s[endless ? 2 : 0] : "0";
    struct Goal {
        const char* icon;
        int count;
    };
    // This tile is added whatever the goals are, so the row is never empty and updateView can use
    // front() and back().
    _tiles.push_back(goalTile("icons/points_icon", points));
    for (Goal goal : {Goal{"icons/keys_icon", _gridData.goalBreakKeys()}, Goal{"icons/garass_icon", _gridData.goalBreakGrass()},
                      Goal{"icons/stone_icon", _gridData.goalBreakWall()},
                      Goal{"icons/watering_can_icon", _gridData.goalWateringTrees()}})
        if (goal.count != 0) _tiles.push_back(goalTile(goal.icon, std::to_string(goal.count)));
    for (auto& tile : _tiles) addChild(tile);

    _title = text("notificationStartGame/title", TITLE_FONT_SIZE);
    addChild(_title);
}

std::shared_ptr<platform::TextField> GameplayPreloader::text(const std::string& key, double fontSize) {
    double size = units(fontSize);
    // The shorter stage side is used so that the text fits in both orientations.
    double width = std::min(AppConfig::stageWidth(), AppConfig::stageHeight()) - units(TEXT_MARGIN);
    auto field = std::make_shared<platform::TextField>(width, size * 1.2, Locale::getText(key), CustomButton::FONT_NAME, size);
    field->setHAlign(platform::HAlign::Center);
    field->setVAlign(platform::VAlign::Center);
    field->setAutoScale(true);
    field->setPivotX(width / 2);
    // The pivot is the middle of the lower edge, so a position set later says where the text ends,
    // not where it starts.
    field->setPivotY(size * 1.2);
    return field;
}

platform::SpritePtr GameplayPreloader::goalTile(const std::string& icon, const std::string& label) {
    auto tile = std::make_shared<notificationStartGoBlock>(icon, label);
    // Stored in the order the tiles are made, so index i here belongs to tile i.
    _tileTexts.push_back(label);
    tile->alignPivot();
    tile->setScale(scale_);
    return tile;
}

std::vector<std::string> GameplayPreloader::goalTexts() const { return _tileTexts; }

void GameplayPreloader::setProgress(double progress) { showBarProgress(progress); }

void GameplayPreloader::updateView() {
    const double w = AppConfig::stageWidth();
    layoutBackdrop();
    _leftCloud->setPosition(0, 0);
    _rightCloud->setPosition(w, 0);
    layoutProgressBar();
    _strip->setPosition(std::trunc(w * 0.5), std::trunc(AppConfig::stageHeight() * 0.5));
    // The bar's y is its centre, so the text's lower edge lies one bar height above the bar's top.
    _description->setPosition(_bar->x(), _bar->y() - 1.5 * _bar->height());

    // Tiles in a row below the strip's middle, the row's centre on the strip's centre.
    const double firstWidth = _tiles.front()->width();
    // First the row is laid out to the right of the strip's centre, then it is moved back by half
    // its length. Three tiles 100 wide with a gap of 20 and the strip at 500 start at 550, 670 and
    // 790; the shift is (240 + 100) / 2 = 170, which gives 380, 500 and 620.
    for (std::size_t i = 0; i < _tiles.size(); ++i)
        _tiles[i]->setPosition((_tiles[i]->width() + units(TILE_GAP)) * double(i) + _strip->x() + firstWidth / 2,
                               _strip->y() + units(TILE_DROP));
    const double shift = (_tiles.back()->x() - _tiles.front()->x() + firstWidth) / 2;
    for (auto& tile : _tiles) tile->setX(tile->x() - shift);

    // The title's lower edge ends up one and a half title heights above the strip's top.
    _title->setPosition(_strip->x(), _strip->y() - _strip->height() / 2 - 1.5 * _title->height());
}

}  // namespace tozzle
