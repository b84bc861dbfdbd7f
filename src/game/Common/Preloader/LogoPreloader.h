#pragma once
// The logo loading screen: the maker's backdrop, the game's logo, the progress bar and the
// maker's logo above the bar. Up at start-up, during the login chains, after a level and on
// the way back to the splash.
#include "game/Common/Preloader/BasePreloader.h"

namespace tozzle {

class LogoPreloader : public BasePreloader {
public:
    LogoPreloader();

    void setProgress(double progress) override;

    const std::shared_ptr<platform::Image>& makerLogo() const { return _makerLogo; }

protected:
    void updateView() override;

private:
    std::shared_ptr<platform::Image> _makerLogo;
};

}  // namespace tozzle
