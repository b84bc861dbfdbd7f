#pragma once
// Whether the device is online, from a reachability probe of a well-known web address:
// probed when the service starts and again after every network change of the device.
// Screens ask isOnline before anything that needs the network. Sends "net_status_changed"
// with the new isOnline (bool) after every probe result.
#include <memory>
#include <string>

#include "platform/display/EventDispatcher.h"

namespace platform {
class UrlMonitor;
}

namespace tozzle {

class NetMonitorService : public platform::EventDispatcher {
public:
    static constexpr const char* NET_STATUS_CHANGED = "net_status_changed";
    // The deployment's probe address, until the start-up sets another.

    static NetMonitorService& getInstance();
    static void reset();  // tests
    // The address probed by services made from now on.
    static void setProbeAddress(std::string url);
    // The address checked: the one set, else the settings' probe, else the game server.
    static std::string probeAddress();

    // Fails with "Singleton class, use getInstance()!" when one exists. Starts offline and
    // probes at once.
    NetMonitorService();
    ~NetMonitorService() override;

    // Nothing: calling it makes the service, and so its first probe, start early.
    void init() {}
    bool isOnline() const { return isOnline_; }
    // The device's network has changed: the probe starts anew.
    void networkChanged();

private:
    void startMonitor();

    std::unique_ptr<platform::UrlMonitor> monitor_;
    bool isOnline_ = false;
};

}  // namespace tozzle
