#pragma once
// One headless display engine with the board's art, on which levels are started as the
// scene flow starts them and played to their end: first the level's tutorial steps, drawn
// along their cells, then chains the bot picks. Chains go in as a finger drawn through cell
// centres on the stage, so they pass the board's own touch gate and chain rules.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChainBot.h"
#include "TutorialSteps.h"
#include "game/GamePlay/levelResult.h"

namespace platform {
class Engine;
class SoftwareRenderBackend;
class Sprite;
}  // namespace platform

namespace tozzle {
class Grid;
class Main;
}

namespace levelcheck {

class BoardRunner {
public:
    BoardRunner(const std::string& bundleDir, double frameSeconds);
    ~BoardRunner();
    BoardRunner(const BoardRunner&) = delete;
    BoardRunner& operator=(const BoardRunner&) = delete;

    struct Game {
        bool settled = false;  // built and came to rest
        bool ended = false;    // the board decided the level's end
        bool won = false;
        bool stuck = false;
        std::string stuckReason;
        int stars = 0;
        int movesLeft = 0;  // when the goal was reached
        int points = 0;     // at the exit (with playOut), else when the level's end was decided
        std::string board;  // the cells when the level's end was decided
        int frames = 0;     // frames of game time it took, to its exit with playOut
        int advances = 0;   // times the engine was advanced for them
        std::vector<std::string> tutorialIssues;
    };
    // Plays one game of a level element (its text) with that seed; with `playOut` a won
    // level runs its end, bonus phase included, to its exit, which gives the stars.
    Game play(const std::string& levelXml, std::uint64_t seed, bool playOut = true);
    // Fast-forward (on by default): a stretch in which the board only waits for animations
    // is passed in one advance, up to the frame in which the next thing is due. The games
    // are the same as frame by frame, frame for frame.
    void setFastForward(bool on) { fastForward_ = on; }
    // The steps of the tutorials file the board loaded.
    const TutorialSteps& tutorialSteps() const { return steps_; }

private:
    bool start(const std::string& levelXml, std::uint64_t seed);
    void stop();
    void step(int frames);  // the engine advanced by that many frames at once, counted
    void frame();
    // One frame, or with fast-forward as many as pass quietly; the frames advanced.
    int advance();
    // An empty cell takes an item, or the board scrolls, at the next frame.
    bool fillsNextFrame() const;
    bool atRest() const;
    // Each cell's kind, item, blaster and modification, a row a line.
    std::string boardText() const;
    bool rest(int limit);
    // Draws the chain and waits for the board; false when the board did not come to rest.
    bool drawChain(const std::vector<int>& cells);
    bool won() const;

    std::filesystem::path storage_;
    std::shared_ptr<platform::SoftwareRenderBackend> backend_;
    std::unique_ptr<platform::Engine> engine_;
    std::shared_ptr<platform::Sprite> holder_;
    std::shared_ptr<tozzle::Main> root_;
    std::shared_ptr<tozzle::Grid> grid_;
    std::optional<tozzle::levelResult> exited_;
    Game* game_ = nullptr;  // the game being played, for its frame counts
    double frameSeconds_;
    bool fastForward_ = true;
    TutorialSteps steps_;
};

}  // namespace levelcheck
