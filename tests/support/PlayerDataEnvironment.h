#pragma once
// A game test environment for the player data: fresh storage, clock and runtime (through
// GameTestEnvironment), fresh player-data and notification services, the bundle's texts
// (which the notifications show), and a loopback game server with state that the REST
// client talks to. restart() is a process killed and started again: what
// was flushed stays on disk, everything in memory is gone.
#include <cstdint>
#include <functional>
#include <string>

#include "support/GameServerState.h"
#include "support/GameTestEnvironment.h"
#include "support/GameServer.h"

namespace tozzle::test {

class PlayerDataEnvironment : public GameTestEnvironment {
public:
    PlayerDataEnvironment();
    ~PlayerDataEnvironment();

    testsupport::GameServer server;
    testsupport::GameServerState state;

    // Starts the server with the state's resources and points the game's settings at it.
    void startServer();
    // Forgets every service, record and request in memory, without flushing anything.
    void restart();
    // Moves the application clock on and fires the timers that fell due.
    static void advance(std::int64_t ms);
    // Sets the per-request network time-out (seconds).
    static void setRequestTimeout(int seconds);

    static void resetServices();
    static void loadTexts();
};

}  // namespace tozzle::test
