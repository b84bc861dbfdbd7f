#pragma once
// The lowest application version that the game server demands for this platform, kept in
// the record "update", and whether this build is below it (then the scene flow shows the
// forced-update notice). Versions are in the form of AppConfig::appVersion: the major
// number, then the minor and the patch number padded to three digits each.
#include <functional>
#include <memory>
#include <string>

namespace platform {
class StorageRecord;
}

namespace tozzle {

class ServerReply;

class UpdateService {
public:
    static UpdateService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    UpdateService();

    // The stored minimum, or this build's own version when none is stored.
    void init();
    // Fetches the update policy, then calls ready once, after success and failure alike.
    void sync(std::function<void()> ready);
    // This build's version is a number below the minimum, which is a number too.
    bool forceUpdate() const;
    const std::string& minAppVersion() const { return minAppVersion_; }

private:
    void onPromo(const ServerReply* reply, const std::function<void()>& ready);  // nullptr: failed
    bool applyPromo(const ServerReply& reply);  // false when the reply is not a promo list

    std::shared_ptr<platform::StorageRecord> record_;
    std::string minAppVersion_;
};

}  // namespace tozzle
