#pragma once
// Easing curves for tweens: each maps the elapsed ratio of a tween (0 to 1) to the ratio of
// the way travelled. Back curves overshoot, so their values leave [0, 1] in between; every
// curve gives 0 at 0 and 1 at 1. Curves are looked up by name for data-driven tweens, and
// a screen that needs its own formula registers it or hands it to the tween directly.
#include <functional>
#include <string>

namespace platform {

using Transition = std::function<double(double ratio)>;

class Transitions {
public:
    // Registered names.
    static constexpr const char* LINEAR = "linear";
    static constexpr const char* EASE_IN = "easeIn";
    static constexpr const char* EASE_OUT = "easeOut";
    static constexpr const char* EASE_IN_OUT = "easeInOut";
    static constexpr const char* EASE_IN_BACK = "easeInBack";
    static constexpr const char* EASE_OUT_BACK = "easeOutBack";
    static constexpr const char* EASE_IN_OUT_BACK = "easeInOutBack";
    static constexpr const char* EASE_OUT_ELASTIC = "easeOutElastic";

    static constexpr double BACK_OVERSHOOT = 1.70158;
    static constexpr double ELASTIC_PERIOD = 0.3;

    // The curves themselves.
    static double linear(double t);
    static double easeIn(double t);         // cubic
    static double easeOut(double t);        // cubic
    static double easeInOut(double t);      // cubic in over the first half, cubic out over the second
    static double easeInBack(double t);
    static double easeOutBack(double t);
    static double easeInOutBack(double t);  // back in over the first half of time and way, back out over the second
    static double easeOutElastic(double t);

    // The curve registered under a name; throws std::invalid_argument for an unknown name.
    static Transition get(const std::string& name);
    // Adds a curve under a name, or replaces the one registered there.
    static void registerTransition(const std::string& name, Transition transition);
};

}  // namespace platform
