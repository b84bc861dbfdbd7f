#pragma once
// Small numeric helpers shared by the board, its effects, the popups, the map and the scene
// flow: random numbers, angles, distances, the map page of a level count, a short duration
// text and the bottom-up order in which the board refills its cells.
//
// Every random number of the game comes from the one source here, so a test that seeds it
// replays a board exactly.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "platform/core/Geometry.h"

namespace tozzle {

class MathUtils {
public:
    // ---- the random source -------------------------------------------------------------------
    // A uniform real r with 0 <= r < 1.
    static double randomFraction();
    // Restarts the source; the same seed gives the same numbers again.
    static void setSeed(std::uint64_t seed);
    // The engine behind randomFraction, for standard algorithms that take one (shuffles).
    static std::mt19937_64& randomEngine();

    // min plus a whole number of steps from 0 to (max - min), rounded: with max - min = n
    // whole, the two ends come half as often as each inner value.
    static double random(double min, double max);
    // A whole number from min to max - 1, each equally likely (randomInt(m, m) is m).
    static int randomInt(int min, int max);

    // ---- geometry ----------------------------------------------------------------------------
    // The direction from (x1, y1) to (x2, y2), from +x toward +y (clockwise on the screen):
    // in [0, 2*pi) when normalised, else in (-pi, pi].
    static double getAngle(double x1, double y1, double x2, double y2, bool normalise = true);
    // The same in degrees: [0, 360) when normalised, else (-180, 180].
    static double getAngleDeg(double x1, double y1, double x2, double y2, bool normalise = true);

    // Distance of two objects with x and y: fields (points) or getters (display objects),
    // held by value, reference or pointer.
    template <class A, class B>
    static double getDistanceBetweenTwoPoints(const A& a, const B& b) {
        const double dx = coordX(a) - coordX(b), dy = coordY(a) - coordY(b);
        return std::sqrt(dy * dy + dx * dx);
    }
    static double distance(double x1, double y1, double x2, double y2);
    static double distancePoint(const platform::Point& p1, const platform::Point& p2);

    // The map page holding a number of levels: ceil(levelCount / 60) - 1.
    static int mapPage(int levelCount);

    static double toDegrees(double radians);
    static double toRadians(double degrees);

    // "1d:01", "01h:02" or "01:05"; the seconds keep any fraction.
    static std::string toTimeString(double seconds);

    // Orders board cells by their _yTexture, lowest on the screen first: -1 when a's is
    // larger, 1 when smaller, 0 when equal.
    template <class A, class B>
    static int compareFunc(const A& a, const B& b) {
        const double ya = ref(a)._yTexture, yb = ref(b)._yTexture;
        if (ya > yb) return -1;
        if (ya < yb) return 1;
        return 0;
    }

private:
    static constexpr int LEVELS_PER_MAP_PAGE = 60;

    template <class T>
    static const auto& ref(const T& t) {
        if constexpr (requires { *t; }) return *t;
        else return t;
    }
    template <class T>
    static double coordX(const T& t) {
        const auto& o = ref(t);
        if constexpr (requires { o.x(); }) return o.x();
        else return o.x;
    }
    template <class T>
    static double coordY(const T& t) {
        const auto& o = ref(t);
        if constexpr (requires { o.y(); }) return o.y();
        else return o.y;
    }
};

}  // namespace tozzle
