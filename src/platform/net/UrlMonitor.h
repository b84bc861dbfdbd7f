#pragma once
// Whether an address answers: a HEAD request that ends, after redirects, in a 2xx status
// counts as available;
// an error status, a failed connection or the time-out as unavailable. Checks run when the
// monitor starts, when the app reports a change of the device's network, and, with a poll
// interval set, that long after the last result, counted by update(). The results arrive
// through the HttpLoader, so the frame loop must keep polling it.
//
// The status callback runs with the result of the first check after start() and after each
// networkChanged(), and with every later result that differs from the one before.
//
// The loader should outlive the monitor; when it does not, stopping or destroying the
// monitor afterwards is harmless, and it checks no more.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpLoader.h"

namespace platform {

class UrlMonitor {
public:
    using StatusCallback = std::function<void(bool available)>;

    UrlMonitor(HttpLoader& loader, std::string url, std::chrono::milliseconds timeout);
    ~UrlMonitor();  // cancels a check under way
    UrlMonitor(const UrlMonitor&) = delete;
    UrlMonitor& operator=(const UrlMonitor&) = delete;

    void setOnStatus(StatusCallback callback) { onStatus_ = std::move(callback); }
    void setPollInterval(std::chrono::milliseconds interval) { pollInterval_ = interval; }  // 0: none

    void start();           // checks at once; does nothing while running
    void stop();            // cancels a check under way; no status afterwards; keeps available()
    void networkChanged();  // drops a check under way and checks again; nothing while stopped
    void update(double elapsedSeconds);  // the frame's elapsed time, for the poll interval

    bool running() const { return running_; }
    bool checking() const { return checkId_ != 0; }
    bool available() const { return available_; }  // false until a check has succeeded
    const std::string& url() const { return url_; }

private:
    void check();
    void result(bool available);
    void cancelCheck();  // the check under way, if any, and if the loader still exists

    HttpLoader& loader_;
    std::weak_ptr<const void> loaderLifetime_;
    std::string url_;
    std::chrono::milliseconds timeout_;
    std::chrono::milliseconds pollInterval_{0};
    StatusCallback onStatus_;
    bool running_ = false;
    bool available_ = false;
    bool reportNext_ = false;     // the next result is reported even when unchanged
    double sinceResultMs_ = 0.0;  // time since the last result, while running
    HttpLoader::RequestId checkId_ = 0;
};

}  // namespace platform
