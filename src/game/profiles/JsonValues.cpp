/*
 * Reads loosely typed JSON and answers nullopt, nullptr or false where a value does not fit. The
 * keyed overloads find the member and pass it to the one-value overloads, so an absent member and
 * an unreadable one look alike to the caller. wholeOrReal() and shortestText() go the other way,
 * from a double to its written form.
 */
#include "game/profiles/JsonValues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tozzle {

// The pointer leads into object and is good only while that member exists. A member holding JSON
// null gives a valid pointer, not nullptr.
const nlohmann::json* JsonValues::member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<double> JsonValues::number(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        double d = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), d);
        // The whole text must be used up: "12" gives 12, while "12px" and " 12" give nullopt.
        if (r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty()) return d;
    }
    return std::nullopt;
}

std::optional<double> JsonValues::number(const nlohmann::json& object, const char* key) {
    const nlohmann::json* v = member(object, key);
    return v ? number(*v) : std::nullopt;
}

std::optional<long long> JsonValues::integer(const nlohmann::json& value) {
    // JSON integers skip the detour through double, which would round large ids.
    if (value.is_number_integer()) return value.get<long long>();
    auto d = number(value);
    // Below this bound a double holds whole numbers exactly and the cast cannot overflow. "2.9"
    // gives 2 and -2.9 gives -2.
    if (!d || !std::isfinite(*d) || std::fabs(*d) > 9.0e15) return std::nullopt;
    return static_cast<long long>(std::trunc(*d));
}

std::optional<long long> JsonValues::integer(const nlohmann::json& object, const char* key) {
    const nlohmann::json* v = member(object, key);
    return v ? integer(*v) : std::nullopt;
}

std::optional<std::string> JsonValues::text(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Must come before the signed case: is_number_integer() is also true for unsigned values, and
    // those above the signed range would come out wrong.
    if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number_float()) {
        double d = value.get<double>();
        // 7.0 gives "7", while 7.5 falls through to dump() and gives "7.5".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) {
            return std::to_string(static_cast<long long>(d));
        }
        return value.dump();
    }
    return std::nullopt;
}

std::optional<std::string> JsonValues::text(const nlohmann::json& object, const char* key) {
    const nlohmann::json* v = member(object, key);
    return v ? text(*v) : std::nullopt;
}

nlohmann::json JsonValues::wholeOrReal(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return static_cast<long long>(value);
    return value;
}

std::string JsonValues::shortestText(double value) {
    if (value == 0) return "0";
    // From 1e15 on, to_chars picks the shorter form, so 1e15 itself reads "1e+15".
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

bool JsonValues::flag(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // Only exactly 1 counts: 2 and the text "true" are both false.
    if (value.is_number()) return value.get<double>() == 1;
    if (value.is_string()) return value.get_ref<const std::string&>() == "1";
    return false;
}

}  // namespace tozzle
