#pragma once
// Base of the full-screen loading screens that the scene flow puts on the top layer while
// resource groups load and login chains run. setProgress is the progress callback of a
// resource load; the base shows nothing. The parts the screens share (backdrop, game logo,
// progress bar) are built and laid out here; each screen lays itself out again on every
// view-mode event, keeping the scale taken at construction.
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace tozzle {

class BasePreloader : public platform::Sprite {
public:
    BasePreloader();

    // The load ratio, 0 to 1.
    virtual void setProgress(double progress);

    // The stage's shorter side over the resolution set's shorter side, taken at construction.
    double scale() const { return scale_; }

    // The progress bar and its clipped fill (none on a screen without a bar).
    const platform::SpritePtr& bar() const { return _bar; }
    const platform::SpritePtr& fillClip() const { return _fillClip; }

protected:
    // An image of the named texture of the resource manager.
    static std::shared_ptr<platform::Image> image(const std::string& name);

    void addBackdrop(const std::string& texture);
    void addGameLogo();
    void addProgressBar();
    // Moves the bar's fill: a tenth more than the ratio, whole from 0.9 on.
    void showBarProgress(double progress);

    // Places the shared parts for the stage size of now.
    void layoutBackdrop();
    void layoutGameLogo();
    void layoutProgressBar();

    // Runs on every view-mode event (also when the screen joins the stage).
    virtual void updateView() {}

    double scale_ = 1;
    std::shared_ptr<platform::Image> _backdrop, _gameLogo, _fill;
    platform::SpritePtr _bar, _fillClip;
};

}  // namespace tozzle
