#pragma once
// The in-level tutorial steps a level may name: the cells each step unlocks (its path, in
// drawing order, and the cells it only unlocks) and the shortest chain it counts. Steps
// that show an area instead of a path let the player draw any chain inside it.
#include <optional>
#include <vector>

namespace levelcheck {

struct TutorialStep {
    int id = 0;
    std::vector<int> path;      // cell indices, drawing order
    std::vector<int> unlocked;  // cells unlocked without being on the path
    bool area = false;          // any chain inside path + unlocked
    int removeMin = 3;
};

class TutorialSteps {
public:
    static std::optional<TutorialStep> find(int id);
};

}  // namespace levelcheck
