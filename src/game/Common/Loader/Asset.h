#pragma once
// One file fetched by URL over HTTP(S): a picture (TYPE_MEDIA), a text (TYPE_TEXT) or plain
// bytes (TYPE_STREAM), by GET or, with form variables, by POST. It keeps byte progress,
// counts its failed attempts and can retry itself after a delay; it reports through events.
//
// What arrives is only ever decoded: a picture must be PNG or JPEG (told by its bytes, not
// by what the server says) and becomes a Bitmap; anything else given as media is an I/O
// error. Nothing downloaded is run.
//
// Events (plain, without data unless noted): COMPLETE; IO_ERROR and SECURITY_ERROR, one per
// failed attempt (TLS failures are security errors); PROGRESS with ProgressData; INIT
// (media) right before COMPLETE. A request the HTTP loader refuses (a bad address, a scheme
// other than http or https) fails like any other attempt, from the next poll.
//
// Held by std::shared_ptr: load() needs it, so the asset outlives its own callbacks.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/display/EventDispatcher.h"
#include "platform/net/HttpLoader.h"

namespace platform {
class Timer;
}

namespace tozzle {

class Asset : public platform::EventDispatcher, public std::enable_shared_from_this<Asset> {
public:
    static constexpr const char* TYPE_MEDIA = "TYPE_MEDIA";
    static constexpr const char* TYPE_TEXT = "TYPE_TEXT";
    static constexpr const char* TYPE_STREAM = "TYPE_STREAM";

    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* IO_ERROR = "ioError";
    static constexpr const char* SECURITY_ERROR = "securityError";
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* INIT = "init";

    static constexpr double DEFAULT_DELAY = 1000;                          // ms, loadDelay()
    static constexpr std::chrono::milliseconds REQUEST_TIMEOUT{30000};     // every attempt ends

    using FormVariables = std::vector<platform::HttpRequest::FormField>;
    // Nothing, the picture, the text or the bytes.
    using Data = std::variant<std::monostate, platform::Bitmap, std::string, std::vector<std::uint8_t>>;
    struct ProgressData {
        double bytesLoaded = 0;
        double bytesTotal = 0;
    };

    // `domain` and the security domain name the code and security domains of a media load;
    // our picture decoder has no such notion, so they are kept for the callers only.
    Asset(std::string key, std::string url, std::string type, int priority = 0, bool critical = true,
          std::string domain = "", std::optional<FormVariables> requestVars = std::nullopt);
    ~Asset() override;

    // Starts an attempt unless the asset is loaded or loading.
    void load();
    // Calls load() once after `ms` (on the runtime's timers), unless a delayed call waits.
    void loadDelay(double ms = DEFAULT_DELAY);

    const std::string& key() const { return _key; }
    const std::string& src() const { return _src; }
    const std::string& typeAssert() const { return _typeAssert; }
    int priority() const { return _priority; }
    bool isCritical() const { return _critical; }
    const std::string& domain() const { return _domain; }
    const Data& data() const { return _data; }
    const platform::Bitmap* bitmap() const { return std::get_if<platform::Bitmap>(&_data); }
    const std::string* text() const { return std::get_if<std::string>(&_data); }
    const std::vector<std::uint8_t>* bytes() const { return std::get_if<std::vector<std::uint8_t>>(&_data); }
    bool isLoaded() const { return _isLoaded; }
    bool isLoading() const { return _isLoading; }
    bool isError() const { return _isError; }
    const std::string& errorText() const { return _errorText; }
    int FailCount() const { return _failCount; }
    double bytesLoaded() const { return _bytesLoaded; }
    double bytesTotal() const { return _bytesTotal; }
    bool delayPending() const { return _timer != nullptr; }

    bool checkPolicyFile() const { return _checkPolicyFile; }
    void setCheckPolicyFile(bool check) { _checkPolicyFile = check; }
    const std::string& securityDomain() const { return _securityDomain; }
    void setSecurityDomain(const std::string& domain) { _securityDomain = domain; }

    // "[ key:k priority:0 critical:true src:... fails:0 type:TYPE_TEXT bytesTotal:0 bytesLoaded:0]";
    // values of query parameters that look like credentials are masked.
    std::string toString() const;
    // The URL as the log shows it, credentials masked.
    std::string logSrc() const;

protected:
    std::shared_ptr<const void> keepAlive() const override { return weak_from_this().lock(); }

private:
    void onResponse(const platform::HttpResponse& response);
    void onFailure(const platform::HttpError& error);
    void onProgress(const platform::HttpCallbacks::Progress& progress);
    void logStatus(int status) const;
    void fail(const char* type, const std::string& text);
    void dropRequest();

    std::string _key;
    std::string _src;
    std::string _typeAssert;
    int _priority;
    bool _critical;
    std::string _domain;
    std::optional<FormVariables> _requestVars;
    bool _checkPolicyFile = false;
    std::string _securityDomain;
    bool _isLoaded = false;
    bool _isLoading = false;
    bool _isError = false;
    std::string _errorText;
    int _failCount = 0;
    double _bytesLoaded = 0;
    double _bytesTotal = 0;
    Data _data;
    platform::HttpLoader::RequestId _request = 0;  // the attempt under way, 0 when none
    std::unique_ptr<platform::Timer> _timer;       // the delayed load, when one waits
};

}  // namespace tozzle
