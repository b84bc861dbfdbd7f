/*
 * Plays levels of the real game without a window, to find out whether they settle, can be played
 * and can be won. The constructor sets up the engine on a software backend with a temporary
 * storage folder; play() then builds a board with start(), draws the tutorial's chains and the
 * bot's through the touch processor, and lets game time pass until the board rests. The game's
 * state lives in process-wide singletons that are reset on the way in and out, so runners must not
 * overlap. The level's exit event empties grid_ in the middle of an advance, so code that lets
 * time pass has to look at it again.
 */
#include "BoardRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemSelector.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/levelResult.h"
#include "game/Main.h"
#include "game/Services/Locale.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/Services/CrashReporting.h"
#include "game/Services/SoundService.h"
#include "game/com/Log.h"
#include "platform/core/Crypto.h"
#include "platform/core/MainQueue.h"
#include "platform/display/Engine.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchProcessor.h"
#include "platform/net/HttpLoader.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/storage/LocalStorage.h"
#include "platform/storage/StorageFolder.h"

using tozzle::Grid;
using tozzle::GridData;
using tozzle::GridElement;

namespace levelcheck {

namespace {

constexpr int kSettleFrames = 4000;  // game time to come to rest after a move: 200 s at 0.05 s
// Bounds the bot's loop even when moves are granted or not used up.
constexpr int kMaxMovesPerGame = 400;
constexpr int kMaxRefusals = 5;
constexpr int kEndFrames = 6000;  // game time for the end of a won level: 600 s at 0.1 s
constexpr int kMaxMerged = 100;   // frames one fast-forward advance may pass

// Called when a runner is built and when it is destroyed, so that settings, queues, clocks and
// logs of one runner do not reach the next.
void resetProcessState() {
    tozzle::CrashReporting::reset();
    tozzle::Log::reset();
    platform::HttpLoader::resetShared();
    platform::LocalStorage::reset();
    platform::MainQueue::reset();
    platform::Settings::reset();
    platform::Runtime::reset();
    platform::Clock::reset();
    tozzle::AppConfig::reset();
}

}  // namespace

BoardRunner::BoardRunner(const std::string& bundleDir, double frameSeconds) : frameSeconds_(frameSeconds) {
    // The final 0 keeps a value that the caller has already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The random suffix gives each runner a folder of its own, which the destructor deletes.
    storage_ = std::filesystem::temp_directory_path() / ("tozzle-level-check-" + platform::Crypto::randomHex(8));
    std::filesystem::create_directories(storage_);
    resetProcessState();
    platform::StorageFolder::setPath(storage_);
    const auto& profile = platform::DeviceProfile::byName("desktop");
    // The device profile is set before AppConfig identifies the device, and both before the engine
    // is built.
    platform::Runtime::instance().configure(profile, profile.screen);
    tozzle::AppConfig::reset();
    tozzle::AppConfig::deviceIdentification();

    backend_ = platform::SoftwareRenderBackend::createHeadless(1024, 768);
    if (!backend_) throw std::runtime_error("headless render backend could not be created");
    backend_->makeCurrent();
    engine_ = std::make_unique<platform::Engine>(platform::Engine::RootFactory{}, backend_.get(),
                                                 platform::Rectangle{0, 0, 1024, 768}, "headless");
    engine_->start();
    engine_->nextFrame(0);

    // The board's art, the notices' and tutorials' art, the font and texts they show and
    // the tutorials file.
    if (!bundleDir.empty()) {
        auto& am = tozzle::ResourceManager::am();
        const std::string dir = bundleDir + "/assets/";
        for (std::string name : {"game_play/game_play_0", "game_play/group_0", "game_play/group_1", "game_play/group_2",
                                 "popup_notification/popup_notification_0", "pop_0", "gm_0"}) {
            // Takes the part after the slash: "game_play/group_0" becomes "group_0". For "pop_0"
            // find() returns npos, and npos + 1 wraps to 0, so the whole name is kept.
            const std::string key = name.substr(name.find('/') + 1);
            am.enqueue(key, dir + name + "_SD.png");
            am.enqueue(key + "XML", dir + name + "_SD.xml");
        }
        am.enqueue("tozzle_font", bundleDir + "/fonts/tozzle_font.png");
        am.enqueue("tozzle_fontFNT", bundleDir + "/fonts/tozzle_font.fnt");
        am.enqueue("en_locale", bundleDir + "/locales/en_US/resources.properties");
        am.enqueue("tutorial_XML", bundleDir + "/xmls/tutorials.xml");
        bool done = false;
        std::string missing;
        am.loadQueue([&](double r) { done = r >= 1; },
                     [&](const platform::AssetManager::LoadError& e) { missing += (missing.empty() ? "" : ", ") + e.path; });
        // Drains the main queue until the progress callback reports 1, with a bound so that a load
        // that stalls ends in an exception. Failed files are gathered apart from progress and
        // tested on their own.
        for (int i = 0; i < 1000 && !done; ++i) platform::MainQueue::instance().drain();
        if (!done) throw std::runtime_error("the board's art did not load from " + dir);
        if (!missing.empty()) throw std::runtime_error("the board's files did not load: " + missing);
        if (auto tutorials = am.getXml("tutorial_XML")) steps_ = TutorialSteps(*tutorials);
    }
    // The level screen's layers: the board goes on the gameplay layer, under the notices.
    root_ = tozzle::Main::getInstance();
    engine_->stage().addChild(root_);
}

// Takes things down from the inside out: the board, the root layer, the game's singletons, then
// the engine, and after it the backend, to which the engine was given a plain pointer. The folder
// is removed with an error code so that a failure does not throw from the destructor.
BoardRunner::~BoardRunner() {
    stop();
    if (root_) root_->removeFromParent(true);
    root_.reset();
    tozzle::Main::reset();
    tozzle::Locale::reset();
    tozzle::KontagentService::reset();
    tozzle::ActionsFlow::reset();
    tozzle::SoundService::reset();
    tozzle::ResourceManager::reset();
    engine_.reset();
    backend_.reset();
    resetProcessState();
    platform::StorageFolder::reset();
    std::error_code ec;
    std::filesystem::remove_all(storage_, ec);
}

// Puts a fresh board on the stage, first disposing of any earlier one. The seed is set before
// initGrid(), so that the random draws made while building follow it. Returns false, with no
// board, when the XML does not parse.
bool BoardRunner::start(const std::string& levelXml, std::uint64_t seed) {
    stop();
    tozzle::MathUtils::setSeed(seed);
    pugi::xml_document doc;
    if (!doc.load_string(levelXml.c_str())) return false;
    grid_ = Grid::getInstance();
    grid_->initGrid(doc.document_element(), "map");
    holder_ = std::make_shared<platform::Sprite>();
    holder_->addChild(grid_);
    root_->gamePlayLayer()->addChild(holder_);
    // Forgets the last level's result, because play() waits for this to be filled.
    exited_.reset();
    // The level's exit: the result is kept and the board disposed inside the event, as the
    // scene flow does.
    grid_->addEventListener(Grid::EXIT_GRID, [this](platform::Event& e) {
        if (const auto* r = e.dataAs<tozzle::levelResult>()) exited_ = *r;
        stop();
    });
    return true;
}

// Moves both members into locals before disposing, so that a nested call, for instance from the
// exit listener, finds them empty and does nothing. The locals hold the board until the function
// ends. Calling it with no board is harmless.
void BoardRunner::stop() {
    auto grid = std::move(grid_);
    auto holder = std::move(holder_);
    if (grid) grid->dispose();
    if (holder) holder->removeFromParent(true);
}

// Passes several frames as one engine advance: 5 frames of 0.05 s are a single step of 0.25 s.
// During play() the game counts both the frames and the advances, which differ once frames are
// merged.
void BoardRunner::step(int frames) {
    engine_->advanceTime(frames * frameSeconds_);
    if (game_) {
        game_->frames += frames;
        ++game_->advances;
    }
}

void BoardRunner::frame() { step(1); }

namespace {

// An empty playable cell that is a generator or whose checkPosition() holds. fillsNextFrame() and
// atRest() share this test, so they agree on what is still to be filled.
bool takesItem(const GridElement& c) { return c.isPlayable() && !c.Item() && (c._generator || c.checkPosition()); }

}  // namespace

// True when single frames are needed: the grid is off its final height with no tween moving it, or
// some cell can take an item.
bool BoardRunner::fillsNextFrame() const {
    if (!grid_->gridTween && grid_->y() != grid_->finalGridY) return true;
    for (const auto& c : grid_->gridCeils)
        if (takesItem(*c)) return true;
    return false;
}

// Lets time pass and returns the number of frames, so that callers can keep their limits in game
// time.
int BoardRunner::advance() {
    int frames = 1;
    // The board's own frame work is filling empty cells; with none to fill and no finger
    // down, nothing happens before the next thing due on a clock. Frames up to the one
    // before it pass as one advance, so it still falls in the frame it would fall in.
    if (fastForward_ && grid_ && !fillsNextFrame()) {
        // With 0.5 s of quiet at 0.05 s a frame, quiet is 10 and 9 frames are merged, leaving the
        // event to the tenth. The 1e-9 guards against rounding, as 0.3 / 0.1 comes out just below
        // 3. The limit is compared before the cast, so a huge quiet time is not converted to int.
        const double quiet = engine_->juggler().quietTime() / frameSeconds_;
        frames = quiet > kMaxMerged ? kMaxMerged : std::max(1, static_cast<int>(std::floor(quiet + 1e-9)) - 1);
    }
    step(frames);
    return frames;
}

// Needs a board. Tweens, running effects, a busy selector and items that are changing or hidden
// all count as movement.
bool BoardRunner::atRest() const {
    if (tozzle::ItemSelector::isBusy() || !grid_->ifStageStable() || grid_->gridTween) return false;
    if (grid_->y() != grid_->finalGridY || grid_->sfxLayer->numChildren() > 0) return false;
    // Cells under ice, boxes, cans or trees may stay empty until those go; the board is at
    // rest when no empty cell can take an item any more.
    for (const auto& c : grid_->gridCeils) {
        if (takesItem(*c)) return false;
        if (c->isPlayable() && c->Item() && (c->Item()->onTransform || !c->Item()->visible())) return false;
    }
    return true;
}

// One line per eight cells, each written as the cell's type and, if it holds an item, a colon with
// the item's type, blaster and modification. Cell type 1 with item type 3 starts as "1:3".
std::string BoardRunner::boardText() const {
    std::string out;
    for (std::size_t i = 0; i < grid_->gridCeils.size(); ++i) {
        const GridElement& c = *grid_->gridCeils[i];
        out += std::to_string(c._ceilType);
        if (const auto& item = c.Item()) {
            out += ':';
            out += std::to_string(item->itemType);
            out += item->blaster;
            out += item->itemModification;
        }
        out += i % 8 == 7 ? "\n" : " ";
    }
    return out;
}

// Also returns true when the level has exited or ended, so callers test grid_ and END_GAME
// afterwards. The limit counts frames, not rounds, since one advance may pass many.
bool BoardRunner::rest(int limit) {
    for (int i = 0; i < limit;) {
        if (!grid_ || atRest() || grid_->END_GAME) return true;
        i += advance();
    }
    return atRest();
}

// Draws a chain as a finger would, from cell centre to cell centre, then waits for the board to
// settle. The list must not be empty; callers check that first.
bool BoardRunner::drawChain(const std::vector<int>& cells) {
    const double h = grid_->gridCeilSize / 2;
    auto& touches = engine_->touchProcessor();
    platform::Point p;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const GridElement* c = grid_->gridCeils.at(cells[i]).get();
        // Worked out anew for each cell, so the point follows the board's current place on the
        // stage.
        p = grid_->localToGlobal({c->_xTexture + h, c->_yTexture + h});
        touches.enqueue(0, i == 0 ? platform::TouchPhase::Began : platform::TouchPhase::Moved, p.x, p.y);
        // One plain frame per touch, not a merged advance, so that the game handles each cell
        // before the finger moves on.
        frame();
    }
    touches.enqueue(0, platform::TouchPhase::Ended, p.x, p.y);
    frame();
    return rest(kSettleFrames);
}

// When the level has any object goal, all of them must be met and points do not matter; points
// decide only when there is none. An unused goal of 0 is met from the start.
bool BoardRunner::won() const {
    const GridData& d = *grid_->gridData;
    const bool objects = d.goalBreakWall() > 0 || d.goalBreakKeys() > 0 || d.goalBreakGrass() > 0 || d.goalWateringTrees() > 0;
    if (!objects) return d.points() >= d.goalPoints();
    return d.breakWalls() >= d.goalBreakWall() && d.breakKeys() >= d.goalBreakKeys() &&
           d.breakGrass() >= d.goalBreakGrass() && d.wateringTrees() >= d.goalWateringTrees();
}

// Plays one level from start to end and reports how it went. Faults of the tutorial are listed as
// issues, whereas a board that hangs, exits early or offers no chain marks the game as stuck.
BoardRunner::Game BoardRunner::play(const std::string& levelXml, std::uint64_t seed, bool playOut) {
    Game game;
    game_ = &game;
    // Clears game_ on every return, since step() would otherwise write to a local that is gone.
    struct Done {
        Game*& g;
        ~Done() { g = nullptr; }
    } done{game_};
    if (!start(levelXml, seed)) {
        game.stuck = true;
        game.stuckReason = "the level element does not parse";
        return game;
    }
    if (!rest(kSettleFrames)) {
        game.stuck = true;
        game.stuckReason = "the board did not come to rest after it was built";
        stop();
        return game;
    }
    game.settled = true;
    GridData& data = *grid_->gridData;

    // The steps as the level names them (the board consumes its own list as it shows them).
    std::vector<TutorialStep> steps;
    {
        pugi::xml_document doc;
        doc.load_string(levelXml.c_str());
        std::stringstream ids(doc.document_element().attribute("tutorial").value());
        // Splits "3:7" into the ids 3 and 7; ids that the tutorials file does not hold are passed
        // over.
        for (std::string id; std::getline(ids, id, ':');)
            if (auto step = steps_.find(GridData::toInt(id))) steps.push_back(*step);
    }
    // The board gates its own steps: only the step's cells can be drawn, and its chain must
    // reach the step's length. Each step is drawn along its cells (an area step: some chain
    // inside it) once the board is at rest.
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const TutorialStep& step = steps[k];
        const std::string name = "step " + std::to_string(step.id);
        std::vector<int> chain;
        // An area step gives no order of cells, so the bot looks for a chain among the path and
        // unlocked cells together.
        if (step.area) {
            std::vector<int> cells = step.path;
            cells.insert(cells.end(), step.unlocked.begin(), step.unlocked.end());
            chain = ChainBot::findWithin(*grid_, cells, step.removeMin);
            if (chain.empty()) game.tutorialIssues.push_back(name + ": no chain of " + std::to_string(step.removeMin) + " inside its cells");
        } else {
            // The chain's state so far. A colour bomb sets its own flag and leaves the colour
            // alone, so the colour drawn before it is still known to mayFollow().
            int colour = 0;
            bool bomb = false;
            for (int id : step.path) {
                if (id >= static_cast<int>(grid_->gridCeils.size())) {
                    game.tutorialIssues.push_back(name + ": cell " + std::to_string(id) + " lies outside the board");
                    chain.clear();
                    break;
                }
                const GridElement* c = grid_->gridCeils[id].get();
                // A key is skipped, so the next cell must be a neighbour of the last cell drawn,
                // not of the key, and keys do not count towards the length.
                if (c->Item() && c->Item()->itemType == tozzle::ItemsCons::KEY) continue;  // left off the path
                if (!chain.empty()) {
                    const GridElement* last = grid_->gridCeils[chain.back()].get();
                    if (std::find(last->neighbors.begin(), last->neighbors.end(), c) == last->neighbors.end()) {
                        game.tutorialIssues.push_back(name + ": cell " + std::to_string(id) + " is no neighbour of the cell before it");
                        chain.clear();
                        break;
                    }
                }
                if (!ChainBot::mayFollow(c, colour, bomb)) {
                    game.tutorialIssues.push_back(name + ": cell " + std::to_string(id) + " does not continue the chain");
                    chain.clear();
                    break;
                }
                // Reads the item without a test and so relies on mayFollow() having refused an
                // empty cell.
                const int type = c->Item()->itemType;
                if (type == tozzle::ItemsCons::COLOR_BOMB) bomb = true; else colour = type;
                chain.push_back(id);
            }
            if (!chain.empty() && static_cast<int>(chain.size()) < step.removeMin) {
                game.tutorialIssues.push_back(name + ": its path of " + std::to_string(chain.size()) + " is shorter than " + std::to_string(step.removeMin));
                chain.clear();
            }
        }
        // A step that cannot be drawn ends the tutorial part, as later steps build on it; the bot
        // still plays on.
        if (chain.empty()) break;
        const int before = data.moves();
        if (!drawChain(chain)) {
            game.stuck = true;
            game.stuckReason = name + ": the board did not come to rest";
            break;
        }
        // A chain that counts costs exactly one move, for example 20 to 19.
        if (data.moves() != before - 1) {
            game.tutorialIssues.push_back(name + ": its chain did not count as a move");
            break;
        }
        if (!grid_ || grid_->END_GAME) break;
    }
    if (!grid_) {
        game.stuck = true;
        game.stuckReason = "the level exited during its tutorial";
        return game;
    }
    // The bot plays until the board decides the level's end. A won level then runs its end
    // (the win notice, the blasters left and the bonus phase turning the moves left into
    // points) to the level's exit, whose result gives the stars; a lost one stops at its
    // lose notice.
    ChainBot bot(seed * 7919 + 17);
    // Counts drawn chains that cost no move. It is not reset by an accepted one, so the sixth in a
    // game ends it.
    int refusals = 0;
    // Skipped altogether if the tutorial got stuck; otherwise it runs until the end of the level,
    // the last move or the limit.
    for (int move = 0; !game.stuck && !grid_->END_GAME && data.moves() > 0 && move < kMaxMovesPerGame; ++move) {
        const auto chain = bot.pick(*grid_, grid_->removeMin);
        if (chain.empty()) {
            game.stuck = true;
            game.stuckReason = "no chain on a board at rest";
            break;
        }
        const int before = data.moves();
        if (!drawChain(chain)) {
            game.stuck = true;
            game.stuckReason = "the board did not come to rest after a move";
            break;
        }
        // The level may have exited while the chain settled, and the next test uses grid_.
        if (!grid_) break;
        if (data.moves() == before && !grid_->END_GAME && ++refusals > kMaxRefusals) {
            game.stuck = true;
            game.stuckReason = "legal chains are refused";
        }
    }
    if (!grid_) {
        game.stuck = true;
        game.stuckReason = "the level exited during a move";
        return game;
    }
    // Read while the board still exists; the exit run below disposes of it.
    game.ended = grid_->END_GAME;
    game.won = won();
    game.movesLeft = data.moves();
    game.points = data.points();
    game.stars = game.won ? data.getKeys() : 0;
    game.board = boardText();
    if (game.won && playOut) {
        // Runs until the exit listener fills exited_. That listener also drops the board, and
        // advance() then passes single frames.
        for (int i = 0; i < kEndFrames && !exited_;) i += advance();
        if (!exited_) {
            game.stuck = true;
            game.stuckReason = "a won level did not reach its exit";
        } else {
            // The exit's score and stars replace the earlier ones, because the bonus phase can
            // still add points.
            game.points = exited_->score;
            game.stars = exited_->keys;
        }
    }
    // Disposes of a board that did not reach its exit; after an exit there is nothing left to do.
    stop();
    return game;
}

}  // namespace levelcheck
