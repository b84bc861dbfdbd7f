#pragma once
// The scene flow. For now only its start: the log line and the scene; the scene-flow issues
// add the loading, the splash, the login chains and the level road.
#include <memory>

namespace tozzle {

class SideBarControl;

class ActionsFlow {
public:
    static ActionsFlow& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    ActionsFlow();

    void init();

    // The side bar while one exists; a won level closes it through here.
    std::shared_ptr<SideBarControl> _sideBarPanel;
};

}  // namespace tozzle
