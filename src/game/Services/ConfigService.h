#pragma once
// The web settings that the game server hands out at start-up and the social network's
// open-graph actions need: the game's web host and the application's namespace on the
// social network (and the content host, stored only). Kept in the record "config" from the
// last good reply; until one has come, the compiled-in defaults hold.
#include <memory>
#include <string>

namespace platform {
class StorageRecord;
}

namespace tozzle {

class ServerReply;

class ConfigService {
public:
    // Deployment values used until the server has sent its own.

    static ConfigService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    ConfigService();

    // Fetches the configuration; a failed fetch changes nothing.
    void sync();
    std::string appUrl() const;     // ends in "/"
    std::string appFbName() const;

private:
    void onConfig(const ServerReply* reply);  // nullptr: the request failed
    std::string stored(const char* key) const;

    std::shared_ptr<platform::StorageRecord> record_;
};

}  // namespace tozzle
