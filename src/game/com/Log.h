#pragma once
// The application's one text log: every call appends one entry to "log.txt" in the
// application storage folder: the level word in capitals, the message, a line feed.
// No time stamp, no channel; nothing reads the file back.
#include <charconv>
#include <concepts>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class AppendFile;
class Event;
}  // namespace platform

namespace tozzle {

// The text form of a value as the log writes it: numbers in decimal, flags as true/false,
// lists as their items joined by commas, objects through their own toString().
namespace logtext {

inline std::string of(const std::string& s) { return s; }
inline std::string of(const char* s) { return s ? s : "null"; }
inline std::string of(bool b) { return b ? "true" : "false"; }
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string of(T n) { return std::to_string(n); }
template <std::floating_point T>
std::string of(T n) {
    if (n == static_cast<long long>(n) && n < 1e21 && n > -1e21) return std::to_string(static_cast<long long>(n));
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(n));
    return std::string(buf, r.ptr);
}
inline std::string of(const nlohmann::json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }
template <class T>
    requires requires(const T& t) { { t.toString() } -> std::convertible_to<std::string>; }
std::string of(const T& t) { return t.toString(); }
template <class T>
    requires requires(const T& t) { { t->toString() } -> std::convertible_to<std::string>; }
std::string of(const T& t) { return t ? t->toString() : "null"; }
template <class T>
std::string of(const std::vector<T>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ",";
        out += of(items[i]);
    }
    return out;
}

}  // namespace logtext

class Log {
public:
    static constexpr int DEFAULT = 0;
    static constexpr int PERFORMANCE = 1;

    // Makes the logger and opens the file. The screen size and the flag change nothing in
    // what is written.
    static void init(double screenWidth = 0, double screenHeight = 0, bool flag = false);
    // Forgets the logger and closes the file (tests).
    static void reset();

    template <class... Values>
    static void debug(int channel, const Values&... values) { write("debug", channel, join(values...)); }
    template <class... Values>
    static void info(int channel, const Values&... values) { write("info", channel, join(values...)); }
    template <class... Values>
    static void warning(int channel, const Values&... values) { write("warning", channel, join(values...)); }
    template <class... Values>
    static void error(int channel, const Values&... values) { write("error", channel, join(values...)); }

    static void debugJSON(int channel, const nlohmann::json& value) { writeJSON("debug", channel, value); }
    static void infoJSON(int channel, const nlohmann::json& value) { writeJSON("info", channel, value); }
    static void warningJSON(int channel, const nlohmann::json& value) { writeJSON("warning", channel, value); }
    static void errorJSON(int channel, const nlohmann::json& value) { writeJSON("error", channel, value); }

    // The hook for the display context's error: the event as JSON at error level.
    static void errorCallback(const platform::Event& event);

private:
    template <class... Values>
    static std::string join(const Values&... values) {
        std::string out;
        ((out += logtext::of(values)), ...);
        return out;
    }
    static void write(const char* level, int channel, const std::string& message);
    static void writeJSON(const char* level, int channel, const nlohmann::json& value);
};

}  // namespace tozzle
