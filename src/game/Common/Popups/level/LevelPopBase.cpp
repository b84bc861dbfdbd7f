/*
 * Gives the level popups their common parts: the level's XML element and booster ids, a private
 * clock, texts, the content box, the band, the leaderboard and the stars. _levelId must be set
 * before addTitle and initLeaderBoard, which read it. The leaderboard is created once by
 * initLeaderBoard and then put on and off the display list by placeLeaderBoard and
 * takeOutLeaderBoard without being rebuilt. The placing methods take the view-mode event and work
 * out the orientation from it through isLandscape.
 */
#include "game/Common/Popups/level/LevelPopBase.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Popups/leaderboard/LeaderBoardPanel.h"
#include "game/Common/Popups/level/BoostersRow.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Resources/CustomAssetManager.h"
#include "game/Services/DataService.h"
#include "game/Services/Locale.h"
#include "game/profiles/LevelProgress.h"
#include "game/profiles/UserProfile.h"
#include "platform/display/Engine.h"
#include "platform/display/Stage.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

double LevelPopBase::du(double designUnits) { return AppConfig::resourceSize().scaleFactor() * designUnits; }

bool LevelPopBase::isLandscape(platform::Event& event) {
    std::string mode = platform::viewModeOf(event);
    // The event may carry no mode; the stage's shape then decides, and a square stage counts as
    // landscape.
    if (mode.empty()) return AppConfig::stageWidth() >= AppConfig::stageHeight();
    return mode == platform::ViewMode::LANDSCAPE;
}

// Returns a document of its own holding a copy of the level's node, so the caller does not depend
// on the loaded file staying alive. The result is never null: without a file or a matching id the
// document is just empty.
std::unique_ptr<pugi::xml_document> LevelPopBase::levelElement(int levelId) {
    auto copy = std::make_unique<pugi::xml_document>();
    auto profile = DataService::refProfile();
    const std::string tag = profile ? profile->audienceTag() : "def";
    const auto file = ResourceManager::am().getXml("level_" + tag + "_XML");
    if (!file) return copy;
    const std::string id = std::to_string(levelId);
    for (const auto& level : file->select_nodes("//level")) {
        // Compared as text, so level 7 matches "7" but not "07"; the first match wins.
        if (id == level.node().attribute("id").value()) {
            copy->append_copy(level.node());
            break;
        }
    }
    return copy;
}

std::vector<std::string> LevelPopBase::boosterIds(const pugi::xml_document& level) {
    // pugixml answers a missing node or attribute with an empty string, so a level without
    // boosters, or an empty document, gives one empty id and needs no check here.
    return BoostersRow::splitIds(level.child("level").attribute("bst").value());
}

bool LevelPopBase::initLevelPopup(std::any data) {
    PopBaseClass::init(std::move(data));
    // A juggler of the popup's own, driven by the engine's, lets dispose drop everything scheduled
    // on it in one go. Without a running engine it exists but is not advanced.
    _clock = std::make_shared<platform::Juggler>();
    if (auto* engine = platform::Engine::current()) engine->juggler().add(_clock);
    return true;
}

void LevelPopBase::dispose() {
    if (isDisposed()) return;
    if (_clock) {
        // Purged before anything is torn down, so no pending call can reach a half-disposed popup.
        _clock->purge();
        if (auto* engine = platform::Engine::current()) engine->juggler().remove(_clock);
    }
    if (_leaderBoard) _leaderBoard->dispose();  // also when it is off the display list
    PopBaseClass::dispose();
}

platform::TextFieldPtr LevelPopBase::addText(const std::string& text, double fontSize, double width, double height) {
    // Width and height arrive in design units and are scaled here, so callers must not pass du()
    // values; the font size goes on unscaled.
    auto field = DialogText::plain(text, fontSize, du(width), du(height));
    content()->addChild(field);
    return field;
}

platform::TextFieldPtr LevelPopBase::addTitle(const std::string& key) {
    return addText(Locale::getText(key, {std::to_string(_levelId)}), TITLE_FONT_SIZE, CONTENT_WIDTH * TITLE_SHARE,
                   TITLE_HEIGHT);
}

void LevelPopBase::setContentBox(platform::Event& event, double height, double portraitMoveY) {
    _contentWidth = du(CONTENT_WIDTH);
    _contentHeight = du(height);
    const bool landscape = isLandscape(event);
    // Half the column's width to the left is the middle of the space beside the leaderboard: on a
    // stage 2000 wide with a column of 600 the free part is 1400, its middle is 700, and that is
    // 300 left of the stage's centre.
    _contentMoveX = landscape ? -du(LEADERBOARD_COLUMN) / 2 : 0;
    _contentMoveY = landscape ? 0 : du(portraitMoveY);
}

void LevelPopBase::placeBand(const platform::ImagePtr& band, platform::Event& event, double stageY) {
    const double stageW = AppConfig::stageWidth();
    band->setPivotX(0);
    // Pivots are in the image's unscaled coordinates, hence the texture's height; stageY thus
    // marks the band's middle whatever its height.
    band->setPivotY(band->texture()->height() / 2);
    // Follows the content's scale, so the content has to be scaled, and in portrait also
    // positioned, before the band is placed.
    band->setHeight(du(BAND_HEIGHT) * content()->scaleY());
    if (isLandscape(event)) {
        band->setWidth(stageW - du(LEADERBOARD_COLUMN));
        band->setPosition(0, stageY);
    } else {
        const double width = stageW + PopBaseClass::BACKDROP_OVERSIZE;
        band->setWidth(width);
        band->setPosition(content()->x() - width / 2, stageY);
    }
}

// Only creates the two objects; placeLeaderBoard puts them on the display list and must not run
// before this.
void LevelPopBase::initLeaderBoard() {
    _leaderBoardBg = std::make_shared<platform::Image>(SceneTexture::get("pop/leaderboard-bg"));
    _leaderBoardBg->setTouchable(false);
    _leaderBoard = std::make_shared<LeaderBoardPanel>(_levelId);
}

void LevelPopBase::takeOutLeaderBoard() {
    // Removed but not disposed, so that placeLeaderBoard can show the same leaderboard again.
    _leaderBoardBg->removeFromParent();
    _leaderBoard->removeFromParent();
}

void LevelPopBase::placeLeaderBoard(platform::Event& event) {
    const double stageW = AppConfig::stageWidth(), stageH = AppConfig::stageHeight();
    auto& bg = *_leaderBoardBg;
    auto& panel = *_leaderBoard;
    if (isLandscape(event)) {
        const double column = du(LEADERBOARD_COLUMN), cloud = rightCloud()->height();
        bg.setWidth(column);
        bg.setHeight(stageH + du(LEADERBOARD_COLUMN_OVERSIZE));
        bg.setPosition(stageW - column, (stageH - bg.height()) / 2);
        panel.setSize(du(LEADERBOARD_PANEL_WIDTH), stageH - cloud);
        // Centres the panel in the column: with a stage of 2000, a column of 600 and a panel of
        // 500, x is 2000 - 550 = 1450, leaving 50 on each side. It starts below the cloud's
        // height.
        panel.setPosition(stageW - (column + panel.viewWidth()) / 2, cloud);
    } else {
        bg.setWidth(stageW + PopBaseClass::BACKDROP_OVERSIZE);
        bg.setHeight(du(LEADERBOARD_STRIP));
        bg.setPosition((stageW - bg.width()) / 2, stageH - bg.height());
        panel.setSize(stageW, LEADERBOARD_PANEL_SHARE * bg.height());
        panel.setPosition(0, stageH - panel.viewHeight());
    }
    putAt(_leaderBoardBg, getChildIndex(content().get()));
    // The content's index is read again because inserting the background may have moved it; the
    // panel ends up above the background and below the content.
    putAt(_leaderBoard, getChildIndex(content().get()));
    // Comes last because the panel lays its rows out from the size set above.
    panel.updateView(event);
}

// Adds a shadow and an unlit star for each place, the shadow first so that it lies underneath.
// Entry i of _starShadows and of _stars belong to the same place. Each call appends a further set,
// so it is meant to run once per popup.
void LevelPopBase::initStart() {
    for (const auto& place : STAR_PLACES) {
        auto shadow = std::make_shared<platform::Image>(SceneTexture::get("pop/star_shadow"));
        auto star = std::make_shared<platform::Image>(SceneTexture::get("pop/star_off"));
        for (const auto& image : {shadow, star}) {
            // With the pivot in the middle, the place gives the star's centre and the scale does
            // not move it.
            image->setPivotX(image->texture()->width() / 2);
            image->setPivotY(image->texture()->height() / 2);
            image->setPosition(du(place.x), du(place.y));
            image->setScale(place.scale);
            image->setTouchable(false);
            content()->addChild(image);
        }
        _starShadows.push_back(shadow);
        _stars.push_back(star);
    }
}

// A level without progress data counts as having no lit stars.
int LevelPopBase::litStars() const { return _levelData ? int(_levelData->keys) : 0; }

}  // namespace tozzle
