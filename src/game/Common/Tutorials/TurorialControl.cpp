/*
 * Builds a tutorial step from its XML node and runs its hand demonstration as a chain of tweens.
 * The constructor unlocks the cells and records the path, update() places everything and starts
 * the loop once, and animate() moves the hand one cell per call, each finished tween calling the
 * next. Delayed calls and tween callbacks hold the step weakly and ask alive() before going on.
 * The cell pointers are not owned and are dropped in dispose().
 */
#include "game/Common/Tutorials/TurorialControl.h"

#include <sstream>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Tutorials/PannelControl.h"
#include "game/Common/analytics/KontagentEventConstants.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemSelector.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/Ui/gameplay/gameNotification/notification.h"
#include "game/Services/Locale.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/com/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/ViewMode.h"

namespace tozzle {

namespace {

// Empty text gives no parts, and a trailing separator adds none: "3:4:" gives "3" and "4".
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) out.push_back(part);
    return out;
}

// Accepts only text that is a number to its end: "3a" fails because one of its two characters is
// used. Numbers too large for int throw inside and also give false.
bool toInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stoi(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size();
}

// Ids are compared as text, so "03" in the file does not match 3. The empty node returned
// otherwise tests as false.
pugi::xml_node findStep(const pugi::xml_document& doc, int id) {
    const std::string key = std::to_string(id);
    for (auto node : doc.document_element().children("tutorial"))
        if (key == node.attribute("id").value()) return node;
    return {};
}

double scaled(double v) { return AppConfig::resourceSize().scaleFactorMultiplier(v); }

}  // namespace

bool TurorialControl::isAreaStep(int id) { return id == 3 || id == 10 || id == 13 || id == 16 || id == 20 || id == 27; }

bool TurorialControl::hasStep(int stepId) {
    auto doc = ResourceManager::am().getXml("tutorial_XML");
    return doc && findStep(*doc, stepId);
}

// The control is returned even when it shows nothing; it is then simply not on the layer.
std::shared_ptr<TurorialControl> TurorialControl::create(int stepId) {
    auto control = std::make_shared<TurorialControl>(stepId);
    if (control->shows())
        if (auto layer = notification::layer()) layer->addChildAt(control, 0);
    return control;
}

TurorialControl::TurorialControl(int stepId) {
    setTouchable(false);
    auto doc = ResourceManager::am().getXml("tutorial_XML");
    const pugi::xml_node step = doc ? findStep(*doc, stepId) : pugi::xml_node{};
    if (!step) return;
    _id = stepId;
    KontagentService::sendEvent2(KontagentEventConstants::EVT_NAME_TUTORIAL, {{"st1", step.attribute("name").value()}});

    auto grid = Grid::currentInstance();
    // Without a board rows is 0, so each entry fails the range check and grid is never
    // dereferenced below.
    const int rows = grid ? grid->gridData->rowCount() : 0;
    for (const std::string& entry : split(step.attribute("cells").value(), ',')) {
        const auto parts = split(entry, ':');
        int col = 0, row = 0;
        if (parts.size() < 2 || !toInt(parts[0], col) || !toInt(parts[1], row) || col < 0 ||
            col >= GridData::COLUMNS || row < 0 || row >= rows) {
            Log::warning(Log::DEFAULT, "tutorial step", stepId, "names a cell outside the board:", entry);
            continue;
        }
        // The optional third part decides whether the hand visits the cell: "2:3" and "2:3:0" join
        // the path, "2:3:1" is only unlocked.
        const std::string flag = parts.size() > 2 ? parts[2] : "0";
        // Cells lie row by row, so "2:3" is index 3 * COLUMNS + 2.
        GridElement* cell = grid->gridCeils[row * GridData::COLUMNS + col].get();
        cell->setSelectable(true);
        // A cell holding a key becomes selectable but joins neither list.
        if (cell->Item() && cell->Item()->itemType == ItemsCons::KEY) continue;
        _cells.push_back(cell);
        if (flag == "0") _cellsAnim.push_back({col, row, cell});
    }
    // Leaving before the XML copy keeps shows() false, so create() does not put the step on the
    // layer.
    if (_cells.empty()) return;

    // The step keeps its own copy of the node, which update() reads later and shows() tests.
    _dataXML.append_copy(step);
    _pannel = std::make_shared<PannelControl>(Locale::getText("tutorials/tutorial" + std::to_string(stepId)));
    _pannel->alignPivot();
    if (auto texture = ResourceManager::am().getTexture("gm/tutorial/hand")) _arrowImg = std::make_shared<platform::Image>(texture);
    else _arrowImg = std::make_shared<platform::Sprite>();
    _arrowImg->setTouchable(false);
    _arrowImg->setPivotX(scaled(HAND_PIVOT_X));
    _arrowImg->setPivotY(scaled(HAND_PIVOT_Y));
    _animFrame = ResourceManager::am().getTextures("gm/tutorial/anim_00");
    addChild(_pannel);
    addChild(_arrowImg);
}

// The board must still name this step as its tutorial, so one that has been replaced stops at its
// next callback.
bool TurorialControl::alive() const {
    auto grid = Grid::currentInstance();
    return !isDisposed() && shows() && grid && grid->gameplayJuggler && grid->uiTutotial.get() == this;
}

void TurorialControl::update(int x0, int y0, int c, double scale) {
    if (!shows()) return;
    _gridX = x0;
    _gridY = y0;
    _cellSize = c;
    _scaleFactor = scale;
    std::string mode = platform::ViewMode::PORTRAIT;
    if (auto grid = Grid::currentInstance(); grid && grid->stage()) mode = grid->stage()->viewMode();
    // The attribute named after the view mode holds fractions of the stage: "0.5:0.8" puts the
    // panel's pivot at half the width and 80% of the height. A missing part counts as 0.5.
    const auto parts = split(_dataXML.first_child().attribute(mode.c_str()).value(), ':');
    const double fx = parts.size() > 0 ? std::atof(parts[0].c_str()) : 0.5;
    const double fy = parts.size() > 1 ? std::atof(parts[1].c_str()) : 0.5;
    _pannel->setScale(scale);
    _pannel->setPosition(AppConfig::stageWidth() * fx, AppConfig::stageHeight() * fy);
    if (_arrowImg) _arrowImg->setScale(scale);
    // The loop is started only by the first update() that gets here, and animate() gives up unless
    // alive() holds. The board's uiTutotial must therefore be set before that call.
    if (!_arrowAnim) {
        _arrowAnim = true;
        animate(0);
    }
}

// With _gridX 10 and _cellSize 60, column 2 gives x = 10 + 120 + 30 = 160. Dividing by 2.0 keeps
// the half for odd cell sizes.
platform::Point TurorialControl::centreOf(std::size_t j) const {
    const auto& p = _cellsAnim[j];
    return {_gridX + p.col * _cellSize + _cellSize / 2.0, _gridY + p.row * _cellSize + _cellSize / 2.0};
}

platform::Point TurorialControl::bottomOf(std::size_t j) const {
    const auto& p = _cellsAnim[j];
    return {_gridX + p.col * _cellSize + _cellSize / 2.0, _gridY + (p.row + 1.0) * _cellSize};
}

void TurorialControl::later(double seconds, std::size_t k) {
    auto grid = Grid::currentInstance();
    if (!grid || !grid->gameplayJuggler) return;
    std::weak_ptr<TurorialControl> self = std::static_pointer_cast<TurorialControl>(shared_from_this());
    grid->gameplayJuggler->delayCall([self, k] {
        if (auto s = self.lock(); s && s->alive()) s->animate(k);
    }, seconds);
}

// k is the path cell the hand travels to, and k == n is the closing fade. For three cells a round
// takes 0.1 + 0.3 + 0.3 + 0.2 + 0.1, then 1.3 of waiting, 2.3 in all.
void TurorialControl::animate(std::size_t k) {
    auto grid = Grid::currentInstance();
    if (!alive() || !grid) return;
    // While the board is not stable the demonstration is put off and later begins again from the
    // first cell.
    if (!grid->ifStageStable()) {
        _selectedFirst = false;
        later(WAIT, 0);
        return;
    }
    // The hand is removed for good here and no further call is scheduled; the text panel stays.
    if (_cellsAnim.empty() || isAreaStep(_id)) {
        if (_arrowImg) {
            _arrowImg->removeFromParent(true);
            _arrowImg.reset();
        }
        return;
    }
    if (!_arrowImg) return;
    const std::size_t n = _cellsAnim.size();
    std::weak_ptr<TurorialControl> self = std::static_pointer_cast<TurorialControl>(shared_from_this());
    auto arrived = [self, k] {
        if (auto s = self.lock(); s && s->alive()) {
            s->ripple();
            s->animate(k + 1);
        }
    };
    if (k == 0) {
        const auto b = bottomOf(0);
        _arrowImg->setPosition(b.x, b.y);
        _arrowImg->setAlpha(0.3);
        // If a selection is in progress as the round begins, _selectedFirst stays false and the
        // hand moves through the whole round without marking cells.
        if (!grid->startSelect && !_selectedFirst) {
            _forRemove.clear();
            ItemSelector::unselectAll();
            _selectedFirst = true;
            _forRemove.push_back(_cellsAnim[0].cell);
            mark(0);
        }
        const auto c = centreOf(0);
        auto tween = grid->gameplayJuggler->tween(_arrowImg, FIRST_STEP);
        tween->fadeTo(1).moveTo(c.x, c.y);
        tween->setOnComplete(arrived);
    } else if (k < n) {
        // The cell being left is marked, so a mark follows the hand's arrival.
        if (!grid->startSelect && _selectedFirst) mark(k - 1);
        const auto from = centreOf(k - 1), to = centreOf(k);
        _arrowImg->setPosition(from.x, from.y);
        auto tween = grid->gameplayJuggler->tween(_arrowImg, STEP);
        tween->moveTo(to.x, to.y);
        tween->setOnComplete(arrived);
    } else {
        if (!grid->startSelect && _selectedFirst) mark(n - 1);
        _selectedFirst = false;
        const auto c = centreOf(n - 1), b = bottomOf(n - 1);
        _arrowImg->setPosition(c.x, c.y);
        auto tween = grid->gameplayJuggler->tween(_arrowImg, FADE);
        tween->setDelay(LINGER);
        tween->fadeTo(0).moveTo(b.x, b.y);
        tween->setOnComplete([self] {
            if (auto s = self.lock(); s && s->alive()) s->later(WAIT, 0);
        });
    }
}

// mark(0) runs twice in a round, from k == 0 and k == 1. The first cell is put in _forRemove by
// animate(), so only later cells are appended here and none is doubled.
void TurorialControl::mark(std::size_t j) {
    GridElement* cell = _cellsAnim[j].cell;
    if (j >= 1) _forRemove.push_back(cell);
    auto item = cell->Item();
    if (!item) return;
    item->setSelectedBG("selected_item");
    if (j >= 1) item->placeRope(_forRemove);
}

void TurorialControl::ripple() {
    auto grid = Grid::currentInstance();
    if (_animFrame.empty() || !grid || !_arrowImg) return;
    auto clip = std::make_shared<platform::MovieClip>(_animFrame, RIPPLE_FPS);
    clip->setLoop(false);
    clip->alignPivot();
    clip->setPosition(_arrowImg->x(), _arrowImg->y());
    // Taking the hand's own index places the ripple just beneath it.
    addChildAt(clip, getChildIndex(_arrowImg.get()));
    _ripples.push_back(clip);
    grid->gameplayJuggler->add(clip);
    // The listener belongs to the clip, so a strong reference to the clip inside it would form a
    // cycle and keep it alive.
    std::weak_ptr<platform::MovieClip> weak = clip;
    std::weak_ptr<TurorialControl> self = std::static_pointer_cast<TurorialControl>(shared_from_this());
    clip->addEventListener(platform::Event::COMPLETE, [weak, self](platform::Event&) {
        auto c = weak.lock();
        auto s = self.lock();
        if (!c || !s) return;
        if (auto g = Grid::currentInstance(); g && g->gameplayJuggler) g->gameplayJuggler->remove(c);
        std::erase(s->_ripples, c);
        c->removeFromParent(true);
    });
}

void TurorialControl::dispose() {
    if (isDisposed()) return;
    // Leaving the parent may drop the last outside reference; this one keeps the object valid
    // until the function ends.
    auto keepAlive = shared_from_this();
    auto grid = Grid::currentInstance();
    // The clips are taken off the board's clock first, which would otherwise go on holding and
    // advancing them.
    for (auto& clip : _ripples)
        if (grid && grid->gameplayJuggler) grid->gameplayJuggler->remove(clip);
    _ripples.clear();
    // Emptying the document makes shows() false, so update() and animate() return at once from
    // here on.
    _dataXML.reset();
    _forRemove.clear();
    _cells.clear();
    _cellsAnim.clear();
    removeFromParent();
    platform::Sprite::dispose();
}

}  // namespace tozzle
