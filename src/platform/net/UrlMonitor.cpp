/*
 * Keeps at most one HEAD check under way, with checkId_ non-zero for as long as it is. start(),
 * networkChanged() and update() lead to check(), whose reply comes back through result(), where it
 * is decided whether the status callback runs.
 */
#include "platform/net/UrlMonitor.h"

namespace platform {

UrlMonitor::UrlMonitor(HttpLoader& loader, std::string url, std::chrono::milliseconds timeout)
    : loader_(loader), loaderLifetime_(loader.lifetime()), url_(std::move(url)), timeout_(timeout) {}

UrlMonitor::~UrlMonitor() { cancelCheck(); }

void UrlMonitor::cancelCheck() {
    // loader_ may dangle once the loader is gone, so its lifetime is tested before the reference
    // is used.
    if (checkId_ != 0 && !loaderLifetime_.expired()) loader_.cancel(checkId_);
    checkId_ = 0;
}

void UrlMonitor::start() {
    if (running_) return;
    running_ = true;
    reportNext_ = true;
    check();
}

void UrlMonitor::stop() {
    running_ = false;
    cancelCheck();
}

void UrlMonitor::networkChanged() {
    if (!running_) return;
    cancelCheck();
    reportNext_ = true;
    check();
}

void UrlMonitor::update(double elapsedSeconds) {
    // Time does not count during a check, so a slow reply cannot start a second one.
    if (!running_ || checkId_ != 0 || pollInterval_.count() <= 0) return;
    sinceResultMs_ += elapsedSeconds * 1000.0;
    if (sinceResultMs_ >= static_cast<double>(pollInterval_.count())) check();
}

void UrlMonitor::check() {
    sinceResultMs_ = 0.0;
    if (loaderLifetime_.expired()) return;
    HttpRequest request(HttpRequest::Method::Head, url_, timeout_);
    request.failOnErrorStatus = true;
    request.followRedirects = true;
    // The callbacks hold a bare this; the destructor's cancel keeps them from running on a
    // destroyed monitor.
    checkId_ = loader_.send(std::move(request), {[this](const HttpResponse&) { result(true); },
                                                 [this](const HttpError&) { result(false); }, nullptr});
}

void UrlMonitor::result(bool available) {
    checkId_ = 0;
    sinceResultMs_ = 0.0;
    const bool changed = available != available_;
    available_ = available;
    if (!changed && !reportNext_) return;
    reportNext_ = false;
    if (onStatus_) onStatus_(available);  // last: the callback may stop or destroy the monitor
}

}  // namespace platform
