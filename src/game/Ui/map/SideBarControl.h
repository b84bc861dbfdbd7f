#pragma once
// The slide-out menu of every scene (splash, world map, level), on the root's splash layer.
// A tab at the bottom-left corner of the stage opens it: the bar slides in from the left over
// a dim layer and offers two text buttons whose labels and actions follow the scene
// (AppConfig::currentPlace), and the sound and music switches, which SoundService stores. In
// a level the upper button, like the back key, shows the quit-level confirmation in the bar.
//
// The bar stands at x 0 and half the stage height; closed, its content lies left of the
// stage and only the tab shows; open, it stands at the open width. All its tweens run on the
// engine's shared clock and end with it. Every action happens at the end of a touch.
#include <memory>

#include "game/Common/Utils/CustomButton.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
class TouchEvent;
class Tween;
}  // namespace platform

namespace tozzle {

class ExitConfirm;

class SideBarControl : public platform::Sprite {
public:
    static constexpr double OPEN_WIDTH = 800;  // design units
    static constexpr double SLIDE_TIME = 0.5;
    static constexpr double FADE_TIME = 0.3;
    static constexpr double DIM_ALPHA = 0.4;

    SideBarControl();

    // Closes the bar; unforced, a bar that does not stand fully open only hides its shadow.
    // An exit confirmation on show goes first.
    virtual void closeBar(bool force = false);
    // The quit-level confirmation, asked for by the back key while a level runs.
    virtual void openExitConfirmation();
    // The scene has changed: the tab and borders take the scene's pictures.
    virtual void updateLabelIcon();
    // The longer side of the stage.
    static double maxW();
    void dispose() override;

    // The confirmation's buttons.
    void onExitConfirmed();
    void onExitCancelled();

    bool isOpen() const { return _isOpen; }
    double openWidth() const { return _openW; }

    std::shared_ptr<platform::Sprite> centerContayner;
    std::shared_ptr<CustomButton> _btnSound, _btnMusic;

    // The parts (tests and screenshots).
    const std::shared_ptr<CustomButton>& tabOn() const { return _tabOn; }
    const std::shared_ptr<CustomButton>& tabOff() const { return _tabOff; }
    const std::shared_ptr<CustomButton>& connectButton() const { return _btnConnect; }
    const std::shared_ptr<CustomButton>& backButton() const { return _btnBack; }
    const std::shared_ptr<platform::Quad>& dimLayer() const { return _dim; }
    const platform::ImagePtr& contaynerBg() const { return _contaynerBg; }
    const std::shared_ptr<ExitConfirm>& exitConfirm() const { return _exitConfirm; }
    const platform::ImagePtr& shadow() const { return _shadow; }

private:
    void openBar();
    // The opening's checks: no decided level end, closed and at rest.
    bool canOpen() const;
    void onCloseComplete();
    void onTouch(platform::TouchEvent& event);
    void onUpperButton();
    void onLowerButton();
    void updateView();
    void layoutEdges();
    void showMenu(bool shown);
    void showExitConfirm();
    // Takes the confirmation off the bar and disposes it, once.
    void removeExitConfirm();
    void setDecorationsVisible(bool visible);
    void showSwitchState();
    void stopTweens();
    // Tweens a target on the shared clock; the tween, or none without an engine.
    std::shared_ptr<platform::Tween> tweenOf(const platform::DisplayObjectPtr& target, double time);

    bool _isOpen = false;
    double _openW;
    std::shared_ptr<CustomButton> _tabOn, _tabOff, _btnConnect, _btnBack;
    platform::ImagePtr _logo, _cloudTop, _cloudBottom, _shadow, _contaynerBg;
    std::shared_ptr<platform::Quad> _dim;
    std::shared_ptr<ExitConfirm> _exitConfirm;
    std::shared_ptr<platform::Tween> _slide;
};

}  // namespace tozzle
