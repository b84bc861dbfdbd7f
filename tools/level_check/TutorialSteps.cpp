#include "TutorialSteps.h"

#include <map>
#include <sstream>
#include <string>

namespace levelcheck {

namespace {

struct Row {
    const char* cells;  // "col:row[:flag]" entries joined by ","; flag 1 = unlocked only
    bool area;
};

// Steps 1 to 17 (11 does not exist); 18 to 33 repeat 1 to 10 and 12 to 17 with the same cells.
const std::map<int, Row>& cellTable() {
    static const std::map<int, Row> table = [] {
        std::map<int, Row> t;
        static std::string step3, step10, step16;
        auto add = [](std::string& cells, int c, int r) {
            if (!cells.empty()) cells.push_back(',');
            cells.append(std::to_string(c)).push_back(':');
            cells.append(std::to_string(r));
        };
        for (int r = 0; r <= 4; ++r)
            for (int c = 0; c <= 6; ++c) add(step3, c, r);
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r <= 8; ++r) add(step10, c, r);
        for (int c = 0; c < 8; ++c)
            for (int r = 5; r <= 7; ++r) add(step16, c, r);
        t[1] = {"2:2,3:2,4:2", false};
        t[2] = {"2:2,1:1,0:2,0:3,1:4,2:3", false};
        t[3] = {step3.c_str(), true};
        t[4] = {"1:1,1:2,2:2,3:2,4:2,5:2,5:1", false};
        t[5] = {"6:5,5:4,4:4,3:4,2:4,1:4,0:3", false};
        t[6] = {"2:7,1:7,1:6,1:5,2:5,3:5,4:5,5:5,5:6,5:7,4:7", false};
        t[7] = {"2:5,3:5,4:5,3:4", false};
        t[8] = {"1:2,1:3,1:4,1:5,2:5,3:5,4:5,5:5,5:4,5:3,5:2,4:2,3:2,2:2", false};
        t[9] = {"1:6,2:6,3:6,4:6,5:6", false};
        t[10] = {step10.c_str(), true};
        t[12] = {"2:4,3:4,4:4", false};
        t[13] = {"2:2,3:2,4:2,2:3,3:3,4:3,2:5,3:5,4:5", true};
        t[14] = {"2:0,2:1,2:2,2:3,2:4,2:5,2:6", false};
        t[15] = {"2:5,3:5,4:5,2:6:1,3:6:1,4:6:1", false};
        t[16] = {step16.c_str(), true};
        t[17] = {"1:2,2:2,3:2,4:2,5:2,6:2", false};
        const int copies[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17};
        for (int i = 0; i < 16; ++i) t[18 + i] = t[copies[i]];
        return t;
    }();
    return table;
}

// The shortest counted chain by step id; 3 for the others.
int removeMin(int id) {
    static const std::map<int, int> table = {{2, 6},  {4, 7},  {5, 7},  {6, 11}, {7, 4},  {8, 14},
                                             {9, 5},  {14, 6}, {17, 6}, {19, 6}, {21, 7}, {22, 7},
                                             {23, 11}, {24, 4}, {25, 14}, {26, 5}, {30, 6}};
    auto it = table.find(id);
    return it == table.end() ? 3 : it->second;
}

}  // namespace

std::optional<TutorialStep> TutorialSteps::find(int id) {
    auto it = cellTable().find(id);
    if (it == cellTable().end()) return std::nullopt;
    TutorialStep step;
    step.id = id;
    step.area = it->second.area;
    std::stringstream entries(it->second.cells);
    for (std::string entry; std::getline(entries, entry, ',');) {
        int col = 0, row = 0, flag = 0;
        char sep = 0;
        std::stringstream e(entry);
        e >> col >> sep >> row;
        if (e >> sep) e >> flag;
        (flag == 0 ? step.path : step.unlocked).push_back(row * 8 + col);
    }
    step.removeMin = removeMin(id);
    return step;
}

}  // namespace levelcheck
