/*
 * Computes the easing formulas and keeps them in one shared table that get() reads and
 * registerTransition() writes. The in-out curves are built from the in and out curves at half
 * scale, so a change to one of those changes them as well.
 */
#include "platform/display/Transitions.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

namespace platform {

namespace {

// The table is built on first use, so a lookup during static initialisation elsewhere still finds
// the built-in curves.
std::unordered_map<std::string, Transition>& registry() {
    static std::unordered_map<std::string, Transition> curves{
        {Transitions::LINEAR, &Transitions::linear},
        {Transitions::EASE_IN, &Transitions::easeIn},
        {Transitions::EASE_OUT, &Transitions::easeOut},
        {Transitions::EASE_IN_OUT, &Transitions::easeInOut},
        {Transitions::EASE_IN_BACK, &Transitions::easeInBack},
        {Transitions::EASE_OUT_BACK, &Transitions::easeOutBack},
        {Transitions::EASE_IN_OUT_BACK, &Transitions::easeInOutBack},
        {Transitions::EASE_OUT_ELASTIC, &Transitions::easeOutElastic},
    };
    return curves;
}

}  // namespace

double Transitions::linear(double t) { return t; }

double Transitions::easeIn(double t) { return t * t * t; }

double Transitions::easeOut(double t) {
    double u = t - 1;
    return u * u * u + 1;
}

double Transitions::easeInOut(double t) {
    // Both halves meet at 0.5. For example, 0.25 gives 0.5 * 0.5³ = 0.0625 and 0.75 gives 0.4375 +
    // 0.5 = 0.9375.
    return t < 0.5 ? 0.5 * easeIn(2 * t) : 0.5 * easeOut(2 * t - 1) + 0.5;
}

double Transitions::easeInBack(double t) {
    constexpr double s = BACK_OVERSHOOT;
    // Negative while t < s / (s + 1), about 0.63: at 0.5 it is about -0.088.
    return t * t * ((s + 1) * t - s);
}

double Transitions::easeOutBack(double t) {
    constexpr double s = BACK_OVERSHOOT;
    double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}

double Transitions::easeInOutBack(double t) {
    return t < 0.5 ? 0.5 * easeInBack(2 * t) : 0.5 * easeOutBack(2 * t - 1) + 0.5;
}

double Transitions::easeOutElastic(double t) {
    // The formula only comes near its ends; pin them so a finished tween lands exactly.
    if (t <= 0) return 0;
    // Without this the formula would end at about 1.0005.
    if (t >= 1) return 1;
    constexpr double p = ELASTIC_PERIOD;
    // A quarter-period shift starts the sine at -1, which cancels the + 1 at t = 0.
    constexpr double s = p / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi / p) + 1;
}

Transition Transitions::get(const std::string& name) {
    auto& curves = registry();
    auto it = curves.find(name);
    if (it == curves.end()) throw std::invalid_argument("Unknown transition: " + name);
    // Returns a copy, so replacing the name later leaves curves already handed out unchanged.
    return it->second;
}

void Transitions::registerTransition(const std::string& name, Transition transition) {
    // Refused here because calling an empty function would throw only once a tween runs.
    if (!transition) throw std::invalid_argument("Empty transition: " + name);
    registry()[name] = std::move(transition);
}

}  // namespace platform
