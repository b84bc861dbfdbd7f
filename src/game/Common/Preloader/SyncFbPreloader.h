#pragma once
// The social sync screen: the maker's backdrop and the game's logo, while a guest's social
// login returns to the splash and runs the social chain. It shows no progress.
#include "game/Common/Preloader/BasePreloader.h"

namespace tozzle {

class SyncFbPreloader : public BasePreloader {
public:
    SyncFbPreloader();

protected:
    void updateView() override;
};

}  // namespace tozzle
