/*
 * Fetches one file over HTTP, turns the reply into a picture, a text or bytes, and tells its
 * listeners by events. load() sends the request; its callbacks lead to onResponse(), which stores
 * the data and marks the asset loaded, or to onFailure(), which hands over to fail(). A reply that
 * does not decode as a picture ends in fail() as well, so failed attempts are counted in one
 * place. After a failure load() may be called again, directly or through loadDelay(); once the
 * asset is loaded it does nothing.
 */
#include "game/Common/Loader/Asset.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "game/com/Log.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/runtime/Timer.h"

namespace tozzle {

namespace {

// Matches anywhere in the name, ignoring case, so it rather masks too much: "monkey" contains
// "key" and counts as a credential.
bool looksLikeCredential(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"token", "password", "passwd", "secret", "key", "sig", "auth"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// The URL for the log: values of query parameters named like credentials become "***".
std::string maskedUrl(const std::string& url) {
    std::size_t query = url.find('?');
    if (query == std::string::npos) return url;
    std::size_t fragment = url.find('#', query);
    std::string out = url.substr(0, query + 1);
    // Only the part between '?' and '#' is examined. "a?id=1&token=abc#x" becomes
    // "a?id=1&token=***#x".
    std::string params = url.substr(query + 1, fragment == std::string::npos ? std::string::npos : fragment - query - 1);
    std::size_t at = 0;
    // The bound is inclusive so that an empty last parameter gets its turn; substr() accepts a
    // start equal to the size. The step past the end then stops the loop.
    while (at <= params.size()) {
        std::size_t end = params.find('&', at);
        if (end == std::string::npos) end = params.size();
        std::string param = params.substr(at, end - at);
        std::size_t eq = param.find('=');
        if (eq != std::string::npos && looksLikeCredential(param.substr(0, eq))) param = param.substr(0, eq + 1) + "***";
        out += param;
        if (end < params.size()) out += '&';
        at = end + 1;
    }
    if (fragment != std::string::npos) out += url.substr(fragment);
    return out;
}

}  // namespace

Asset::Asset(std::string key, std::string url, std::string type, int priority, bool critical, std::string domain,
             std::optional<FormVariables> requestVars)
    : _key(std::move(key)),
      _src(std::move(url)),
      _typeAssert(std::move(type)),
      _priority(priority),
      _critical(critical),
      _domain(std::move(domain)),
      _requestVars(std::move(requestVars)) {}

// Cancels a request still under way, so the loader does not go on fetching for an asset that is
// gone.
Asset::~Asset() { dropRequest(); }

void Asset::dropRequest() {
    if (_request) platform::HttpLoader::shared().cancel(_request);
    _request = 0;
}

void Asset::load() {
    if (_isLoaded || _isLoading) return;
    // The callbacks hold weak pointers, so a pending request does not keep the asset alive. Each
    // locks its pointer for the length of the call, which keeps the asset in place while its
    // listeners run.
    std::weak_ptr<Asset> self = weak_from_this();
    if (self.expired()) throw std::logic_error("Asset must be held by std::shared_ptr");

    using platform::HttpRequest;
    HttpRequest request(_requestVars ? HttpRequest::Method::Post : HttpRequest::Method::Get, _src, REQUEST_TIMEOUT);
    if (_requestVars) request.body = HttpRequest::Form{*_requestVars};
    // An error status arrives through onFailure() as Kind::Status, so onResponse() need not check
    // the status before it stores the body.
    request.failOnErrorStatus = true;
    if (_typeAssert == TYPE_MEDIA) {
        // Picture services answer with the address of the file; an asset sends no header
        // field that a redirect could carry elsewhere.
        request.followRedirects = true;
        request.maxBodyBytes = platform::RemoteImageLoader::MAX_BYTES;
    }

    platform::HttpCallbacks callbacks;
    callbacks.onResponse = [self](const platform::HttpResponse& r) {
        if (auto a = self.lock()) a->onResponse(r);
    };
    callbacks.onFailure = [self](const platform::HttpError& e) {
        if (auto a = self.lock()) a->onFailure(e);
    };
    callbacks.onProgress = [self](const platform::HttpCallbacks::Progress& p) {
        if (auto a = self.lock()) a->onProgress(p);
    };

    dropRequest();
    _errorText = "";
    _isLoading = true;
    _isError = false;
    _request = platform::HttpLoader::shared().send(std::move(request), std::move(callbacks));
}

void Asset::loadDelay(double ms) {
    if (_timer) return;
    // The cap keeps the conversion to a 64-bit integer in range, even for infinity; zero and
    // negative delays become 0.
    const double delay = ms > 0 ? std::min(ms, 1e12) : 0;  // also for NaN
    _timer = std::make_unique<platform::Timer>(static_cast<std::int64_t>(delay), 1);
    // Capturing the bare pointer works because the asset owns the timer. Resetting the timer comes
    // last, as it may destroy this very lambda; until then delayPending() stays true.
    _timer->onTimer([this] {
        _timer->stop();
        load();
        _timer.reset();  // the timer goes from inside its own callback, which Timer allows
    });
    _timer->start();
}

void Asset::logStatus(int status) const { Log::info(Log::DEFAULT, "Http Status:", status, toString()); }

void Asset::onProgress(const platform::HttpCallbacks::Progress& progress) {
    // The first total other than 0 is kept for the attempt. If none arrives, onResponse() takes
    // the size of the body.
    if (_bytesTotal == 0) _bytesTotal = static_cast<double>(progress.downloadTotal);
    _bytesLoaded = static_cast<double>(progress.downloaded);
    platform::Event event(PROGRESS, false, ProgressData{_bytesLoaded, _bytesTotal});
    dispatchEvent(event);
}

void Asset::onResponse(const platform::HttpResponse& response) {
    _request = 0;
    logStatus(response.status);
    const double size = static_cast<double>(response.body.size());
    _bytesLoaded = size;
    if (_bytesTotal == 0) _bytesTotal = size;

    bool media = _typeAssert == TYPE_MEDIA;
    if (media) {
        platform::RemoteImageLoader::Failure why;
        std::optional<platform::Bitmap> picture = platform::RemoteImageLoader::decode(response.body, &why);
        // Leaves before the asset is marked loaded; fail() also sets the byte counts written above
        // back to 0.
        if (!picture) return fail(IO_ERROR, "not a picture: " + why.message);
        _data = std::move(*picture);
    } else if (_typeAssert == TYPE_TEXT) {
        _data = response.body;
    } else {
        _data = std::vector<std::uint8_t>(response.body.begin(), response.body.end());
    }

    Log::info(Log::DEFAULT, "Asset loaded.", toString());
    // The flags change before the events go out, so a listener that asks isLoaded() or starts the
    // next asset sees the final state.
    _isLoaded = true;
    _isLoading = false;
    if (media) dispatchEventWith(INIT);
    dispatchEventWith(COMPLETE);
}

void Asset::onFailure(const platform::HttpError& error) {
    _request = 0;
    using Kind = platform::HttpError::Kind;
    if (error.kind == Kind::Invalid)  // refused before anything was sent
        Log::errorJSON(Log::DEFAULT, {{"type", IO_ERROR}, {"text", error.message}, {"key", _key}});
    if (error.kind == Kind::Status) logStatus(error.response.status);
    // TLS trouble is the one kind reported as SECURITY_ERROR. The text starts with the name of the
    // kind, which errorText() then passes on.
    fail(error.kind == Kind::Tls ? SECURITY_ERROR : IO_ERROR,
         std::string(platform::HttpError::kindName(error.kind)) + ": " + error.message);
}

// All state is settled before the event, because listeners act on it at once:
// AssetsLoader::onError() reads FailCount() and errorText() and may call loadDelay(). Clearing
// _bytesTotal lets a retry take its own total.
void Asset::fail(const char* type, const std::string& text) {
    _errorText = text;
    _isError = true;
    _isLoading = false;
    ++_failCount;
    _bytesLoaded = 0;
    _bytesTotal = 0;
    dispatchEventWith(type);
}

std::string Asset::logSrc() const { return maskedUrl(_src); }

std::string Asset::toString() const {
    // The URL goes in through logSrc(), because this text is written to the log.
    return "[ key:" + _key + " priority:" + logtext::of(_priority) + " critical:" + logtext::of(_critical) +
           " src:" + logSrc() + " fails:" + logtext::of(_failCount) + " type:" + _typeAssert +
           " bytesTotal:" + logtext::of(_bytesTotal) + " bytesLoaded:" + logtext::of(_bytesLoaded) + "]";
}

}  // namespace tozzle
