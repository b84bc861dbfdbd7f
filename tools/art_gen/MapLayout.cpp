/*
 * Supplies the places the map page is drawn around, from built-in tables or from an XML file, and
 * writes them back as XML. read looks for exactly the element and attribute names that write puts
 * out, obelisc included, so a name has to change in both. Both sources deliver the levels sorted
 * by number, because the page's path follows their order.
 */
#include "MapLayout.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace art {

MapLayout MapLayout::builtIn() {
    // Four locations of 15 levels winding clockwise round a lake: the meadow (top left),
    // the forest (top right), the autumn hills (bottom right) and the snow fields
    // (bottom left). Levels 1, 2, 15, 16, 30, 31, 45, 46 and 60 and the four locks sit
    // where the game's map configuration has always had them.
    static const int pos[60][2] = {
        {349, 284}, {451, 376}, {345, 460}, {260, 560}, {360, 640}, {480, 600}, {560, 510}, {590, 400},
        {640, 290}, {740, 220}, {850, 250}, {760, 340}, {700, 440}, {790, 520}, {905, 478},
        {1101, 389}, {1190, 320}, {1290, 270}, {1390, 230}, {1440, 330}, {1360, 400}, {1250, 430}, {1150, 480},
        {1060, 550}, {1100, 655}, {1200, 610}, {1290, 540}, {1400, 500}, {1440, 590}, {1337, 636},
        {1256, 863}, {1360, 880}, {1440, 960}, {1400, 1060}, {1440, 1160}, {1370, 1250}, {1260, 1280}, {1170, 1230},
        {1275, 1170}, {1320, 1075}, {1290, 975}, {1180, 935}, {1075, 975}, {1145, 1035}, {1206, 1101},
        {976, 1202}, {870, 1250}, {760, 1270}, {650, 1250}, {560, 1190}, {640, 1110}, {750, 1080}, {860, 1050},
        {950, 990}, {870, 900}, {760, 890}, {650, 930}, {540, 960}, {430, 930}, {478, 1034}};
    struct Fixed { int lv, px, py; };
    static const Fixed avatars[] = {{1, 281, 243}, {2, 477, 325}, {15, 938, 492}, {16, 1128, 339}, {30, 1280, 584},
                                    {31, 1199, 810}, {45, 1220, 1133}, {46, 1000, 1150}, {60, 424, 982}};
    MapLayout m;
    for (int i = 0; i < 60; ++i) {
        MapLevel l;
        l.lv = i + 1;
        l.x = pos[i][0];
        l.y = pos[i][1];
        // The avatar group stands 25 px right of and 52 px above the button unless avatars lists
        // the level: level 5 at 360, 640 gets 385, 588, while level 1 takes 281, 243 from the
        // table.
        l.px = l.x + 25;
        l.py = l.y - 52;
        for (const auto& a : avatars)
            if (a.lv == l.lv) { l.px = a.px; l.py = a.py; }
        if (l.lv == 2) l.pexp = "left";
        if (l.lv == 3) l.pexp = "down";
        if (l.lv == 4) l.pexp = "up";
        m.levels.push_back(l);
    }
    // An entry holds the id, the picture's corner and three slots as x, y pairs; the slots are
    // page positions, not offsets from the corner. mapPage picks the side a river leaves by from
    // the id.
    const MapLock locks[] = {{0, 951, 377, {{980, 355}, {938, 403}, {1025, 398}}},
                             {1, 1265, 715, {{1294, 691}, {1252, 739}, {1339, 734}}},
                             {2, 1050, 1085, {{1080, 1064}, {1038, 1112}, {1125, 1107}}},
                             {3, 370, 1083, {{398, 1061}, {357, 1110}, {443, 1105}}}};
    m.locks.assign(std::begin(locks), std::end(locks));
    return m;
}

// Fills a local layout and copies it to out only at the end, so out keeps its old content on
// failure. A missing config or obelisc element gives an empty loop rather than an error and is
// caught by the check for no levels. Missing numbers become 0, and a file without locks is
// accepted.
bool MapLayout::read(const std::filesystem::path& file, MapLayout& out) {
    pugi::xml_document doc;
    if (!doc.load_file(file.string().c_str())) return false;
    const auto config = doc.child("config");
    MapLayout m;
    for (const auto& ob : config.child("obelisc").children("ob")) {
        MapLevel l;
        l.lv = ob.attribute("lv").as_int();
        l.x = ob.attribute("x").as_int();
        l.y = ob.attribute("y").as_int();
        l.px = ob.attribute("px").as_int();
        l.py = ob.attribute("py").as_int();
        l.pexp = ob.attribute("pexp").as_string("right");
        m.levels.push_back(l);
    }
    for (const auto& br : config.child("bridges").children("br")) {
        MapLock k;
        k.id = br.attribute("id").as_int();
        k.x = br.attribute("x").as_int();
        k.y = br.attribute("y").as_int();
        for (int s = 0; s < 3; ++s) {
            k.slots[s][0] = br.attribute(("x_av" + std::to_string(s)).c_str()).as_int();
            k.slots[s][1] = br.attribute(("y_av" + std::to_string(s)).c_str()).as_int();
        }
        m.locks.push_back(k);
    }
    if (m.levels.empty()) return false;
    // The file may list its levels in any order, but mapPage joins them in vector order.
    std::sort(m.levels.begin(), m.levels.end(), [](const MapLevel& a, const MapLevel& b) { return a.lv < b.lv; });
    out = m;
    return true;
}

bool MapLayout::write(const std::filesystem::path& file) const {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <obelisc>\n";
    for (const auto& l : levels)
        x << "    <ob lv=\"" << l.lv << "\" x=\"" << l.x << "\" y=\"" << l.y << "\" px=\"" << l.px << "\" py=\"" << l.py
          << "\" pexp=\"" << l.pexp << "\"/>\n";
    x << "  </obelisc>\n  <bridges>\n";
    for (const auto& k : locks) {
        x << "    <br id=\"" << k.id << "\" x=\"" << k.x << "\" y=\"" << k.y << "\"";
        for (int s = 0; s < 3; ++s) x << " x_av" << s << "=\"" << k.slots[s][0] << "\" y_av" << s << "=\"" << k.slots[s][1] << "\"";
        x << "/>\n";
    }
    x << "  </bridges>\n</config>\n";
    // The folder has to exist before the stream can create the file. Failure here throws, while a
    // file that cannot be opened makes the return value false.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << x.str();
    return static_cast<bool>(out);
}

}  // namespace art
