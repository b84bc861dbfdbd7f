#pragma once
// Lenient readings of the game server's JSON values: a number may come as a number or as
// its decimal text, a flag as true, 1 or "1", an id as text or as a number. And the forms
// the game writes its reals in.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tozzle {

class JsonValues {
public:
    // The member's value as a real; nullopt when the object lacks it or it is not numeric.
    static std::optional<double> number(const nlohmann::json& object, const char* key);
    static std::optional<double> number(const nlohmann::json& value);
    // The value cut toward zero to an integer, when numeric.
    static std::optional<long long> integer(const nlohmann::json& object, const char* key);
    static std::optional<long long> integer(const nlohmann::json& value);
    // Text as it stands; a number as its decimal text (integers without a fraction).
    static std::optional<std::string> text(const nlohmann::json& object, const char* key);
    static std::optional<std::string> text(const nlohmann::json& value);
    // True for true, 1 and "1".
    static bool flag(const nlohmann::json& value);
    // The member, or nullptr when the object lacks it (or is no object).
    static const nlohmann::json* member(const nlohmann::json& object, const char* key);

    // A real as the game writes it into records and request bodies: a whole number as a
    // JSON integer, so the text reads 3 and not 3.0.
    static nlohmann::json wholeOrReal(double value);
    // A real as its shortest decimal text, whole numbers without a fraction: 5.0 gives "5",
    // 0.99 stays "0.99".
    static std::string shortestText(double value);
};

}  // namespace tozzle
