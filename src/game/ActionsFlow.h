#pragma once
// The scene flow. For now only its start: the log line and the scene; the scene-flow issues
// add the loading, the splash, the login chains and the level road.
namespace tozzle {

class ActionsFlow {
public:
    static ActionsFlow& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    ActionsFlow();

    void init();
};

}  // namespace tozzle
