#pragma once
// Idle animations of a resting board: now and then a few randomly chosen items play a short
// frame clip in place of their skin, and keys go on blinking once they have played theirs.
// At most 3 clips run or wait in each of two categories: colour items ("sampleItems") and
// keys with colour bombs ("extra"). The per-cell state (the clip, the pending delay) lives
// on the cells, the eye loop on the item; everything runs on the board's clock, so
// disposing the board ends it.
#include <memory>
#include <string>

namespace tozzle {

class GridElement;

class ItemsAnimation {
public:
    static constexpr const char* SAMPLE_ITEMS = "sampleItems";
    static constexpr const char* EXTRA = "extra";
    static constexpr double CLIP_FPS = 24;
    static constexpr double EYE_FPS = 10;
    static constexpr double CLIP_SCALE = 2;
    static constexpr double MIN_DELAY = 1;  // seconds before a scheduled clip starts
    static constexpr double MAX_DELAY = 5;

    // Made on first use, kept for the application's life.
    static ItemsAnimation& getInstance();

    // Tops up both categories, colour items first.
    void start();
    // Stops everything idle on the cell and its item; nothing when no cell is given.
    static void killAnimation(GridElement* cell);

    void runAnimation(const std::string& category);
    // A random candidate cell of the category, or none.
    GridElement* getItemForAnimation(const std::string& category) const;
    // The cells of the category whose clip plays or whose start is pending.
    int getAnimationCounter(const std::string& category) const;
    void startItemAnimation(GridElement* cell);
    void startEyeAnimation(GridElement* cell);

private:
    ItemsAnimation() = default;
    const int _maxAnimationCounter = 3;
};

}  // namespace tozzle
