/*
 * Holds the model of one level: it parses the level element into cell codes, item lists, score
 * thresholds and goals, then counts progress. init sets the fields directly and sends no event,
 * while the setters store a value and then notify listeners; dispatchAllEvents brings a view up to
 * date. Malformed numbers read as 0 instead of raising an error, and cell queries accept an index
 * outside the list.
 */
#include "game/GamePlay/GridData.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/GamePlay/ItemsCons.h"

namespace tozzle {

namespace {

// Empty parts are kept and the result has at least one entry: a::b split at the colon gives a, an
// empty string and b, and empty text gives one empty string.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The cast to unsigned char matters, since isspace is undefined for negative char values, which
// bytes beyond ASCII can be.
std::string trim(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// The element's own text, every text and CDATA child joined, without any whitespace.
std::string cellText(const pugi::xml_node& level) {
    // Whitespace goes inside codes as well as between them, so the map may be wrapped and indented
    // freely. Comments and child elements add nothing.
    std::string text;
    for (pugi::xml_node child : level.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) continue;
        for (const char* c = child.value(); *c; ++c)
            if (!std::isspace(static_cast<unsigned char>(*c))) text += *c;
    }
    return text;
}

// The item part of a cell code: its second comma-separated field.
std::string itemPart(const std::string& code) {
    // The code 5,12:k,3 gives 12:k, and 5 alone gives an empty string.
    const std::size_t comma = code.find(',');
    if (comma == std::string::npos) return "";
    const std::size_t next = code.find(',', comma + 1);
    return code.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
}

}  // namespace

int GridData::toInt(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return 0;
    // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over.
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    int value = 0;
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    // The whole text has to be a number: 12a gives 0, not 12, and so does a value too large for an
    // int.
    if (ec != std::errc() || end != t.data() + t.size()) return 0;
    return value;
}

double GridData::toNumber(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    // Beyond an integer's range a count or a threshold is as bad as text: every use of it
    // as an integer would be undefined.
    constexpr double limit = std::numeric_limits<int>::max();
    // 3.5 passes unchanged, while 12px, inf and 1e12 all give 0.
    if (end != t.c_str() + t.size() || !std::isfinite(value) || std::fabs(value) > limit) return 0;
    return value;
}

void GridData::init(const pugi::xml_node& level) {
    cellsData = split(cellText(level), '|');
    // The division rounds down, so entries that do not fill a row add no row.
    rowCount_ = static_cast<int>(cellsData.size()) / COLUMNS;

    levelId_ = toInt(level.attribute("id").value());
    moves_ = totalMoves_ = toInt(level.attribute("moves").value());

    // pugixml reads a missing attribute as empty text, so each of these lists then holds one empty
    // string and is never without entries.
    tutorialId = split(level.attribute("tutorial").value(), ':');
    itemInGame = split(level.attribute("items").value(), ':');
    scores = split(level.attribute("scores").value(), ':');

    points_ = 0;
    breakWalls_ = breakKeys_ = wateringTrees_ = breakGrass_ = 0;
    // The key and grass goals are given as attributes; the wall and tree goals start at 0 and are
    // counted from the cells below.
    goalBreakKeys_ = toInt(level.attribute("keys").value());
    goalBreakGrass_ = toInt(level.attribute("ceil_2").value());
    goalBreakWall_ = goalWateringTrees_ = 0;

    // Walls and watering cans are counted from the whole list, trailing entries included.
    for (const std::string& code : cellsData) {
        const std::string item = itemPart(code);
        // Without a colon the position is npos, and substr(0, npos) takes the whole item.
        const std::size_t colon = item.find(':');
        if (toInt(item.substr(0, colon)) == ItemsCons::STONE_WALL) ++goalBreakWall_;
        // This test is separate from the wall test, so one code can raise both goals.
        if (colon != std::string::npos && item.substr(colon + 1) == "k") ++goalWateringTrees_;
    }
}

// Notifies even when the value is unchanged, unlike the counters below.
void GridData::setMoves(int value) {
    moves_ = value;
    dispatchEventWith(CHANGE_MOVES);
}

void GridData::setCounter(int& counter, int value, const char* event) {
    // An equal value sends no event. Otherwise the counter is written before the event, so a
    // listener that reads it back sees the new value.
    if (counter == value) return;
    counter = value;
    dispatchEventWith(event);
}

void GridData::setPoints(int value) { setCounter(points_, value, CHANGE_POINTS); }
void GridData::setBreakWalls(int value) { setCounter(breakWalls_, value, CHANGE_WALLS); }
void GridData::setBreakKeys(int value) { setCounter(breakKeys_, value, CHANGE_KEYS); }
void GridData::setWateringTrees(int value) { setCounter(wateringTrees_, value, CHANGE_TREES); }
void GridData::setBreakGrass(int value) { setCounter(breakGrass_, value, CHANGE_GRASS); }

int GridData::goalPoints() const {
    // A level without thresholds reads them as 0.
    return static_cast<int>(moves_ > ENDLESS_MOVES ? threshold(2) : threshold(0));
}

int GridData::getCellType(int index) const {
    if (index < 0 || index >= static_cast<int>(cellsData.size())) return 0;
    const std::string& code = cellsData[index];
    return toInt(code.substr(0, code.find(',')));
}

std::pair<std::string, std::optional<std::string>> GridData::getItemTypeInCell(int index) const {
    // An index outside the list gives an asterisk as the item. For a valid one the optional part
    // separates no suffix from an empty one: 12 has none, while 12: has an empty string.
    if (index < 0 || index >= static_cast<int>(cellsData.size())) return {"*", std::nullopt};
    const std::string item = itemPart(cellsData[index]);
    const std::size_t colon = item.find(':');
    if (colon == std::string::npos) return {item, std::nullopt};
    return {item.substr(0, colon), item.substr(colon + 1)};
}

int GridData::getKeys() const {
    // The highest threshold is tested first and reaching it exactly counts: with 100, 200 and 300,
    // 250 points give 2 and 300 points give 3.
    if (points_ >= threshold(2)) return 3;
    if (points_ >= threshold(1)) return 2;
    if (points_ >= threshold(0)) return 1;
    return 0;
}

int GridData::getGoInitCount() const {
    // The order of this list is the priority: walls, keys, grass, then trees. A goal of 0 means
    // the level does not ask for it.
    for (int goal : {goalBreakWall_, goalBreakKeys_, goalBreakGrass_, goalWateringTrees_})
        if (goal > 0) return goal;
    return 0;
}

int GridData::getGoColected(bool full) const {
    const std::pair<int, int> goals[] = {{goalBreakWall_, breakWalls_},
                                         {goalBreakKeys_, breakKeys_},
                                         {goalBreakGrass_, breakGrass_},
                                         {goalWateringTrees_, wateringTrees_}};
    // Stays 0 when the level has no goal; full selects the required amount instead of the
    // progress.
    int result = 0;
    for (const auto& [goal, counter] : goals)
        if (goal > 0) result = full ? goal : counter;
    return result;
}

void GridData::dispatchAllEvents() {
    // Sends every change event whatever the values are, so listeners added after init can show the
    // starting state.
    for (const char* type : {CHANGE_MOVES, CHANGE_POINTS, CHANGE_WALLS, CHANGE_KEYS, CHANGE_TREES, CHANGE_GRASS})
        dispatchEventWith(type);
}

// Only the listeners go; the level's values stay readable.
void GridData::dispose() { removeEventListeners(); }

}  // namespace tozzle
