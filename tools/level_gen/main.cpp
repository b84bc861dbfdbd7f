// Writes the shipped level files from one design table: every level's board, colours,
// tutorial steps and goals are written once below; the three audiences differ only in move
// budgets and star thresholds.
//
//   level_gen <bundle dir>
//
// writes <bundle>/xmls/levels_def.xml, levels_a.xml, levels_b.xml and levels.xml (a copy of
// the default file, which the game loads but never reads). The output is the same bytes on
// every run.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Board legend, one character a cell, 8 a row:
//   .  plain cell, random colour         g  grass cell, random colour
//   #  hole                              K  key
//   W  stone wall                        w  stone wall on grass
//   1 2 3  box with that many layers     i  ice over a random colour   I  the same on grass
//   A-F  watering can over colour 1-6    a-f  tree over colour 1-6
struct Fixed {
    int col, row, colour;  // a first item of a fixed colour (tutorial paths)
};

struct Design {
    int id;
    std::vector<std::string> rows;
    std::string items;     // colours, joined by ":"
    int moves;             // default budget
    double hard;           // 0 easy .. 1 hard: raises the third star
    std::string tutorial;  // step ids, joined by ":"
    int keys = 0;
    int grassGoal = -1;    // -1: every grass cell
    std::vector<Fixed> fixed = {};
};

std::vector<std::string> rowsOf(int n, const std::string& row = "........") { return std::vector<std::string>(n, row); }

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<Design> designs() {
    std::vector<Design> d;
    // ---- Location 1: chains, blasters, the colour bomb, then grass, keys and walls -----------
    // 1: the first chains: three in a row, then a longer one around a corner, then free play.
    d.push_back({1, rowsOf(7), "1:4:5", 12, 0.0, "1:2:3", 0, -1,
                 {{2, 2, 4}, {3, 2, 4}, {4, 2, 4},
                  {2, 1, 5}, {1, 1, 5}, {0, 2, 5}, {0, 3, 5}, {1, 4, 5}, {2, 3, 5},
                  {4, 4, 1}, {5, 4, 1}, {6, 4, 1}}});
    d.push_back({2, join({{"#......#"}, rowsOf(6), {"#......#"}}), "1:3:5:6", 15, 0.05, ""});
    // 3: line blasters from chains of 7, a bomb from 11, and firing them.
    d.push_back({3, rowsOf(9), "1:2:3:5", 18, 0.1, "4:5:6:7", 0, -1,
                 {{1, 1, 1}, {1, 2, 1}, {2, 2, 1}, {3, 2, 1}, {4, 2, 1}, {5, 2, 1}, {5, 1, 1},
                  {6, 5, 2}, {5, 4, 2}, {4, 4, 2}, {3, 4, 2}, {2, 4, 2}, {1, 4, 2}, {0, 3, 2},
                  {2, 7, 3}, {1, 7, 3}, {1, 6, 3}, {1, 5, 3}, {2, 5, 3}, {3, 5, 3}, {4, 5, 3},
                  {5, 5, 3}, {5, 6, 3}, {5, 7, 3}, {4, 7, 3},
                  {2, 1, 5}, {3, 1, 5}, {4, 1, 5}, {3, 3, 5}}});
    // 4: a ring of 14 makes a colour bomb, and a short chain through it fires it.
    d.push_back({4, rowsOf(8), "2:3:4:6", 18, 0.1, "8:9", 0, -1,
                 {{1, 2, 2}, {1, 3, 2}, {1, 4, 2}, {1, 5, 2}, {2, 5, 2}, {3, 5, 2}, {4, 5, 2},
                  {5, 5, 2}, {5, 4, 2}, {5, 3, 2}, {5, 2, 2}, {4, 2, 2}, {3, 2, 2}, {2, 2, 2},
                  {1, 6, 6}, {2, 6, 6}, {4, 6, 6}, {5, 6, 6}}});
    // 5: grass, cleared by chains drawn over it.
    d.push_back({5, join({rowsOf(3), rowsOf(6, "..gggg..")}), "1:3:4:5", 20, 0.1, "10"});
    // 6: grass again, a chain on it shown first.
    d.push_back({6, join({rowsOf(2), rowsOf(4, "g.ggg.g."), rowsOf(2)}), "2:4:5:6", 20, 0.15, "12:13", 0, -1,
                 {{2, 4, 4}, {3, 4, 4}, {4, 4, 4}, {2, 5, 5}, {3, 5, 5}, {4, 5, 5}}});
    d.push_back({7, join({rowsOf(3), rowsOf(3, "...##..."), rowsOf(3)}), "1:2:5:6", 18, 0.2, ""});
    d.push_back({8, join({{"##....##", "#......#"}, rowsOf(5, "gggggggg"), {"#gggggg#"}}), "1:3:4:6", 22, 0.2, ""});
    // 9: keys: a column of six brings the key down to the bottom row.
    d.push_back({9, join({{"..K....."}, rowsOf(6)}), "2:3:5:6", 20, 0.15, "14", 3, -1,
                 {{2, 1, 3}, {2, 2, 3}, {2, 3, 3}, {2, 4, 3}, {2, 5, 3}, {2, 6, 3}}});
    d.push_back({10, {"#..K...#", "#......#", "........", "........", "........", "........",
                      "........", "#......#", "##....##"},
                 "1:2:4:6", 22, 0.25, "", 3});
    // 11: the first board taller than the screen.
    d.push_back({11, join({rowsOf(4), {"..#..#.."}, rowsOf(3), {"..#..#.."}, rowsOf(3)}), "1:3:5:6", 22, 0.25, ""});
    d.push_back({12, join({{".K....K."}, rowsOf(3), rowsOf(4, "gg....gg"), {"gggggggg"}}), "2:3:4:5", 26, 0.3, "", 4});
    d.push_back({13, {"##gggg##", "#gggggg#", "gggggggg", "ggg##ggg", "ggg##ggg", "gggggggg", "#gggggg#",
                      "##gggg##"},
                 "1:2:4:5:6", 30, 0.3, "", 0, 40});
    // 14: stone walls, broken by chains beside them.
    d.push_back({14, join({rowsOf(6), {".WWWWWW.", "W......W"}}), "1:3:4:6", 22, 0.2, "15:16", 0, -1,
                 {{2, 5, 6}, {3, 5, 6}, {4, 5, 6}, {1, 7, 3}, {2, 7, 3}, {3, 7, 3}}});
    d.push_back({15, join({rowsOf(4), {"W.W..W.W", "........", ".W.##.W.", "........", "WWW##WWW"}}),
                 "1:2:5:6", 24, 0.35, ""});
    // ---- Location 2: boxes and ice, each alone, then mixed -----------------------------------
    d.push_back({16, join({rowsOf(5), {"........", "..W..W..", "........", ".WW..WW.", "WWWWWWWW"}}),
                 "2:3:4:6", 26, 0.35, ""});
    d.push_back({17, join({rowsOf(4), {"...11...", "..1111..", "...11..."}, rowsOf(2)}), "1:3:4:5", 22, 0.3, ""});
    d.push_back({18, join({rowsOf(3), {"2......2", "22....22", "........", "...22...", "..2222.."}, rowsOf(1)}),
                 "1:2:5:6", 24, 0.35, ""});
    d.push_back({19, join({rowsOf(4), {"..1WW1..", "..1WW1..", "........", "W1....1W", "WW....WW"}}),
                 "2:4:5:6", 26, 0.4, ""});
    d.push_back({20, join({{"...KK..."}, rowsOf(3), {"11....11"}, rowsOf(2), {"...##..."}}), "1:3:4:6", 26, 0.4, "", 3});
    d.push_back({21, join({rowsOf(3), {"gg1gg1gg", "gggggggg", "g2gggg2g", "gggggggg", "gg1gg1gg"}, rowsOf(1)}),
                 "1:2:4:5", 28, 0.4, ""});
    d.push_back({22, join({{"..K..K.."}, rowsOf(4), {"...##..."}, rowsOf(3), {"#......#"}, rowsOf(2)}),
                 "2:3:5:6", 30, 0.4, "", 4});
    d.push_back({23, join({rowsOf(4), {"gggggggg"}, rowsOf(3, "g.gggg.g"), {"gWggggWg"}, {"WWggggWW"}}),
                 "1:3:4:6", 30, 0.45, ""});
    d.push_back({24, join({rowsOf(4), {"..iiii..", ".iiiiii.", "..iiii.."}, rowsOf(2)}), "1:2:5:6", 22, 0.35, ""});
    d.push_back({25, {"#......#", "........", "i......i", "ii.##.ii", "iii##iii", "ii.##.ii", "i......i",
                      "........", "#......#"},
                 "2:3:4:5", 24, 0.4, ""});
    d.push_back({26, join({rowsOf(4), {"iWiiiiWi", "........", "..iWWi..", "........", "WiWiiWiW"}}),
                 "1:3:5:6", 28, 0.45, ""});
    d.push_back({27, join({{"K......K"}, rowsOf(3), {"ii.ii.ii"}, rowsOf(2), {"i.i..i.i"}}), "1:2:4:6", 28, 0.45, "", 4});
    d.push_back({28, join({rowsOf(2), rowsOf(2, "gggggggg"), {"gIIggIIg", "gIIggIIg"}, rowsOf(3, "gggggggg")}),
                 "2:4:5:6", 30, 0.45, ""});
    d.push_back({29, join({rowsOf(3), {"1i1ii1i1", "........", "W.i22i.W", "WW....WW", "iWW..WWi", "........"}}),
                 "1:2:3:5", 30, 0.5, ""});
    d.push_back({30, join({{"..K..K.."}, rowsOf(3), {"gggggggg", "ggg##ggg", "g2g##g2g", "ggg##ggg"},
                           rowsOf(2, "gggggggg"), {"gg1gg1gg"}}),
                 "1:3:4:5", 34, 0.5, "", 4});
    // ---- Location 3: everything so far, five colours, taller boards ----------------------------
    d.push_back({31, {"###..###", "##....##", "#......#", "........", "........", "..WWWW..", "........", "#......#",
                      "##....##", "###..###"},
                 "1:2:3:4:5", 28, 0.45, ""});
    d.push_back({32, join({{".K.KK.K."}, rowsOf(3), {"#......#"}, rowsOf(3), {"##....##"}}), "2:3:4:5:6", 32, 0.5, "", 4});
    d.push_back({33, join({rowsOf(3), rowsOf(6, "gggggggg"), {"g#gggg#g"}}), "1:3:4:5:6", 30, 0.5, ""});
    d.push_back({34, join({rowsOf(4), {"2.2..2.2", "........", "3..33..3", "........", "iiiiiiii"}}),
                 "1:2:4:5:6", 28, 0.5, ""});
    d.push_back({35, join({rowsOf(3), {"W......W", "WW....WW", "..W..W..", ".WW..WW.", "WWW..WWW"}, rowsOf(2)}),
                 "1:2:3:5:6", 30, 0.55, ""});
    d.push_back({36, join({{"...KK..."}, rowsOf(4), {"ii....ii"}, rowsOf(3), {"#......#"}, rowsOf(2)}),
                 "2:3:4:5:6", 36, 0.55, "", 4});
    d.push_back({37, join({rowsOf(2), {"#gggggg#", "#gIggIg#", "#gggggg#", "##gggg##", "#gggggg#", "#gIggIg#", "#gggggg#"},
                           rowsOf(1)}),
                 "1:2:3:4:5", 30, 0.55, ""});
    d.push_back({38, join({rowsOf(4), {"1111.111", "........", ".W.ww.W.", "gggggggg", "gWggggWg"}}),
                 "1:3:4:5:6", 32, 0.6, ""});
    d.push_back({39, join({{"K..KK..K"}, rowsOf(3), {"gggggggg", "gg2gg2gg", "gggggggg"}, rowsOf(2, "g.gggg.g")}),
                 "1:2:4:5:6", 38, 0.6, "", 4});
    d.push_back({40, join({rowsOf(5), {"..#..#..", "........", "W.W..W.W", "........", ".W.WW.W.", "........",
                                       "WWWWWWWW"}}),
                 "2:3:4:5:6", 34, 0.6, ""});
    d.push_back({41, join({rowsOf(3), {"iiiiiiii", "i1i..i1i", "........", "i2i..i2i", "iiiiiiii"}, rowsOf(1)}),
                 "1:2:3:5:6", 30, 0.6, ""});
    d.push_back({42, {"..K..K..", "........", "........", "...##...", "..####..", "...##...", "........", "........",
                      "W......W", "WW....WW"},
                 "1:2:3:4:6", 44, 0.65, "", 3});
    d.push_back({43, join({rowsOf(3), rowsOf(2, "gggggggg"), {"gwggggwg", "gggwwggg", "ggIggIgg", "gggggggg",
                                                              "ggg##ggg"}}),
                 "1:3:4:5:6", 36, 0.65, ""});
    d.push_back({44, join({{".K....K."}, rowsOf(2), {"#1....1#", "##....##", "#......#"}, rowsOf(2),
                           {"iiW..Wii"}, rowsOf(2)}),
                 "2:3:4:5:6", 44, 0.7, "", 3});
    d.push_back({45, join({{"#......#"}, rowsOf(3), {"gWggggWg", "gggggggg", "g3gWWg3g", "gggggggg", "iiggggii",
                                                     "gggggggg", "WWggggWW"}}),
                 "1:2:3:4:5", 38, 0.7, ""});
    // ---- Location 4: trees and watering cans, then everything -----------------------------------
    // 46: a watering can and a tree of one colour in one chain water the tree.
    d.push_back({46, join({rowsOf(2), {".C....c."}, rowsOf(3), {"..C..c.."}, rowsOf(1)}), "1:3:4:5", 24, 0.4, "17", 0,
                 -1, {{2, 2, 3}, {3, 2, 3}, {4, 2, 3}, {5, 2, 3}}});
    d.push_back({47, join({rowsOf(3), {".A....a.", "........", "..b..B..", "........", ".d....D."}, rowsOf(1)}),
                 "1:2:4:5", 30, 0.45, ""});
    d.push_back({48, join({rowsOf(4), {"#E....e#", "........", "..F..f..", "........", "........", "#e....E#",
                                       "........"}}),
                 "2:3:5:6", 28, 0.5, ""});
    d.push_back({49, join({rowsOf(3), {"gAggggag", "gggggggg", "ggdggDgg", "gggggggg"}, rowsOf(1)}), "1:3:4:5", 30, 0.55,
                 ""});
    d.push_back({50, join({{"..K..K.."}, rowsOf(3), {"B......b"}, rowsOf(2), {"b......B"}, rowsOf(1)}), "1:2:3:6",
                 30, 0.55, "", 3});
    d.push_back({51, join({rowsOf(3), {"WWc..CWW", "........", ".W....W.", "..C..c..", "W......W"}}), "2:3:4:5:6",
                 32, 0.6, ""});
    d.push_back({52, join({rowsOf(4), {"i.d..D.i", "ii....ii", "........", "1.D..d.1", "11....11"}}), "1:2:3:4:5", 32,
                 0.6, ""});
    d.push_back({53, join({{".K.KK.K."}, rowsOf(3), {"#gggggg#", "#gAggag#", "#gggggg#"}, rowsOf(2, "gggggggg"),
                           {"##gggg##"}}),
                 "1:2:4:5:6", 36, 0.65, "", 4});
    d.push_back({54, join({rowsOf(4), {"..#..#..", ".eE.....", "........", "W..WW..W", ".....Ee.", "........",
                                       "WW.##.WW"}}),
                 "1:2:3:5:6", 40, 0.65, ""});
    d.push_back({55, join({rowsOf(3), {"iiiiiiii", "iFi..ifi", "........", "2f2..2F2", "........", "iiiiiiii"}}),
                 "2:3:4:5:6", 34, 0.65, ""});
    d.push_back({56, join({{"K......K"}, rowsOf(3), {"gggggggg", "gWggggWg", "gg1gg1gg", "gggggggg", "g#gggg#g"},
                           rowsOf(2)}),
                 "1:2:3:4:6", 42, 0.7, "", 4});
    d.push_back({57, join({rowsOf(3), {"gAaggggg", "gggggggg", "WWggggWW", "gggIIggg", "gggggaAg", "gggggggg",
                                       "ww.##.ww"}}),
                 "1:2:3:4:5", 44, 0.7, "", 0, 38});
    d.push_back({58, join({{"#.K..K.#"}, rowsOf(2), {"#......#"}, rowsOf(2), {"ii.CC.ii", "........", ".c....c.",
                                                                             "W1....1W", "WW....WW"}}),
                 "1:3:4:5:6", 44, 0.75, "", 4});
    d.push_back({59, join({rowsOf(3), {"gggggggg", "g2gwwg2g", "gggggggg", "IIgBbgII", "gggggggg", "g3gggg3g",
                                       "gggggggg", "gg#gg#gg"}}),
                 "1:2:3:4:6", 40, 0.8, ""});
    d.push_back({60, join({{".K.KK.K."}, rowsOf(2), {"gggggggg", "gDdggggg", "gWgiigWg", "gggggggg", "g1gwwg1g",
                                                     "ggIggIgg", "gggggggg", "gWW##WWg"}}),
                 "1:2:3:4:5", 54, 0.85, "", 3, 34});
    return d;
}

// The cell code of one legend character (and a fixed colour, when a tutorial path needs one).
std::string cellCode(char c, int fixedColour) {
    const std::string colour = fixedColour > 0 ? std::to_string(fixedColour) : "*";
    switch (c) {
    case '.': return "1," + colour;
    case 'g': return "2," + colour;
    case '#': return "0,*";
    case 'K': return "1,1002";
    case 'W': return "1,1003";
    case 'w': return "2,1003";
    case '1': case '2': case '3': return std::string("1,1004:b") + c;
    case 'i': return "1," + colour + ":i";
    case 'I': return "2," + colour + ":i";
    default: break;
    }
    if (c >= 'A' && c <= 'F') return "1," + std::to_string(c - 'A' + 1) + ":k";
    if (c >= 'a' && c <= 'f') return "1," + std::to_string(c - 'a' + 1) + ":t";
    std::cerr << "unknown legend character '" << c << "'\n";
    std::exit(1);
}

struct Audience {
    std::string file;
    double moves;      // budget factor against the default
    double threshold;  // threshold factor against the default
};

int roundTo(double v, int step) { return static_cast<int>(std::lround(v / step)) * step; }

// Points per move that play-testing on the checker's bot reached with the default budget,
// at the level's exit (blasters and the bonus phase included); the thresholds follow from them, so one star asks
// for well under an average game and three stars for a good one, more so on harder levels.
const int kPlayedPointsPerMove[60] = {
    2200, 1900, 1950, 2250, 2200, 1950, 1500, 2050, 1600, 2050, 1850, 1950, 1150, 1550, 1650,
    1750, 2050, 1950, 1850, 1750, 2000, 1750, 2100, 1900, 1150, 1750, 1950, 2400, 1550, 1200,
    1400, 950, 1550, 1200, 1400, 1250, 1200, 1300, 1300, 1300, 1100, 750, 1400, 850, 1450,
    1800, 2400, 2000, 2050, 2300, 1100, 1350, 900, 1250, 1150, 1050, 1350, 1150, 1350, 1350};

std::string scores(const Design& l, int moves, double factor) {
    const double expected = kPlayedPointsPerMove[l.id - 1] * moves * factor;
    const int s1 = std::max(100, roundTo(expected * 0.4, 100));
    const int s2 = std::max(s1 + 100, roundTo(expected * 0.75, 100));
    const int s3 = std::max(s2 + 100, roundTo(expected * (1.0 + 0.2 * l.hard), 100));
    return std::to_string(s1) + ":" + std::to_string(s2) + ":" + std::to_string(s3);
}

std::string levelElement(const Design& l, const Audience& a) {
    const int moves = std::max(l.moves > 0 ? 8 : 0, static_cast<int>(std::lround(l.moves * a.moves)));
    int grass = 0;
    std::string cells;
    for (std::size_t r = 0; r < l.rows.size(); ++r) {
        const std::string& row = l.rows[r];
        if (row.size() != 8) {
            std::cerr << "level " << l.id << " row " << r << " is not 8 cells\n";
            std::exit(1);
        }
        cells += "\n    ";
        for (int c = 0; c < 8; ++c) {
            int colour = 0;
            for (const auto& f : l.fixed)
                if (f.col == c && f.row == static_cast<int>(r)) colour = f.colour;
            if (row[c] == 'g' || row[c] == 'w' || row[c] == 'I') ++grass;
            cells += cellCode(row[c], colour);
            if (!(r + 1 == l.rows.size() && c == 7)) cells += "|";
        }
    }
    const int grassGoal = l.grassGoal >= 0 ? l.grassGoal : grass;
    std::string out = "  <level id=\"" + std::to_string(l.id) + "\" moves=\"" + std::to_string(moves) +
                      "\" scores=\"" + scores(l, moves, a.threshold) + "\" items=\"" + l.items +
                      "\" coins=\"100:200:300:122\" tutorial=\"" + l.tutorial + "\" keys=\"" +
                      std::to_string(l.keys) + "\" ceil_2=\"" + std::to_string(grassGoal) +
                      "\" bst=\"bst_crossblaster:bst_colorbomb:bst_5moves\">" + cells + "\n  </level>\n";
    return out;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: level_gen <bundle dir>\n";
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/xmls/";
    const auto table = designs();
    if (table.size() != 60) {
        std::cerr << "the design table holds " << table.size() << " levels, not 60\n";
        return 1;
    }
    // "a" plays with more moves and gentler stars, "b" with fewer moves and the same stars.
    const std::vector<Audience> audiences = {
        {"levels_def.xml", 1.0, 1.0}, {"levels_a.xml", 1.15, 0.95}, {"levels_b.xml", 0.9, 1.0}};
    std::map<std::string, std::string> texts;
    for (const auto& a : audiences) {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<levels>\n";
        for (const auto& l : table) text += levelElement(l, a);
        text += "</levels>\n";
        texts[a.file] = text;
    }
    texts["levels.xml"] = texts["levels_def.xml"];
    for (const auto& [name, text] : texts) {
        if (!writeFile(dir + name, text)) {
            std::cerr << "cannot write " << dir + name << "\n";
            return 1;
        }
        std::cout << "wrote " << dir + name << "\n";
    }
    return 0;
}
