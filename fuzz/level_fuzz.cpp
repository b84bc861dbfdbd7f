// A levels file as the asset manager reads it, and the level model of each of its levels,
// with every question the board and the popups ask of a model.
#include <pugixml.hpp>

#include "FuzzEnvironment.h"
#include "game/GamePlay/GridData.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    for (pugi::xml_node level : doc.document_element().children("level")) {
        tozzle::GridData model;
        model.init(level);
        int sum = model.levelId() + model.totalMoves() + model.rowCount() + model.goalPoints() + model.getKeys() +
                  model.getGoInitCount() + model.getGoColected(true) + model.goalBreakWall() + model.goalWateringTrees();
        const int cells = model.rowCount() * model.columnCount() + 2;
        for (int i = -1; i < cells; ++i) {
            sum += model.getCellType(i);
            sum += static_cast<int>(model.getItemTypeInCell(i).first.size());
        }
        model.setPoints(sum & 0xFFFF);
        model.setMoves(model.moves() - 1);
        (void)model.getKeys();
        (void)model.goalPoints();
    }
    return 0;
}

const tozzle::fuzz::Register target("level", run);

}  // namespace
