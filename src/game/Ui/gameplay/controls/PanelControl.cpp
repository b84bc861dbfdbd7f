/*
 * Turns the points, moves and goal it is handed into a strip of pictures and a running count.
 * setProgress() stores the target and sorted thresholds, then animScoreNumbers() raises the shown
 * score step by step, re-arming itself on the shared clock until the target is reached. A
 * threshold reached on the way starts starAnimation(), whose flight ends in landStar(), where the
 * panel star changes its picture. updateView() has to run before initAnim(), because the intro
 * slides the meter to the place the layout stored. Once the intro has begun, a further layout cuts
 * it short through putAtRest().
 */
#include "game/Ui/gameplay/controls/PanelControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/GridData.h"
#include "game/Services/SoundService.h"
#include "game/Ui/gameplay/LevelRoot.h"
#include "game/Ui/gameplay/controls/RainbowControl.h"
#include "platform/display/Engine.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/Transitions.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double MOVES_SCALE = 1, SCORE_SCALE = 0.6, GOAL_SCALE = 0.8, GOAL_IMG_SCALE = 0.6;
constexpr double STAR_SCALES[3] = {0.8, 0.9, 1};
constexpr double INTRO_SCALE_TIME = 0.5, METER_TIME = 1, GOAL_DELAY = 1.4;
constexpr double STAR_DELAYS[3] = {0, 0.3, 0.6};
constexpr double STAR_GROW_TIME = 1, STAR_FLY_DELAY = 0.5, STAR_FLY_TIME = 0.6, LANDING_TIME = 0.6;
constexpr double LANDING_SPARKLE_DELAY = 0.3;
constexpr double SPARKLE_FPS = 30;

// A position in design units; updateView() passes it through scaled() before use.
struct Place {
    double x, y;
};
struct Layout {
    Place star[3], score, meter, moves, goalImg, goal;
};
// Stars follow the meter's direction. In landscape the meter starts at y 1080, turned a quarter
// counter-clockwise, and the stars climb from y 1002 to 556; in portrait it starts at x 330 and
// they run from x 404 to 832.
constexpr Layout LANDSCAPE{{{50, 1002}, {76, 840}, {70, 556}}, {124, 330}, {86, 1080}, {142, 120}, {68, 1182}, {200, 1200}};
constexpr Layout PORTRAIT{{{404, 52}, {568, 74}, {832, 66}}, {1110, 86}, {330, 74}, {142, 120}, {1286, 102}, {1422, 116}};

double scaled(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

platform::TexturePtr texture(const std::string& name, bool report = true) {
    return ResourceManager::am().getTexture(name, report);
}

// Gives null when the texture is missing, so whoever uses the result has to test it.
platform::ImagePtr image(const std::string& name) {
    auto t = texture(name);
    return t ? std::make_shared<platform::Image>(t) : nullptr;
}

// The goal's pop-in: back ease-out with an overshoot of 5.
double goalEase(double t) {
    // With u = t - 1 the curve starts at 0 and ends at 1. Halfway, u = -0.5 gives 0.25 * 2 + 1 =
    // 1.5, so the goal is half as large again as its resting size before it settles.
    const double u = t - 1;
    return u * u * (6 * u + 5) + 1;
}

// Null when no engine is running; the callers then go without the shared clock.
platform::Juggler* sharedClock() {
    auto* engine = platform::Engine::current();
    return engine ? &engine->juggler() : nullptr;
}

}  // namespace

PanelControl::PanelControl() {
    // The counters redraw at every count step: their digits are looked up once.
    for (std::size_t d = 0; d < 10; ++d) {
        counterDigits_[d] = texture("gm/num0/" + std::to_string(d));
        scoreDigits_[d] = texture("com/num0/" + std::to_string(d), false);
    }
    counterInfinite_ = texture("gm/num0/infinite");
    _pannelJuggler = std::make_shared<platform::Juggler>();
    // The panel's clock advances as an entry of the shared one, so dispose() has to take it out
    // again.
    if (auto* clock = sharedClock()) clock->add(_pannelJuggler);
    // Not a child of the panel: animScoreNumbers() hangs it on the splash layer, so that the big
    // star flies above the level. It takes no touches there.
    _animContayner = std::make_shared<platform::Sprite>();
    _animContayner->setTouchable(false);

    _rainbow = std::make_shared<RainbowControl>();
    // The meter goes in first, at index 0. updateView() relies on this when it inserts the
    // background strip at index 1, above the meter and below the stars and counters.
    addChild(_rainbow);
    _star0 = image("gm/star_empty");
    _star1 = image("gm/star_empty");
    _star2 = image("gm/star_empty");
    for (int i = 0; i < 3; ++i)
        if (auto& s = const_cast<platform::ImagePtr&>(star(i))) {
            s->alignPivot();
            s->setScale(STAR_SCALES[i]);
            addChild(s);
        }
    if (_star1) _star1->setRotation(STAR_ROTATION);
    // The score is not among the parts hidden below, and neither the intro nor putAtRest() touches
    // it.
    _scoreTF = std::make_shared<platform::Sprite>();
    _scoreTF->setScale(SCORE_SCALE);
    addChild(_scoreTF);
    _movesTF = std::make_shared<platform::Sprite>();
    addChild(_movesTF);
    _goalImg = image("pop/goal/g0");
    if (_goalImg) {
        _goalImg->alignPivot();
        _goalImg->setScale(GOAL_IMG_SCALE);
        addChild(_goalImg);
    }
    _goalTF = std::make_shared<platform::Sprite>();
    _goalTF->setScale(GOAL_SCALE);
    addChild(_goalTF);

    // Hidden until the intro.
    for (platform::DisplayObject* o : std::initializer_list<platform::DisplayObject*>{
             _movesTF.get(), _star0.get(), _star1.get(), _star2.get(), _rainbow.get(), _goalImg.get(), _goalTF.get()})
        if (o) o->setVisible(false);
}

PanelControl::~PanelControl() {
    // The steps hold the panel by plain pointer, so none may remain on the shared clock after it
    // is gone, even if dispose() was not called.
    for (auto& step : steps_) step.cancel();
}

// ---- numbers --------------------------------------------------------------------------------

void PanelControl::drawCounter(platform::Sprite& counter, int value, bool infinite) {
    // The old pictures and pivot go first, since the new digits are placed from the counter's
    // origin. A value of 100 shows the infinity picture for moves and 99 for the goal, 47 shows
    // two digits, 7 shows one, and a negative value leaves the counter empty.
    counter.removeChildren(0, -1, true);
    counter.setPivotX(0);
    counter.setPivotY(0);
    auto picture = [](const platform::TexturePtr& t) { return t ? std::make_shared<platform::Image>(t) : nullptr; };
    auto digit = [&](int d) { return picture(counterDigits_[static_cast<std::size_t>(d)]); };
    if (value > 99 && infinite) {
        if (auto img = picture(counterInfinite_)) counter.addChild(img);
    } else if (value >= 10) {
        value = std::min(value, 99);
        auto tens = digit(value / 10), units = digit(value % 10);
        if (tens) counter.addChild(tens);
        if (units) {
            // The units digit overlaps the tens by a tenth of its width and sits a quarter of its
            // height lower.
            if (tens) units->setPosition(0.9 * tens->width(), 0.25 * tens->height());
            counter.addChild(units);
        }
    } else if (value >= 0) {
        if (auto img = digit(value)) counter.addChild(img);
    }
    // Digits differ in size, so the pivot is taken anew from what was drawn.
    if (counter.numChildren() > 0) counter.alignPivot();
}

void PanelControl::setMoves(int moves) { drawCounter(*_movesTF, moves, true); }

void PanelControl::setGoal(int count) { drawCounter(*_goalTF, count, false); }

void PanelControl::initGloalType(int type) {
    auto t = texture("pop/goal/g" + std::to_string(type));
    // Without a picture for the type the previous icon stays.
    if (!t || !_goalImg) return;
    _goalImg->setTexture(t);
    // The new picture may differ in size: the image takes its size first, then the pivot is
    // derived from that.
    _goalImg->readjustSize();
    _goalImg->alignPivot();
}

void PanelControl::drawScore() {
    const double keepScale = _scoreTF->scaleX();
    _scoreTF->removeChildren(0, -1, true);
    _scoreTF->setPivotX(0);
    _scoreTF->setPivotY(0);
    double x = 0;
    // The floor of 0 keeps a minus sign out of the text; it is no digit and would index outside
    // the table.
    for (char c : std::to_string(std::max(_scoreShowValue, 0))) {
        const auto& t = scoreDigits_[static_cast<std::size_t>(c - '0')];
        if (!t) continue;  // a digit without a picture is left out
        auto img = std::make_shared<platform::Image>(t);
        img->setX(x);
        x += img->width();
        _scoreTF->addChild(img);
    }
    if (_scoreTF->numChildren() > 0) _scoreTF->alignPivot();
    _scoreTF->setScale(keepScale);
}

// ---- counting -------------------------------------------------------------------------------

void PanelControl::setProgress(double points, const std::vector<std::string>& thresholds) {
    _scoreTargetValue = static_cast<int>(points);
    std::vector<std::pair<double, std::string>> sorted;
    // Thresholds are ordered by number, not by text, which would put "1000" before "200". The two
    // lists are refilled together and stay parallel, which lets animScoreNumbers() test one for
    // emptiness and read the other.
    for (const auto& t : thresholds) sorted.emplace_back(GridData::toNumber(t), t);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    _scores.clear();
    scoreValues_.clear();
    for (auto& s : sorted) {
        _scores.push_back(s.second);
        scoreValues_.push_back(s.first);
    }
    // The first step is taken at once; the later ones come from the clock.
    animScoreNumbers(false);
}

int PanelControl::pendingSteps() const {
    // Handles of steps that have run stay in the list until the next step prunes it, so its size
    // would count too many.
    return static_cast<int>(std::count_if(steps_.begin(), steps_.end(), [](const auto& h) { return h.active(); }));
}

// One count step. Forced, it redraws even when the target is already shown, which a new layout
// needs. At 20 points per 0.1 seconds, 1000 points take about five seconds.
void PanelControl::animScoreNumbers(bool forced) {
    if (isDisposed()) return;
    // Done ahead of the early return, so the container is attached even when there is nothing to
    // count.
    if (auto root = runningRoot(); root && root->splashLayer()) root->splashLayer()->addChild(_animContayner);
    if ((_scoreShowValue >= _scoreTargetValue && !forced) || !parent() || _scores.empty()) return;

    // For example, at 490 with a target of 600 and the first threshold at 500, the step gives 510,
    // is pulled back to 500 and lights star 0; the next step goes on to 520.
    _scoreShowValue = std::min(_scoreShowValue + SCORE_STEP, _scoreTargetValue);
    // With fewer than three thresholds the remaining stars use the last one. The list cannot be
    // empty here, because the check above has returned in that case.
    auto threshold = [this](int i) {
        return i < static_cast<int>(scoreValues_.size()) ? scoreValues_[i] : scoreValues_.back();
    };
    if (_scoreStar <= 1 && _scoreShowValue > threshold(_scoreStar))
        _scoreShowValue = static_cast<int>(threshold(_scoreStar));  // the count halts on the first two stars
    drawScore();
    // One star at most is lit per step. The third has no halt, so it may light with the count
    // already past its threshold.
    if (_scoreStar <= 2 && threshold(_scoreStar) <= _scoreShowValue) {
        starAnimation(_scoreStar);
        ++_scoreStar;
        SoundService::getInstance().play(SoundService::SND_STAR);
    }
    _rainbow->setProgress(_scoreShowValue, scoreValues_);

    if (auto* clock = sharedClock()) {
        // Finished handles are dropped here, otherwise the list would grow by one with each step.
        std::erase_if(steps_, [](const platform::DelayedCallHandle& h) { return !h.active(); });
        // The follow-up is unforced, so the chain ends by itself at the check above once the
        // target is shown.
        steps_.push_back(clock->delayCall([this] { animScoreNumbers(false); }, STEP_DELAY));
    }
}

// ---- stars ----------------------------------------------------------------------------------

void PanelControl::addSparkle(double x, double y, double scale, int childIndex) {
    auto frames = ResourceManager::am().getTextures("pop/star_particle/sp_00");
    if (frames.empty()) return;
    auto clip = std::make_shared<platform::MovieClip>(frames, SPARKLE_FPS);
    clip->setLoop(false);
    clip->setPivotX(clip->width() / 2);
    clip->setPivotY(clip->height() / 2);
    clip->setScale(scale);
    clip->setPosition(x, y);
    if (childIndex >= 0) addChildAt(clip, childIndex);
    else _animContayner->addChild(clip);
    _pannelJuggler->add(clip);
    // The listener belongs to the clip, so it takes the clip by plain pointer: a shared one would
    // make the clip keep itself alive. The clock is held weakly for a sparkle that outlasts it.
    std::weak_ptr<platform::Juggler> weakClock = _pannelJuggler;
    platform::MovieClip* raw = clip.get();
    clip->addEventListener(platform::Event::COMPLETE, [weakClock, raw](platform::Event&) {
        // This shared copy keeps the clip alive while the clock and the parent let go of it.
        auto self = std::static_pointer_cast<platform::MovieClip>(raw->shared_from_this());
        if (auto c = weakClock.lock()) c->remove(self);
        raw->removeFromParent(true);
    });
}

void PanelControl::starAnimation(int index) {
    const auto& panelStar = star(index);
    if (!panelStar) return;
    auto glowTexture = texture("gm/glow", false), bigTexture = texture("gm/big_star", false);
    // Without the flight's pictures the star lands straight away, so an earned star is still
    // shown.
    if (!glowTexture || !bigTexture) {
        landStar(index);
        return;
    }
    auto glow = std::make_shared<platform::Image>(glowTexture);
    auto big = std::make_shared<platform::Image>(bigTexture);
    for (auto* img : {glow.get(), big.get()}) {
        img->setPivotX(img->width() / 2);
        img->setPivotY(img->height() / 2);
        img->setPosition(AppConfig::stageWidth() / 2, AppConfig::stageHeight() / 2);
    }
    big->setScale(0);
    big->setAlpha(0);
    big->setRotation(-PI / 2);
    glow->setAlpha(0);
    glow->setScale(0);
    // The glow is added before the big star and therefore lies behind it.
    _animContayner->addChild(glow);
    _animContayner->addChild(big);

    // Where the panel star stands now: a turn during the flight does not move the target.
    const double targetX = panelStar->x() * scaleX(), targetY = panelStar->y() * scaleX();
    platform::Image* b = big.get();
    platform::Image* g = glow.get();

    // The big star alone is tweened; the glow copies it at each update, turning the other way at
    // twice the scale.
    auto grow = _pannelJuggler->tween(big, STAR_GROW_TIME, &platform::Transitions::easeInOut);
    grow->scaleTo(2).fadeTo(1).animate(platform::Tween::Property::Rotation, 0);
    grow->setOnUpdate([b, g] {
        g->setRotation(-b->rotation());
        g->setAlpha(b->alpha());
        g->setScale(2 * b->scaleX());
    });
    // Chained behind the growth: 1 second of growing, 0.5 of waiting and 0.6 of flight, so the
    // landing begins 2.1 seconds after the threshold was reached.
    auto fly = std::make_shared<platform::Tween>(big, STAR_FLY_TIME);
    fly->setDelay(STAR_FLY_DELAY).moveTo(targetX, targetY).scaleTo(0.1).fadeTo(0);
    fly->animate(platform::Tween::Property::Rotation, PI);
    fly->setOnUpdate([this, b, g] {
        // A random draw decides whether an update leaves a sparkle, which keeps the trail sparse
        // and uneven.
        if (MathUtils::randomInt(0, 4) == 0)
            addSparkle(b->x() + 10 + 20 * MathUtils::randomFraction(), b->y() + 10 + 20 * MathUtils::randomFraction(),
                       b->scaleX());
        g->setPosition(b->x(), b->y());
        g->setRotation(-b->rotation());
        g->setAlpha(b->alpha() / 4);
        g->setScale(2 * b->scaleX());
    });
    fly->setOnComplete([this, index, b, g] {
        g->removeFromParent(true);
        b->removeFromParent(true);
        landStar(index);
    });
    grow->setNextTween(fly);
}

// A full star shrinks from twice the size onto the panel star and then hands its picture over. The
// panel star stays the same object throughout, so updateView() can go on placing it.
void PanelControl::landStar(int index) {
    const auto& panelStar = star(index);
    auto full = texture("gm/star_full");
    if (!panelStar || !full) return;
    auto landing = std::make_shared<platform::Image>(full);
    landing->setPivotX(landing->width() / 2);
    landing->setPivotY(landing->height() / 2);
    landing->setRotation(panelStar->rotation());
    landing->setPosition(panelStar->x(), panelStar->y());
    landing->setScale(2);
    landing->setAlpha(0);
    addChild(landing);
    auto tween = _pannelJuggler->tween(landing, LANDING_TIME, &platform::Transitions::easeOutBack);
    tween->scaleTo(panelStar->scaleX()).fadeTo(1);
    platform::Image* l = landing.get();
    tween->setOnComplete([this, index, l] {
        const auto& s = star(index);
        if (s && s->parent()) {
            s->setTexture(texture("gm/star_full"));
            s->readjustSize();
            s->alignPivot();
        }
        l->removeFromParent(true);
    });
    // Fires halfway through the 0.6 second landing. The depth is looked up at that moment, as a
    // rebuilt strip may have shifted the children; inserting at the star's own index puts the
    // sparkle just beneath it.
    _pannelJuggler->delayCall(
        [this, index] {
            const auto& s = star(index);
            if (!s || !s->parent()) return;
            addSparkle(s->x() + 0.2 * s->width(), s->y() + 0.2 * s->height(), 1, getChildIndex(s.get()));
        },
        LANDING_SPARKLE_DELAY);
}

// ---- intro ----------------------------------------------------------------------------------

void PanelControl::initAnim() {
    if (!_initAnim) return;
    // Cleared at the start, not at the end, so a layout arriving mid-intro already calls
    // putAtRest().
    _initAnim = false;
    auto remember = [this](const std::shared_ptr<platform::IAnimatable>& a) { intro_.push_back(a); };

    _rainbow->setRotation(landscape_ ? -PI / 2 : 0);
    // The meter begins outside its edge, to the left in landscape and above in portrait, and moves
    // in along one axis.
    if (landscape_) _rainbow->setPosition(-_rainbow->width(), meterY_);
    else _rainbow->setPosition(meterX_, -_rainbow->height());

    _movesTF->setVisible(true);
    _movesTF->setScale(0);
    _movesTF->setAlpha(0);
    auto moves = _pannelJuggler->tween(_movesTF, INTRO_SCALE_TIME, &platform::Transitions::easeOutBack);
    moves->scaleTo(MOVES_SCALE).fadeTo(1);
    remember(moves);
    // The second stage waits for the moves counter, 0.5 seconds. From there the last star settles
    // after 0.6 + 0.5 seconds and the goal after 1.4 + 0.5, ending the intro at 2.4 seconds.
    moves->setOnComplete([this, remember] {
        _rainbow->setVisible(true);
        auto meter = _pannelJuggler->tween(_rainbow, METER_TIME, &platform::Transitions::easeInOut);
        meter->moveTo(meterX_, meterY_);
        remember(meter);
        for (int i = 0; i < 3; ++i) {
            const auto& s = star(i);
            if (!s) continue;
            s->setVisible(true);
            // Stars start oversized and shrink into place, unlike the counters and the goal icon,
            // which grow from nothing.
            s->setScale(5);
            s->setAlpha(0);
            auto t = _pannelJuggler->tween(s, INTRO_SCALE_TIME, &platform::Transitions::easeOutBack);
            t->setDelay(STAR_DELAYS[i]).scaleTo(STAR_SCALES[i]).fadeTo(1);
            remember(t);
        }
        auto pop = [this, remember](const platform::DisplayObjectPtr& o, double rest) {
            if (!o) return;
            o->setVisible(true);
            o->setScale(0);
            o->setAlpha(0);
            auto t = _pannelJuggler->tween(o, INTRO_SCALE_TIME, &goalEase);
            t->setDelay(GOAL_DELAY).scaleTo(rest).fadeTo(1);
            remember(t);
        };
        pop(_goalImg, GOAL_IMG_SCALE);
        pop(_goalTF, GOAL_SCALE);
    });
}

void PanelControl::putAtRest() {
    // The intro's own tweens are removed one by one rather than purging the clock, which may also
    // be carrying a star flight. Those already gone no longer lock.
    for (const auto& weakIntro : intro_)
        if (auto a = weakIntro.lock()) _pannelJuggler->remove(a);
    intro_.clear();
    auto rest = [](const platform::DisplayObjectPtr& o, double scale) {
        if (!o) return;
        // Removing the first tween means the second stage may not have run, so what it would have
        // shown is made visible here.
        o->setVisible(true);
        o->setScale(scale);
        o->setAlpha(1);
    };
    rest(_movesTF, MOVES_SCALE);
    for (int i = 0; i < 3; ++i) rest(star(i), STAR_SCALES[i]);
    rest(_goalImg, GOAL_IMG_SCALE);
    rest(_goalTF, GOAL_SCALE);
    _rainbow->setVisible(true);
}

// ---- layout ---------------------------------------------------------------------------------

platform::SpritePtr PanelControl::makeStrip(bool landscape) const {
    auto strip = std::make_shared<platform::Sprite>();
    auto add = [&strip](const std::string& name, double x, double y) -> platform::ImagePtr {
        auto img = image(name);
        if (!img) return nullptr;
        img->setPosition(scaled(x), scaled(y));
        strip->addChild(img);
        return img;
    };
    if (landscape) {
        add("gm/star_panel", 0, 422);
        if (auto score = add("gm/score", -80, 156)) {
            // Mirrored left to right, spanning from -80 to its width - 80.
            const double width = score->width();
            score->setScaleX(-1);
            score->setX(score->x() + width);
        }
        add("gm/goal_for_horiz", 0, 1090);
        add("gm/moves", 0, 0);
    } else {
        if (auto panel = add("gm/star_panel", 166, 0)) {
            // Turned a quarter clockwise, its left edge at 166.
            panel->setRotation(PI / 2);
            // Turned clockwise about its corner, the picture extends to the left by its unturned
            // height; moving it right by that height brings the left edge back.
            panel->setX(scaled(166) + panel->texture()->height());
        }
        add("gm/moves", 0, 0);
        add("gm/score", 845, -87);
        add("gm/goal_for_vertical", 1150, 0);
    }
    return strip;
}

void PanelControl::updateView(platform::Event& event) {
    std::string mode = platform::viewModeOf(event);
    if (mode.empty() && stage()) mode = stage()->viewMode();
    // Whatever is not portrait counts as landscape, including a mode that neither the event nor
    // the stage supplied.
    landscape_ = mode != platform::ViewMode::PORTRAIT;

    if (_bgImg) {
        _bgImg->removeFromParent(true);
        _bgImg.reset();
    }
    // Before the intro the parts stay hidden and are just placed; after it has begun, its tweens
    // must be gone before the new positions are set, or the meter would slide on to the old place.
    if (!_initAnim) putAtRest();

    _bgImg = makeStrip(landscape_);
    addChildAt(_bgImg, std::min(1, numChildren()));
    const Layout& l = landscape_ ? LANDSCAPE : PORTRAIT;
    auto place = [](const platform::DisplayObjectPtr& o, Place p) {
        if (o) o->setPosition(scaled(p.x), scaled(p.y));
    };
    for (int i = 0; i < 3; ++i) place(star(i), l.star[i]);
    place(_scoreTF, l.score);
    place(_movesTF, l.moves);
    place(_goalImg, l.goalImg);
    place(_goalTF, l.goal);
    // Kept for initAnim(), which needs the meter's resting place as the goal of its slide.
    meterX_ = scaled(l.meter.x);
    meterY_ = scaled(l.meter.y);
    _rainbow->setRotation(landscape_ ? -PI / 2 : 0);
    _rainbow->setPosition(meterX_, meterY_);

    // Forced, so that the score and the meter are redrawn although the count may have finished.
    animScoreNumbers(true);
}

// ---- disposal -------------------------------------------------------------------------------

void PanelControl::dispose() {
    if (isDisposed()) return;
    // The container hangs on the splash layer, outside the panel's children, so it has to be
    // removed separately.
    if (_animContayner) {
        _animContayner->removeFromParent(true);
        _animContayner.reset();
    }
    // The tweens and delayed calls here capture the panel, so they are dropped before the panel is
    // taken apart.
    _pannelJuggler->purge();
    if (auto* clock = sharedClock()) clock->remove(_pannelJuggler);
    // With the target equal to the shown score, nothing is left to count.
    _scoreTargetValue = _scoreShowValue;
    for (auto& step : steps_) step.cancel();
    steps_.clear();
    platform::Sprite::dispose();
}

}  // namespace tozzle
