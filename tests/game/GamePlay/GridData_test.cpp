/*
 * Levels are written as small XML texts, parsed into a GridData model, and checked for the board
 * size, goals, cell codes, stars and change events that come out. Most tests go through Parsed,
 * which loads the text and hands the root element to init before any check runs. Expected values
 * sit in tables of cases, and each failure message carries the case's name or input. Where a table
 * shares one model across its cases, state carries over from case to case, so their order can
 * matter. A last check covers which item codes count as unkilled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemsCons.h"

using namespace tozzle;

namespace {

// A model parsed from a level element.
struct Parsed {
    // Members are destroyed in reverse order, so the document outlives the model that was
    // initialised from its nodes.
    pugi::xml_document doc;
    GridData data;
    explicit Parsed(const std::string& xml) {
        // A fatal assertion returns from the function and cannot be used in a constructor, so a
        // text that fails to load is reported and init still runs.
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        data.init(doc.document_element());
    }
};

// Joins count copies of one cell code with "|" and no trailing separator: cells(3) gives
// "1,*|1,*|1,*", and 0 gives an empty text. Eight cells make one row.
std::string cells(int count, const std::string& code = "1,*") {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "|" : "") + code;
    return text;
}

struct GoalCase {
    const char* name;
    std::string xml;
    int rows, walls, keys, grass, trees, goalPoints, initCount;
};

TEST(GridDataGoals, FromTheLevelElement) {
    // 40 entries, every eighth a hole: 5 rows with a column of holes.
    std::string holes;
    // The std::string wrapper is needed: without it both operands would be character pointers,
    // which cannot be added.
    for (int i = 0; i < 40; ++i) holes += (i ? "|" : "") + std::string(i % 8 == 7 ? "0,*" : "1,*");
    // Rows count whole groups of eight entries, but goals are counted over every entry: the walls
    // case has 7 + 7 = 14 entries, so one row, yet the wall at index 13 is still the third one
    // counted. That case also has two cans, and its initCount is 3 rather than 2 because walls
    // come before trees.
    const std::vector<GoalCase> cases = {
        {"endless points level", R"(<level id="3" moves="10000" scores="1000:2000:3000" keys="0" ceil_2="0">)" + holes + "</level>",
         5, 0, 0, 0, 0, 3000, 0},
        {"points level", R"(<level id="1" moves="25" scores="1000:2000:3000">)" + cells(72) + "</level>", 9, 0, 0, 0, 0, 1000, 0},
        {"keys come from the attribute, not the key cells",
         R"(<level id="9" moves="30" keys="2" scores="1:2:3">)" + cells(14) + "|1,1002|1,1002</level>", 2, 0, 2, 0, 0, 1, 2},
        {"grass comes from the attribute", R"(<level id="5" moves="30" ceil_2="12" scores="1:2:3">2,*|2,*|)" + cells(14) + "</level>",
         2, 0, 0, 12, 0, 1, 12},
        {"walls and cans are counted; trailing entries too",
         R"(<level moves="30" scores="1:2:3">)" + cells(7) + "|1,1003|1,1003:|1,4:k|1,4:k|1,4:t|1,1003</level>", 1, 3, 0, 0, 2, 1, 3},
        {"a can code must be exactly k", R"(<level moves="5" scores="1:2:3">1,4:kk|1,4:K|1,4:|)" + cells(5) + "</level>", 1, 0, 0, 0, 0, 1, 0},
        {"no thresholds", R"(<level moves="5">)" + cells(8) + "</level>", 1, 0, 0, 0, 0, 0, 0},
        {"whitespace anywhere is removed",
         "<level moves='5' scores='1:2:3'>\n  1, 1003 |\t1,*|1,*|1,*|\n1,*|1,*|1,*|1,*\n</level>", 1, 1, 0, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        Parsed p(c.xml);
        const GridData& d = p.data;
        EXPECT_EQ(d.rowCount(), c.rows) << c.name;
        EXPECT_EQ(d.columnCount(), 8) << c.name;
        EXPECT_EQ(d.goalBreakWall(), c.walls) << c.name;
        EXPECT_EQ(d.goalBreakKeys(), c.keys) << c.name;
        EXPECT_EQ(d.goalBreakGrass(), c.grass) << c.name;
        EXPECT_EQ(d.goalWateringTrees(), c.trees) << c.name;
        EXPECT_EQ(d.goalPoints(), c.goalPoints) << c.name;
        EXPECT_EQ(d.getGoInitCount(), c.initCount) << c.name;
    }
}

TEST(GridDataParse, AttributesAndLists) {
    Parsed p(R"(<level id="9" moves="21" scores="1000:9000:10000" items="2:3:4:5:6" coins="1:2:3:4" tutorial="4:5:6:7" keys="2">)" +
             cells(16) + "</level>");
    const GridData& d = p.data;
    EXPECT_EQ(d.levelId(), 9);
    EXPECT_EQ(d.moves(), 21);
    EXPECT_EQ(d.totalMoves(), 21);
    EXPECT_EQ(d.scores, (std::vector<std::string>{"1000", "9000", "10000"}));
    EXPECT_EQ(d.itemInGame, (std::vector<std::string>{"2", "3", "4", "5", "6"}));
    EXPECT_EQ(d.tutorialId, (std::vector<std::string>{"4", "5", "6", "7"}));
    // The list holds one element per "|" separated entry, here the 16 from cells(16).
    EXPECT_EQ(d.cellsData.size(), 16u);
    EXPECT_EQ(d.points(), 0);
    EXPECT_EQ(d.breakKeys(), 0);

    // Missing attributes: numbers 0, lists of one empty text.
    Parsed bare("<level>1,1|1,1|1,1|1,1|1,1|1,1|1,1|1,1</level>");
    EXPECT_EQ(bare.data.levelId(), 0);
    EXPECT_EQ(bare.data.moves(), 0);
    EXPECT_EQ(bare.data.tutorialId, std::vector<std::string>{""});
    EXPECT_EQ(bare.data.itemInGame, std::vector<std::string>{""});
    EXPECT_EQ(bare.data.scores, std::vector<std::string>{""});
}

TEST(GridDataParse, CellCodes) {
    Parsed p(R"(<level moves="5">1,4|2,4:|0,*|1,1002|1,1004:b3|2,*:i|1,3:t0|x|7,2|1)"
             "</level>");
    struct Case {
        int index, type;
        std::string item;
        // No value means the code had no colon, while an empty text means a colon with nothing
        // after it: "1,4" gives nullopt and "2,4:" gives "".
        std::optional<std::string> modification;
    };
    // Malformed entries keep their place in the list, so later indexes do not shift: "x" at 7
    // reads as type 0 with no item, and "1" at 9 keeps its type with an empty item.
    for (const auto& c : std::vector<Case>{{0, 1, "4", std::nullopt},
                                           {1, 2, "4", ""},
                                           {2, 0, "*", std::nullopt},
                                           {3, 1, "1002", std::nullopt},
                                           {4, 1, "1004", "b3"},
                                           {5, 2, "*", "i"},
                                           {6, 1, "3", "t0"},
                                           {7, 0, "", std::nullopt},
                                           {8, 7, "2", std::nullopt},
                                           {9, 1, "", std::nullopt}}) {
        EXPECT_EQ(p.data.getCellType(c.index), c.type) << c.index;
        auto [item, modification] = p.data.getItemTypeInCell(c.index);
        EXPECT_EQ(item, c.item) << c.index;
        EXPECT_EQ(modification, c.modification) << c.index;
    }
    EXPECT_EQ(p.data.rowCount(), 1);  // 10 entries: one whole row
}

// The result of getKeys is the number of score thresholds reached, not the keys broken on the
// board. A threshold counts as soon as it is equalled: 999 points give 0 and 1000 give 1.
TEST(GridDataStars, GetKeysAgainstTheThresholds) {
    Parsed p(R"(<level moves="20" scores="1000:2000:3000">)" + cells(8) + "</level>");
    struct Case {
        int points, stars;
    };
    for (auto c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{1999, 1}, Case{2000, 2}, Case{2999, 2}, Case{3000, 3},
                   Case{100000, 3}}) {
        // Points are replaced, not added, so one model serves the whole table: 1999 set after 1000
        // still gives one star.
        p.data.setPoints(c.points);
        EXPECT_EQ(p.data.getKeys(), c.stars) << c.points;
    }
}

TEST(GridDataGoals, PointsGoalFollowsTheMovesLeft) {
    // The goal is worked out from the current moves at each call. Above 2000 moves it is the last
    // threshold, 30; at exactly 2000 it is the first, 10.
    Parsed p(R"(<level moves="2001" scores="10:20:30">)" + cells(8) + "</level>");
    EXPECT_EQ(p.data.goalPoints(), 30);
    p.data.setMoves(2000);
    EXPECT_EQ(p.data.goalPoints(), 10);
}

TEST(GridDataGoals, FirstAndLastApplyingGoal) {
    struct Case {
        const char* name;
        std::string attrs;
        int walls, keys, grass, trees;  // counters set after parsing
        // The initial count comes from the first goal that applies and the collected count from
        // the last. With two walls and 12 grass, of which 5 are broken, that gives 2, then 5, and
        // 12 when the full amount is asked for.
        int initCount, collected, collectedFull;
    };
    const std::string wall = "1,1003";
    const std::vector<Case> cases = {
        {"walls and grass", R"(moves="9" ceil_2="12")", 1, 0, 5, 0, 2, 5, 12},
        {"keys only", R"(moves="9" keys="4")", 0, 3, 0, 0, 4, 3, 4},
        {"none", R"(moves="9")", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The case's name picks the board: a name containing "walls" gets two wall cells and six
        // plain ones, so renaming a case can change its expected counts.
        const bool walls = std::string(c.name).find("walls") != std::string::npos;
        Parsed p("<level " + c.attrs + ">" + (walls ? wall + "|" + wall + "|" + cells(6) : cells(8)) + "</level>");
        p.data.setBreakWalls(c.walls);
        p.data.setBreakKeys(c.keys);
        p.data.setBreakGrass(c.grass);
        p.data.setWateringTrees(c.trees);
        EXPECT_EQ(p.data.getGoInitCount(), c.initCount) << c.name;
        EXPECT_EQ(p.data.getGoColected(), c.collected) << c.name;
        EXPECT_EQ(p.data.getGoColected(true), c.collectedFull) << c.name;
    }
}

TEST(GridDataEvents, WhichSetsAnnounce) {
    Parsed p(R"(<level moves="20" scores="1:2:3">)" + cells(8) + "</level>");
    GridData& d = p.data;
    std::vector<std::string> heard;
    for (const char* type : {GridData::CHANGE_MOVES, GridData::CHANGE_POINTS, GridData::CHANGE_WALLS, GridData::CHANGE_KEYS,
                             GridData::CHANGE_TREES, GridData::CHANGE_GRASS})
        d.addEventListener(type, [&heard](platform::Event& e) {
            // The event carries neither data nor the new value, so a listener has to read the
            // model itself.
            heard.push_back(e.type());
            EXPECT_FALSE(e.bubbles());
            EXPECT_FALSE(e.data().has_value());
        });

    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // These run in order on one model, and several depend on the step before: "walls unchanged" is
    // silent only because the previous case already set 1. Setting moves announces even an equal
    // value, unlike points and walls. The dispose case must stay last, since it removes the
    // listeners.
    const std::vector<Case> cases = {
        {"moves to the same value", [&] { d.setMoves(20); }, {"changeMoves"}},
        {"moves down", [&] { d.setMoves(19); }, {"changeMoves"}},
        {"points unchanged", [&] { d.setPoints(0); }, {}},
        {"points up", [&] { d.setPoints(150); }, {"changePoints"}},
        {"walls", [&] { d.setBreakWalls(1); }, {"changeWalls"}},
        {"walls unchanged", [&] { d.setBreakWalls(1); }, {}},
        {"keys", [&] { d.setBreakKeys(2); }, {"changeKeys"}},
        {"trees", [&] { d.setWateringTrees(1); }, {"changeTrees"}},
        {"grass", [&] { d.setBreakGrass(3); }, {"changeGrass"}},
        {"all, in order", [&] { d.dispatchAllEvents(); },
         {"changeMoves", "changePoints", "changeWalls", "changeKeys", "changeTrees", "changeGrass"}},
        {"after dispose nobody listens", [&] { d.dispose(); d.setMoves(3); d.setPoints(7); }, {}},
    };
    for (const auto& c : cases) {
        // Without this, events from the previous case would be compared again.
        heard.clear();
        c.act();
        EXPECT_EQ(heard, c.expected) << c.name;
    }
    // Disposing silences the model but does not freeze it: the values set afterwards are still
    // stored.
    EXPECT_EQ(d.moves(), 3);
    EXPECT_EQ(d.points(), 7);
}

TEST(GridDataParse, InitDispatchesNothing) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<level moves="20" keys="2">1,1|1,1|1,1|1,1|1,1|1,1|1,1|1,1</level>)"));
    GridData d;
    int heard = 0;
    // The listener has to be in place before init, or a count of 0 would prove nothing. Since
    // setMoves announces every call, this also holds init to filling in the moves without that
    // announcement.
    d.addEventListener(GridData::CHANGE_MOVES, [&](platform::Event&) { ++heard; });
    d.init(doc.document_element());
    EXPECT_EQ(heard, 0);
}

TEST(ItemsConsTest, UnkilledSpecials) {
    // 1000 and 1005 sit just outside the unkilled range of 1001 to 1004 and pin both of its ends.
    for (int type : {1, 2, 3, 4, 5, 6, 0, 1000, 1005}) EXPECT_FALSE(ItemsCons::unkilled(type)) << type;
    for (int type : {1001, 1002, 1003, 1004}) EXPECT_TRUE(ItemsCons::unkilled(type)) << type;
}

}  // namespace

namespace {

TEST(GridDataNumbers, OutOfRangeAndNonFiniteValuesReadAsBadOnes) {
    // Surrounding spaces are accepted, but trailing letters spoil the whole number. Values beyond
    // the 32-bit signed range become 0 instead of being clamped: 2147483647 is kept and 2147483648
    // is not.
    const std::vector<std::pair<const char*, double>> cases = {
        {"250", 250},         {" 1.5 ", 1.5},   {"-7", -7},        {"2147483647", 2147483647.0},
        {"5e40", 0},          {"-5e40", 0},     {"2147483648", 0}, {"1e999", 0},
        {"nan", 0},           {"inf", 0},       {"-infinity", 0},  {"12abc", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(GridData::toNumber(text), value) << text;
    Parsed p(R"(<level id="1" moves="5" scores="5e40:nan:inf">)" + cells(8) + "</level>");
    // With 5 moves the goal is the first threshold, and "5e40" is out of range, so it reads as 0.
    EXPECT_EQ(p.data.goalPoints(), 0);
    EXPECT_EQ(p.data.getKeys(), 3);  // thresholds read as 0 are all reached
}

}  // namespace
