/*
 * Keeps one UrlMonitor running against the probe address and turns its results into isOnline_ and
 * an event. The constructor and networkChanged both go through startMonitor, which reads the
 * address and the timeout afresh, so changed settings count from the next start of the monitor.
 * Until a new result arrives, isOnline_ keeps its last value.
 */
#include "game/Services/NetMonitorService.h"

#include <algorithm>
#include <chrono>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "platform/net/HttpLoader.h"
#include "platform/net/UrlMonitor.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

namespace {

// Held outside the service, so an address set before the service is made, or before a reset, still
// counts.
std::string& probeSlot() {
    static std::string url;  // empty: the address the settings give
    return url;
}

}  // namespace

NetMonitorService::NetMonitorService() {
    Singleton<NetMonitorService>::claim();
    startMonitor();
}

NetMonitorService::~NetMonitorService() = default;

NetMonitorService& NetMonitorService::getInstance() { return Singleton<NetMonitorService>::instance(); }

void NetMonitorService::reset() { Singleton<NetMonitorService>::reset(); }

void NetMonitorService::setProbeAddress(std::string url) { probeSlot() = std::move(url); }

std::string NetMonitorService::probeAddress() {
    if (!probeSlot().empty()) return probeSlot();
    const std::string& configured = platform::Settings::instance().network.probeAddress;
    return configured.empty() ? AppConfig::restHost() : configured;
}

void NetMonitorService::networkChanged() {
    monitor_.reset();  // drops its check under way and its listener
    startMonitor();
}

void NetMonitorService::startMonitor() {
    const int seconds = std::max(1, platform::Settings::instance().network.requestTimeoutSeconds);
    monitor_ = std::make_unique<platform::UrlMonitor>(platform::HttpLoader::shared(), probeAddress(),
                                                      std::chrono::seconds(seconds));
    monitor_->setOnStatus([this](bool available) {
        // Set before the event goes out, so listeners that ask isOnline get the new value.
        isOnline_ = available;
        dispatchEventWith(NET_STATUS_CHANGED, false, isOnline_);
    });
    monitor_->start();
}

}  // namespace tozzle
