#pragma once
// Holder of the game's one social-network interface. The scene flow calls initApi once at
// start-up, before anything asks for fbApi.
#include <memory>

#include "game/Services/facebook/IFacebook.h"

namespace tozzle {

class FacebookService {
public:
    static FacebookService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    FacebookService();
    ~FacebookService();

    // Makes the interface: always the one that works through the device's extension.
    void initApi();
    // The interface, or nullptr before initApi.
    IFacebook* fbApi() const { return _fbApi.get(); }

private:
    std::unique_ptr<IFacebook> _fbApi;
};

}  // namespace tozzle
