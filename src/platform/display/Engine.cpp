/*
 * Steps the stage, clock and touch input, and draws only when something drawable has changed. The
 * first frame after start() creates the context and the root, then each frame advances time and
 * compares the drawing revision with the one last drawn. Touches arrive in native pixels and are
 * queued in stage units until the next advance; drawing applies the opposite mapping.
 */
#include "platform/display/Engine.h"

#include "platform/display/Juggler.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchProcessor.h"
#include "platform/display/DrawRevision.h"
#include "platform/render/RenderBackend.h"

namespace platform {

namespace {
// Holds the engine constructed last; the destructor clears it only if it still names the engine
// being destroyed.
Engine*& currentEngine() {
    static Engine* engine = nullptr;
    return engine;
}
}  // namespace

Engine::Engine(RootFactory rootFactory, RenderBackend* backend, const Rectangle& viewport, std::string driverInfo)
    : rootFactory_(std::move(rootFactory)),
      backend_(backend),
      viewport_(viewport),
      driverInfo_(std::move(driverInfo)),
      stage_(std::make_shared<Stage>(viewport.width, viewport.height)),
      juggler_(std::make_unique<Juggler>()),
      touches_(std::make_unique<TouchProcessor>(*stage_)) {
    if (backend_) painter_ = std::make_unique<Painter>(*backend_);
    currentEngine() = this;
}

Engine::~Engine() {
    // Screens unhook from the shared clock and the stage before the engine goes.
    juggler_->purge();
    stage_->dispose();
    if (currentEngine() == this) currentEngine() = nullptr;
}

Engine* Engine::current() { return currentEngine(); }

void Engine::start() { started_ = true; }

void Engine::stop() {
    started_ = false;
    // nextFrame() returns early while stopped, so touches in progress would get no further
    // advance.
    touches_->cancelTouches();
}

void Engine::createContext() {
    contextReady_ = true;
    dispatchEventWith(CONTEXT_CREATED, false, driverInfo_);
    if (rootFactory_ && !root_) {
        // Built after CONTEXT_CREATED has been delivered, so its listeners run before any root
        // exists. A factory that returns null raises no ROOT_CREATED, and later frames do not try
        // again.
        root_ = rootFactory_();
        if (root_) {
            // Index 0 puts the root beneath anything the listeners have already placed on the
            // stage.
            stage_->addChildAt(root_, 0);
            dispatchEventWith(ROOT_CREATED);
        }
    }
}

void Engine::restoreContext() {
    if (!contextReady_) return;  // nothing was made yet; the first frame creates it
    redraw();                    // whatever was on screen is gone with the old context
    dispatchEventWith(CONTEXT_RESTORED);
}

void Engine::handleTouch(int id, TouchPhase phase, double nativeX, double nativeY) {
    double sx = viewport_.width > 0 ? stage_->stageWidth() / viewport_.width : 1;
    double sy = viewport_.height > 0 ? stage_->stageHeight() / viewport_.height : 1;
    // With a viewport at x 100, 1600 wide, and a stage 800 wide, native x 500 becomes (500 - 100)
    // * 0.5 = 200.
    touches_->enqueue(id, phase, (nativeX - viewport_.x) * sx, (nativeY - viewport_.y) * sy);
}

void Engine::nextFrame(double seconds) {
    if (!started_) return;
    if (!contextReady_) createContext();
    advanceTime(seconds);
    // Compared after advancing, so changes made by input, the clock or the stage are drawn in this
    // same frame.
    drewLastFrame_ = drawnRevision_ != DrawRevision::current();
    if (!drewLastFrame_) return;
    render();
    // Read after drawing, so changes counted during render() do not by themselves cause another
    // frame.
    drawnRevision_ = DrawRevision::current();
}

void Engine::advanceTime(double seconds) {
    touches_->advanceTime(seconds);
    juggler_->advanceTime(seconds);
    stage_->advanceTime(seconds);
}

void Engine::render() {
    if (!backend_ || !painter_) return;
    // Target and clip are reset before clearing, so state left by earlier drawing does not carry
    // over.
    backend_->setTarget(RenderBackend::kNoTexture);
    backend_->setClip(std::nullopt);
    backend_->clear(stage_->color());
    // Stage units to native pixels of the viewport.
    Matrix projection;
    // The inverse of the scale in handleTouch(): in the same example it is 2, and stage x 200
    // lands on 200 * 2 + 100 = 500.
    projection.a = stage_->stageWidth() > 0 ? viewport_.width / stage_->stageWidth() : 1;
    projection.d = stage_->stageHeight() > 0 ? viewport_.height / stage_->stageHeight() : 1;
    projection.tx = viewport_.x;
    projection.ty = viewport_.y;
    painter_->begin(projection);
    stage_->render(*painter_);
    painter_->end();
    lastDrawCalls_ = painter_->drawCalls();
    backend_->present();
}

}  // namespace platform
