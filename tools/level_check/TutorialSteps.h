#pragma once
// The in-level tutorial steps a level may name, as the game has them: the cells of each step
// come from the tutorials file (its path in drawing order, and the cells it only unlocks),
// whether it is an area step and the shortest chain it counts from the game's own rules.
// Area steps let the player draw any chain inside their cells.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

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
    TutorialSteps() = default;  // no tutorials file: no step exists
    explicit TutorialSteps(const pugi::xml_document& tutorialsFile);
    // The tutorials file of a bundle folder; no step exists when it cannot be read.
    static TutorialSteps fromBundle(const std::string& bundleDir);

    std::optional<TutorialStep> find(int id) const;

private:
    std::map<int, TutorialStep> steps_;
};

}  // namespace levelcheck
