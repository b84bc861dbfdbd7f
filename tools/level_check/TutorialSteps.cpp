/*
 * Turns the tutorials XML into a map keyed by step id in one pass, so that later lookups need
 * neither the document nor the file.
 */
#include "TutorialSteps.h"

#include <sstream>

#include "game/Common/Tutorials/TurorialControl.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"

namespace levelcheck {

TutorialSteps::TutorialSteps(const pugi::xml_document& tutorialsFile) {
    for (pugi::xml_node node : tutorialsFile.document_element().children("tutorial")) {
        TutorialStep step;
        step.id = node.attribute("id").as_int();
        step.area = tozzle::TurorialControl::isAreaStep(step.id);
        step.removeMin = tozzle::Grid::tutorialRemoveMin(step.id);
        // Cells are "col:row" or "col:row:flag"; flag 1 only unlocks the cell.
        std::stringstream entries(node.attribute("cells").value());
        for (std::string entry; std::getline(entries, entry, ',');) {
            int col = 0, row = 0, flag = 0;
            char sep = 0;
            std::stringstream e(entry);
            e >> col >> sep >> row;
            // "2:3" ends before a second separator, so flag stays 0 and cell 3 * COLUMNS + 2 joins
            // the path; "2:3:1" puts the same cell in unlocked.
            if (e >> sep) e >> flag;
            (flag == 0 ? step.path : step.unlocked).push_back(row * tozzle::GridData::COLUMNS + col);
        }
        // A repeated id replaces the earlier step whole; their cells are not merged.
        steps_[step.id] = step;
    }
}

TutorialSteps TutorialSteps::fromBundle(const std::string& bundleDir) {
    pugi::xml_document doc;
    // The empty test comes first because the joined path would otherwise point at /xmls under the
    // filesystem root.
    if (bundleDir.empty() || !doc.load_file((bundleDir + "/xmls/tutorials.xml").c_str())) return {};
    return TutorialSteps(doc);
}

// Returns a copy, which stays valid after this object is gone; an unknown id gives nullopt.
std::optional<TutorialStep> TutorialSteps::find(int id) const {
    auto it = steps_.find(id);
    if (it == steps_.end()) return std::nullopt;
    return it->second;
}

}  // namespace levelcheck
