/*
 * Reduces a score to one fill value from 0 to 1 and lets it drive the whole meter. setProgress
 * gets the value from fillFor, crops the filled picture with it, looks up the matching edge of the
 * arc through pathPoint and moves the sparkle cloud there, then fades the cloud in and out on the
 * engine's juggler. The constructor stacks the pictures from back to front, but the marks get
 * their places only on the first setProgress. Weak references to the fades let dispose remove
 * those that still run.
 */
#include "game/Ui/gameplay/controls/RainbowControl.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Ui/gameplay/controls/RaibowParticle.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"

namespace tozzle {

namespace {

// x/y of the fill edge, design units, 102 entries (99 to 101 all the arc's end).
constexpr std::array<std::array<short, 2>, 102> POS = {{
    {5, 58},    {10, 63},   {14, 67},   {19, 72},   {24, 76},   {29, 81},   {34, 85},   {39, 89},   {44, 93},   {49, 96},
    {55, 100},  {60, 104},  {66, 108},  {71, 111},  {77, 114},  {82, 118},  {88, 121},  {93, 125},  {99, 128},  {105, 130},
    {111, 133}, {117, 135}, {123, 138}, {129, 140}, {135, 143}, {141, 145}, {147, 148}, {153, 150}, {160, 151}, {166, 153},
    {172, 155}, {178, 157}, {185, 159}, {191, 161}, {197, 163}, {203, 165}, {210, 167}, {216, 169}, {222, 170}, {229, 171},
    {235, 172}, {242, 173}, {248, 174}, {254, 175}, {261, 176}, {267, 177}, {274, 178}, {280, 179}, {287, 180}, {293, 181},
    {300, 182}, {306, 182}, {313, 182}, {319, 182}, {326, 182}, {332, 182}, {339, 182}, {345, 182}, {352, 182}, {358, 182},
    {365, 182}, {371, 182}, {378, 181}, {384, 180}, {391, 180}, {397, 179}, {404, 178}, {410, 177}, {417, 176}, {423, 175},
    {430, 174}, {436, 173}, {442, 172}, {449, 171}, {455, 169}, {461, 167}, {467, 165}, {474, 163}, {480, 161}, {486, 159},
    {492, 157}, {498, 155}, {505, 153}, {511, 151}, {517, 149}, {523, 146}, {529, 143}, {535, 140}, {540, 137}, {546, 134},
    {552, 131}, {558, 129}, {564, 125}, {569, 121}, {574, 118}, {580, 114}, {585, 110}, {590, 106}, {596, 103}, {600, 99},
    {600, 99},  {600, 99},
}};

constexpr double PARTICLE_DX = 10, PARTICLE_DY = 70;  // design units from the path point
constexpr double MARK_DROP = 20;                      // design units below the path point

double scaled(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

// Gives null when the texture is missing, so each picture made here is checked before it is used.
platform::ImagePtr image(const std::string& name) {
    auto texture = ResourceManager::am().getTexture(name);
    return texture ? std::make_shared<platform::Image>(texture) : nullptr;
}

// The share of the interval [lo, hi] that p has covered; an interval of no width is
// covered once p lies beyond it.
double covered(double p, double lo, double hi) {
    // The share is not limited here: a p below lo gives a negative value and one above hi more
    // than 1. fillFor clamps the sum at the end.
    if (hi > lo) return (p - lo) / (hi - lo);
    return p > lo ? 1 : 0;
}

}  // namespace

RainbowControl::RainbowControl() {
    _bgImg = image("gm/rainbow/rainbow_empty");
    _prgImg = image("gm/rainbow/rainbow");
    _sep0 = image("gm/rainbow/lighting");
    _sep1 = image("gm/rainbow/lighting");
    if (_bgImg) addChild(_bgImg);
    if (_prgImg) addChild(_prgImg);
    // With the pivot at the bottom centre, the position set later is that of the mark's foot.
    for (auto* mark : {&_sep0, &_sep1})
        if (*mark) {
            (*mark)->setPivotX((*mark)->width() / 2);
            (*mark)->setPivotY((*mark)->height());
            addChild(*mark);
        }
    // The cloud is measured in its own coordinates and hung by its bottom centre. It stays
    // invisible until a setProgress with a fill above zero fades it in.
    _particle = std::make_shared<RaibowParticle>();
    const auto bounds = _particle->getBounds(_particle.get());
    _particle->setPivotX(bounds.x + bounds.width / 2);
    _particle->setPivotY(bounds.y + bounds.height);
    _particle->setAlpha(0);
    addChild(_particle);
}

RainbowControl::~RainbowControl() = default;

platform::Point RainbowControl::pathPoint(int index) {
    const auto& p = POS[std::clamp(index, 0, static_cast<int>(POS.size()) - 1)];
    return {static_cast<double>(p[0]), static_cast<double>(p[1])};
}

// With thresholds 1000, 2000 and 4000, 1500 points lie halfway through the second interval: 0.33 +
// 0.5 * 0.33 = 0.495. The third threshold itself gives 0.99; 5000 points give 0.66 + 1.5 * 0.33 =
// 1.155, clamped to 1.
double RainbowControl::fillFor(double p, const std::vector<double>& thresholds) {
    if (thresholds.empty()) return 0;
    double t[3];
    for (std::size_t i = 0; i < 3; ++i) t[i] = thresholds[std::min(i, thresholds.size() - 1)];
    double f;
    if (p <= t[0]) f = covered(p, 0, t[0]) * SEGMENT;
    else if (p <= t[1]) f = SEGMENT + covered(p, t[0], t[1]) * SEGMENT;
    else f = 2 * SEGMENT + covered(p, t[1], t[2]) * SEGMENT;
    // This has to come before the clamp, which would let a NaN through, and setProgress turns the
    // result into an int index.
    if (!std::isfinite(f)) return 0;
    return std::clamp(f, 0.0, 1.0);
}

void RainbowControl::setProgress(double points, const std::vector<double>& thresholds) {
    const double f = fill_ = fillFor(points, thresholds);

    // Scaling alone would squeeze the arc. Moving the right-hand texture corners to f as well
    // shows just the left part at its natural proportions: at 0.5, the left half of the picture in
    // half the width.
    if (_prgImg) {
        _prgImg->setScaleX(f);
        _prgImg->setTexCoords(1, f, 0);
        _prgImg->setTexCoords(3, f, 1);
    }

    // The fraction is cut off: a fill of 0.495 takes entry 49, the point (293, 181), and the cloud
    // goes to (303, 251) before scaling.
    const platform::Point edge = pathPoint(static_cast<int>(f * 100));
    _particle->setPosition(scaled(edge.x + PARTICLE_DX), scaled(edge.y + PARTICLE_DY));

    if (f > 0)
        if (auto* engine = platform::Engine::current()) {
            auto& clock = engine->juggler();
            // Without this the list would grow by two entries with every score change.
            std::erase_if(fades_, [](const std::weak_ptr<platform::Tween>& w) { return w.expired(); });
            // Both tweens start now. The first shows the cloud within 0.2 s, the second waits 2 s
            // and then hides it.
            auto in = clock.tween(_particle, FADE_TIME);
            in->fadeTo(1);
            auto out = clock.tween(_particle, FADE_TIME);
            out->setDelay(FADE_OUT_DELAY).fadeTo(0);
            fades_.push_back(in);
            fades_.push_back(out);
        }

    if (!_init) {
        _init = true;
        // Entries 33 and 66 are the ends of the first two segments, as SEGMENT is 0.33. The path
        // is fixed, so placing the marks once is enough.
        const platform::Point m0 = pathPoint(33), m1 = pathPoint(66);
        if (_sep0) _sep0->setPosition(scaled(m0.x), scaled(m0.y + MARK_DROP));
        if (_sep1) _sep1->setPosition(scaled(m1.x), scaled(m1.y + MARK_DROP));
    }
}

// The fades come off the shared juggler before the sprite itself is disposed; a reference whose
// tween is already gone does not lock and is skipped.
void RainbowControl::dispose() {
    if (isDisposed()) return;
    if (auto* engine = platform::Engine::current())
        for (const auto& fade : fades_)
            if (auto tween = fade.lock()) engine->juggler().remove(tween);
    fades_.clear();
    platform::Sprite::dispose();
}

}  // namespace tozzle
