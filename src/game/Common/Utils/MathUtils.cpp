#include "game/Common/Utils/MathUtils.h"

#include <charconv>
#include <numbers>

namespace tozzle {

namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

// Normalising folds once, as a full turn is the most atan2 can be off by.
double fold(double a, double turn) {
    if (a < 0) a += turn;
    else if (a >= turn) a -= turn;
    return a;
}

// The shortest decimal text that reads back as the same number, never in exponent form.
std::string shortest(double v) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::string twoDigits(const std::string& s) { return s.size() == 1 ? "0" + s : s; }

}  // namespace

double MathUtils::randomFraction() {
    // The top 53 bits as a fraction: the same numbers from every standard library.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

void MathUtils::setSeed(std::uint64_t seed) { engine().seed(seed); }

std::mt19937_64& MathUtils::randomEngine() { return engine(); }

double MathUtils::random(double min, double max) { return std::floor(randomFraction() * (max - min) + 0.5) + min; }

int MathUtils::randomInt(int min, int max) {
    return static_cast<int>(std::floor(randomFraction() * (static_cast<double>(max) - min))) + min;
}

double MathUtils::getAngle(double x1, double y1, double x2, double y2, bool normalise) {
    // + 0.0 turns a negative zero into a positive one, so a leftward direction is pi, never -pi.
    const double a = std::atan2(y2 - y1 + 0.0, x2 - x1);
    return normalise ? fold(a, 2 * std::numbers::pi) : a;
}

double MathUtils::getAngleDeg(double x1, double y1, double x2, double y2, bool normalise) {
    const double a = std::atan2(y2 - y1 + 0.0, x2 - x1) / std::numbers::pi * 180;
    return normalise ? fold(a, 360) : a;
}

double MathUtils::distance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double MathUtils::distancePoint(const platform::Point& p1, const platform::Point& p2) {
    return distance(p1.x, p1.y, p2.x, p2.y);
}

int MathUtils::mapPage(int levelCount) {
    return static_cast<int>(std::ceil(static_cast<double>(levelCount) / LEVELS_PER_MAP_PAGE)) - 1;
}

double MathUtils::toDegrees(double radians) { return radians * 180 / std::numbers::pi; }

double MathUtils::toRadians(double degrees) { return degrees * std::numbers::pi / 180; }

std::string MathUtils::toTimeString(double seconds) {
    const std::string days = shortest(std::floor(seconds / 86400));
    const std::string hours = twoDigits(shortest(std::floor(std::fmod(seconds / 3600, 24))));
    const std::string minutes = twoDigits(shortest(std::floor(std::fmod(seconds / 60, 60))));
    const std::string secs = twoDigits(shortest(std::fmod(seconds, 60)));
    if (std::floor(seconds / 86400) > 0) return days + "d:" + hours;
    if (std::floor(std::fmod(seconds / 3600, 24)) > 0) return hours + "h:" + minutes;
    return minutes + ":" + secs;
}

}  // namespace tozzle
