/*
 * Brings the game up on a device and keeps the logical stage matched to the screen. start()
 * prepares configuration, crash reporting and log, then builds the engine that the listeners work
 * on. A turn passes through two handlers: onOrientationChanging lays out ahead with the old screen
 * sides swapped, and onOrientationChange lays out again from the size the screen then reports.
 * Both go through sizeStage, which needs the engine and the resource size to be set.
 */
#include "game/MobileStarter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "game/Common/Configs/AppConfig.h"
#include "game/Main.h"
#include "game/Services/CrashReporting.h"
#include "game/com/Log.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/Transitions.h"
#include "platform/display/ViewMode.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

namespace {
// The turn handlers run before any other listener of the runtime.
constexpr int kFirst = std::numeric_limits<int>::max();
}  // namespace

MobileStarter::MobileStarter(platform::RenderBackend* backend) : backend_(backend) {}

// The runtime's listeners capture this and use engine_, so they are removed before the engine
// goes.
MobileStarter::~MobileStarter() {
    for (auto id : listeners_) platform::Runtime::instance().removeListener(id);
    engine_.reset();
}

// Scales both sides by the longer one. A 1000 x 500 screen gives the set's full width and half of
// its height times raport(); at least one side must be above zero.
MobileStarter::StageSize MobileStarter::stageSizeFor(double screenWidth, double screenHeight) {
    const ResourceSize& set = AppConfig::resourceSize();
    double longer = std::max(screenWidth, screenHeight);
    return {screenWidth * set.width() / longer, screenHeight * set.height() / longer * set.raport()};
}

void MobileStarter::sizeStage(double screenWidth, double screenHeight) {
    StageSize size = stageSizeFor(screenWidth, screenHeight);
    engine_->stage().setStageWidth(size.width);
    engine_->stage().setStageHeight(size.height);
}

void MobileStarter::start() {
    auto& runtime = platform::Runtime::instance();
    AppConfig::deviceIdentification();
    CrashReporting::SetupCrashReporting();
    auto screen = runtime.screenSize();
    Log::init(screen.width, screen.height);
    Log::info(Log::DEFAULT, "Start App");
    // The settings were read before the log opened; what was wrong with them goes in it too.
    for (const std::string& problem : platform::Settings::instance().problems) Log::warning(Log::DEFAULT, problem);
    // stageSizeFor reads this set, so it has to be chosen before the first sizeStage call.
    AppConfig::setResourceSize(ResourceSize::SD);

    engine_ = std::make_unique<platform::Engine>([] { return std::static_pointer_cast<platform::DisplayObject>(Main::create()); },
                                                 backend_,
                                                 platform::Rectangle{0, 0, double(screen.width), double(screen.height)},
                                                 runtime.deviceProfile().gpuDriverInfo);
    engine_->setFrameRate(runtime.deviceProfile().frameRate);
    engine_->start();

    // The stage size first, then the mode, so that the first layout reads the right size.
    sizeStage(screen.width, screen.height);
    // A square screen counts as landscape, since only a width below the height gives portrait.
    engine_->stage().setViewMode(screen.width < screen.height ? platform::ViewMode::PORTRAIT
                                                              : platform::ViewMode::LANDSCAPE);

    listeners_.push_back(runtime.onActivate([this] {
        engine_->start();
        AppConfig::setIsAppActive(true);
    }));
    listeners_.push_back(runtime.onDeactivate([this] {
        engine_->stop();
        AppConfig::setIsAppActive(false);
    }));
    listeners_.push_back(
        runtime.onOrientationChanging([this](platform::OrientationEvent& e) { onOrientationChanging(e); }, kFirst));
    listeners_.push_back(runtime.onOrientationChange([this](const platform::OrientationEvent&) { onOrientationChange(); }, kFirst));
    // The driver text is lower-cased so that the search ignores case. An event without text leaves
    // it empty and the frame rate unchanged. The cast to unsigned char is needed because
    // std::tolower is undefined for negative values.
    engine_->addEventListener(platform::Engine::CONTEXT_CREATED, [this](platform::Event& e) {
        std::string driver;
        if (auto* text = e.dataAs<std::string>()) driver = *text;
        std::transform(driver.begin(), driver.end(), driver.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (driver.find("software") != std::string::npos) engine_->setFrameRate(SOFTWARE_FRAME_RATE);
    });
}

void MobileStarter::onOrientationChanging(platform::OrientationEvent& event) {
    // Android keeps the start orientation: the turn is refused.
    if (AppConfig::isAndroid()) {
        event.preventDefault();
        return;
    }
    auto& stage = engine_->stage();
    // The old stage size is read before sizeStage overwrites it; the pulse and the pivot below are
    // worked out from it.
    double w0 = stage.stageWidth(), h0 = stage.stageHeight();
    auto root = engine_->root();
    // The native screen still reports its size from before the turn.
    auto screen = platform::Runtime::instance().screenSize();
    // Width and height are swapped to get the size the screen will have after the turn.
    engine_->setViewport({0, 0, double(screen.height), double(screen.width)});
    sizeStage(screen.height, screen.width);
    if (!root) {
        stage.setViewMode(platform::isSideways(event.afterOrientation()) ? platform::ViewMode::LANDSCAPE
                                                                          : platform::ViewMode::PORTRAIT);
        return;
    }
    // Clears any scale an unfinished pulse of an earlier turn left on the root.
    root->setScale(1);
    double targetScaleX;
    if (platform::isSideways(event.afterOrientation())) {
        stage.setViewMode(platform::ViewMode::LANDSCAPE);
        // Twice the old shorter side over the longer: a 768 x 1024 portrait stage gives 2 * 768 /
        // 1024 = 1.5. The other branch gives the same 1.5 for 1024 x 768.
        targetScaleX = 2 * w0 / h0;
    } else {
        stage.setViewMode(platform::ViewMode::PORTRAIT);
        targetScaleX = 2 * h0 / w0;
    }
    // Half of the old sides, swapped: 768 x 1024 gives the point (512, 384). Pivot and position
    // are equal, so the root stays in place at scale 1 and the pulse stretches it about that
    // point.
    double px = std::trunc(h0 / 2), py = std::trunc(w0 / 2);
    root->setPivotX(px);
    root->setPivotY(py);
    root->setPosition(px, py);
    // A pulse: out and back again, 0.4 s in all.
    auto tween = std::make_shared<platform::Tween>(root, ROTATION_TWEEN_TIME, &platform::Transitions::easeOut);
    tween->animate(platform::Tween::Property::ScaleX, targetScaleX).setRepeatCount(2).setReverse(true);
    engine_->juggler().add(tween);
}

// The screen now reports its new size, so nothing is swapped here. The view mode stays as
// onOrientationChanging set it.
void MobileStarter::onOrientationChange() {
    auto screen = platform::Runtime::instance().screenSize();
    engine_->setViewport({0, 0, double(screen.width), double(screen.height)});
    sizeStage(screen.width, screen.height);
    if (auto root = engine_->root()) root->setScale(1);
}

}  // namespace tozzle
