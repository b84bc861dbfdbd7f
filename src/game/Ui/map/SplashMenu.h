#pragma once
// The splash scene's screen: a full-stage picture with the game's logo, a Play button and a
// Connect button for the social network. The scene flow builds a new one each time the
// splash is shown, wires the callbacks and puts it on the splash layer under the side bar.
// Play runs onPlay for a connected player and onPlayGuest otherwise; Connect runs onConnect.
// Buttons act at the end of a touch on them.
#include <functional>
#include <memory>

#include "game/Common/Utils/CustomButton.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class SplashMenu : public platform::Sprite {
public:
    static constexpr double BACKGROUND_SCALE = 2;
    static constexpr double LOGO_SCALE_PORTRAIT = 1;
    static constexpr double LOGO_SCALE_LANDSCAPE = 0.7;

    SplashMenu();

    std::function<void()> onPlay;        // Play of a connected player
    std::function<void()> onPlayGuest;   // Play of a guest
    std::function<void()> onConnect;     // Connect

    // True exactly when the Connect button is hidden; writing true hides it.
    bool isConnected() const;
    void setIsConnected(bool connected);

    const std::shared_ptr<CustomButton>& playButton() const { return _btnPlay; }
    const std::shared_ptr<CustomButton>& connectButton() const { return _btnConnect; }
    const std::shared_ptr<platform::Image>& logo() const { return _logo; }
    const platform::ImagePtr& background() const { return _background; }

private:
    void updateView(const std::string& viewMode);
    void onTouch(platform::TouchEvent& event);

    platform::ImagePtr _background;
    std::shared_ptr<platform::Image> _logo;
    std::shared_ptr<CustomButton> _btnPlay, _btnConnect;
};

}  // namespace tozzle
