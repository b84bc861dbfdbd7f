/*
 * Runs the login as a chain: init starts or reuses a session, requestLoginData fetches the
 * player's record, and announce tells the listeners how it ended. Extension events enter through
 * onExtensionEvent, while graph answers come back to the lambda passed with each request.
 * _requestKind, _onSent and _argument hold the one dialog callback in hand, so a later addRequest
 * replaces an earlier one. Deferred callbacks check _alive before they touch the object.
 */
#include "game/Services/facebook/FacebookMobile.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/Services/ConfigService.h"
#include "game/Services/DataService.h"
#include "game/Services/facebook/FacebookEvent.h"
#include "game/com/Log.h"
#include "game/profiles/UserProfile.h"
#include "platform/core/MainQueue.h"
#include "platform/native/SocialNetwork.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

namespace {

constexpr const char* OG_RANDOM_CHARS = "abcdefghijklmnopqrstuvwxyz0123456789";

// Builds the comma-separated id list for the dialog: {"1", "2"} gives "1,2", a single id has no
// comma, and an empty list gives "".
std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + ids[i];
    return out;
}

// The game's web address without its scheme: the object address is always https.
std::string withoutScheme(const std::string& url) {
    for (const char* scheme : {"https://", "http://"})
        if (url.rfind(scheme, 0) == 0) return url.substr(std::string(scheme).size());
    return url;
}

}  // namespace

FacebookMobile::FacebookMobile() : _extension(platform::SocialNetwork::shared()) {
    _extension->init(platform::Settings::instance().social.appId);
    // The weak pointer does not keep the flag alive: once the object is gone, lock() gives null
    // and the callback does nothing, without reading a member through this.
    std::weak_ptr<bool> alive = _alive;
    _listener = _extension->addEventListener([this, alive](const platform::SocialNetworkEvent& e) {
        if (auto a = alive.lock(); a && *a) onExtensionEvent(e);
    });
}

FacebookMobile::~FacebookMobile() {
    *_alive = false;
    // The flag is already false here, so an event that arrives while the listener is being removed
    // is ignored.
    _extension->removeEventListener(_listener);
}

void FacebookMobile::init(const std::string&, const std::string&) {
    if (!_extension->isSupported()) {
        // The extension would never answer: the login fails, on a later frame as any
        // answer of the network would come.
        std::weak_ptr<bool> alive = _alive;
        platform::MainQueue::instance().post([this, alive] {
            if (auto a = alive.lock(); a && *a) announce(FacebookEvent::LOG_IN_FAILED_EVENT);
        });
        return;
    }
    // A new session comes back as a LoggedIn event, which calls requestLoginData; an existing one
    // skips that step and fetches the record at once.
    if (!_extension->isAuthenticated())
        _extension->authenticate(PERMISSIONS);
    else
        requestLoginData();
}

std::string FacebookMobile::getFacebookToken() { return _extension->accessToken(); }

// A session alone is not enough: until the "me" answer has been stored this stays false, even
// though the network has accepted the login.
bool FacebookMobile::isLoggedIn() { return _extension->isSupported() && _extension->isAuthenticated() && _loginData; }

// Without support there is no session to close, but the data is still dropped and the event still
// sent, so listeners get the same outcome on every device.
void FacebookMobile::logOut() {
    if (_extension->isSupported()) _extension->logout();
    // Cleared before the announcement, so a listener that calls getLoginData finds none.
    _loginData.reset();
    announce(FacebookEvent::LOGGED_OUT_EVENT);
}

void FacebookMobile::requestLoginData() {
    _requestKind = REQ_LOGIN_DATA;
    const nlohmann::json params = {{"fields", LOGIN_DATA_FIELDS},
                                   {"method", "GET"},
                                   {"format", "json"},
                                   {"suppress_http_code", "1"},
                                   {"access_token", _extension->accessToken()}};
    std::weak_ptr<bool> alive = _alive;
    _extension->graphRequest("me", platform::SocialNetwork::GET, params,
                             [this, alive](bool ok, const nlohmann::json& data) {
                                 // The answer can arrive after this object is destroyed, so the
                                 // flag is tested before any member is used.
                                 if (auto a = alive.lock(); !a || !*a) return;
                                 // With the HTTP code suppressed, an error can come back as an
                                 // answer: only the player's record counts as login data.
                                 if (ok && data.is_object() && data.contains("id")) {
                                     // Stored before the announcement, because listeners of
                                     // LOGGED_IN_EVENT may read getLoginData and isLoggedIn
                                     // straight away.
                                     _loginData = data;
                                     announce(FacebookEvent::LOGGED_IN_EVENT);
                                     return;
                                 }
                                 Log::warning(Log::DEFAULT, "Social network: the player's data could not be read");
                                 announce(FacebookEvent::LOG_IN_FAILED_EVENT);
                             });
}

void FacebookMobile::onExtensionEvent(const platform::SocialNetworkEvent& event) {
    using Kind = platform::SocialNetworkEvent::Kind;
    switch (event.kind) {
        case Kind::LoggedIn:
            requestLoginData();
            break;
        case Kind::LoggedOut:
            announce(FacebookEvent::LOGGED_OUT_EVENT);
            break;
        case Kind::LoginCancelled:
        case Kind::LoginFailed:
            announce(FacebookEvent::LOG_IN_FAILED_EVENT);
            break;
        case Kind::DialogFinished:
            // Reports only when the last kind set was a dialog request and its caller gave a
            // callback; otherwise the event is dropped.
            if (_requestKind == COMMON_APP_REQUEST && _onSent) {
                // Taken out first: the callback may show the next dialog.
                OnSent onSent = std::move(_onSent);
                std::any argument = std::move(_argument);
                // A moved-from function or any has an unspecified value, so both members are
                // emptied explicitly. This must precede the call: clearing them afterwards would
                // erase the callback of a dialog shown from inside onSent.
                _onSent = nullptr;
                _argument.reset();
                onSent(argument);
            }
            break;
        case Kind::DialogCancelled:
        case Kind::DialogFailed:
        case Kind::RequestFailed:
        case Kind::RequestResponse:
            break;  // graph answers go to each request's own reply
    }
}

void FacebookMobile::addRequest(const std::string& message, const std::string& title, const std::string& data,
                                const std::vector<std::string>& friendIds, OnSent onSent, std::any argument) {
    if (!_extension->isSupported()) {
        // Nothing was sent, so nothing may be recorded, queued or counted as sent.
        Log::warning(Log::DEFAULT, "Social network unavailable: the request was not sent");
        return;
    }
    // The kind, callback and argument are set before the dialog is shown, so they are in place
    // when its DialogFinished event arrives.
    _requestKind = COMMON_APP_REQUEST;
    _onSent = std::move(onSent);
    _argument = std::move(argument);
    _extension->appRequest(message, title, data, nullptr, joined(friendIds), nullptr, true);
}

void FacebookMobile::ogAction(const std::string& action, const std::string& objectType, const std::string& value) {
    auto profile = DataService::refProfile();
    // Nothing is posted without a profile or when its uuid starts with "-": "-12" is skipped, "12"
    // goes on.
    if (!profile || profile->uuid().rfind("-", 0) == 0 || !_extension) return;
    _extension->graphRequest(ogObjectUrl(profile->uuid(), action, objectType, value), platform::SocialNetwork::POST,
                             nlohmann::json::object(), nullptr);
}

std::string FacebookMobile::ogObjectUrl(const std::string& profileId, const std::string& action,
                                        const std::string& objectType, const std::string& value) const {
    const auto& config = ConfigService::getInstance();
    std::string random;
    for (int i = 0; i < OG_RANDOM_LENGTH; ++i) random += OG_RANDOM_CHARS[MathUtils::randomInt(0, 36)];
    return profileId + "/" + config.appFbName() + ":" + action + "?" + objectType + "=https://" +
           withoutScheme(config.appUrl()) + "og/" + objectType + "/" + value + ":0" + "/" + random + "/" +
           AppConfig::PLATFORM();
}

void FacebookMobile::announce(const char* type) {
    FacebookEvent event(type);
    dispatchEvent(event);
}

}  // namespace tozzle
