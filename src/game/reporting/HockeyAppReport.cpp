/*
 * Turns an error trace into a plain text report and posts it as a multipart upload to the crash
 * service. Live reports and resends of stored ones share one upload path and differ in the flags
 * on the client object. That object travels with the request and returns to the base class with
 * the status or failure, where the flags decide whether the report is stored, removed or followed
 * by an exit.
 */
#include "game/reporting/HockeyAppReport.h"

#include <ctime>

#include "game/reporting/HockeyHttpClient.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Runtime.h"

namespace tozzle {

namespace {

// The default text form of a date: "Sun Dec 27 14:05:09 GMT+0100 2026".
std::string dateText(std::int64_t epochMs) {
    std::time_t t = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // tm_gmtoff is in seconds east of UTC, here turned into minutes. The sign is taken off first
    // so that the division and remainder stay positive: -12600 gives -210, then '-' and 210,
    // printed as GMT-0330.
    long offset = local.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02ld%02ld %d", days[local.tm_wday],
                  months[local.tm_mon], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign, offset / 60,
                  offset % 60, local.tm_year + 1900);
    return buf;
}

}  // namespace

HockeyAppReport::HockeyAppReport(std::string appId, std::string serviceBase, std::string packageName,
                                 const std::string& recordName, std::string version, int maxCrashes)
    : AbstractCrashReport(recordName, maxCrashes),
      appId_(std::move(appId)),
      packageName_(std::move(packageName)),
      version_(std::move(version)) {
    const auto& device = platform::Runtime::instance().deviceProfile();
    // Falls back to the application version when the device names no model.
    modelLine_ = device.model.empty() ? platform::Runtime::applicationVersion() : device.model;
    url_ = serviceBase + "/api/2/apps/" + appId_ + "/crashes/upload";
    // Comes last because the upload needs url_. It also cannot move to the base constructor, where
    // submitSOCrashLog is still pure virtual.
    resendFirst();
}

std::string HockeyAppReport::buildReport(const std::string& trace) const {
    const auto& device = platform::Runtime::instance().deviceProfile();
    std::string text;
    text += "Package: " + packageName_ + "\n";
    text += "Version: " + version_ + "\n";
    text += "OS: " + device.os + " : " + device.version + "\n";
    text += "Manufacturer: " + device.manufacturer + "\n";
    text += "Model: " + modelLine_ + "\n";
    text += "Date: " + dateText(platform::Clock::instance().epochMs()) + "\n";
    // The blank line separates the header fields from the trace.
    text += "\n";
    text += trace + "\n";
    text += "Log: ";
    return text;
}

void HockeyAppReport::submitCrashLog(const std::string& trace, bool closeApp) {
    try {
        HockeyHttpClient client;
        client.log = buildReport(trace);
        // The exit waits for the outcome: the base class ends the app once an answer or a failure
        // arrives.
        client.closeApp = closeApp;
        upload(std::move(client));
    } catch (...) {
        // nothing is sent, stored or ended on this report's account
    }
}

void HockeyAppReport::submitSOCrashLog(const std::string& text) {
    try {
        HockeyHttpClient client;
        client.log = text;
        // Marks the text as already stored. An answer other than a server error removes it and
        // sends the next one, so stored reports go out one at a time.
        client.isSharedObject = true;
        upload(std::move(client));
    } catch (...) {
    }
}

void HockeyAppReport::upload(HockeyHttpClient client) {
    platform::HttpRequest request(platform::HttpRequest::Method::Post, url_,
                                  std::chrono::milliseconds(HockeyHttpClient::TIMEOUT_MS));
    request.body = platform::HttpRequest::Multipart{
        {platform::HttpRequest::Part{PART_NAME, client.log, FILE_NAME, CONTENT_TYPE, TRANSFER_ENCODING}}};
    platform::HttpCallbacks callbacks;
    // The callbacks hold a bare this and may run after the reporter is gone. alive_ ends with the
    // reporter, so a late result is dropped before this is used. The client is captured by value
    // because the parameter does not outlive this call.
    std::weak_ptr<int> alive = alive_;
    callbacks.onResponse = [this, alive, client](const platform::HttpResponse& response) {
        if (!alive.expired()) onStatus(client, response.status);
    };
    callbacks.onFailure = [this, alive, client](const platform::HttpError&) {
        if (!alive.expired()) onError(client);
    };
    platform::HttpLoader::shared().send(std::move(request), std::move(callbacks));
}

}  // namespace tozzle
