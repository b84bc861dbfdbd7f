#pragma once
// The base of analytics modules: the texts several senders share, the service's API keys,
// and the two operations a module forwards. Only a subclass can make one: the constructor
// wants an access token that only subclasses can obtain.
#include <string>

#include <nlohmann/json.hpp>

namespace tozzle {

class KontagentModuleBase {
public:
    static constexpr const char* ABSTRACT_CLASS_ERROR = "This is abstract class and cannot be instantiated directly.";
    static constexpr const char* ABSTRACT_METHOD_ERROR = "This is abstract method! You must override it in subclass";

    static constexpr const char* ST2_MAP = "map";                      // a level started from the map
    static constexpr const char* ST2_TRY_AGAIN = "TryAgain";           // restarted from the lose popup
    static constexpr const char* ST2_PREVIOUS_LEVEL = "PreviousLevel"; // from the entry popup after a win
    static constexpr const char* ST2_FB_CONNECT = "FB-Connect";        // login through the social network
    static constexpr const char* ST2_GUEST_CONNECT = "Guest-Connect";  // login as a guest

    virtual ~KontagentModuleBase() = default;
    KontagentModuleBase(const KontagentModuleBase&) = delete;
    KontagentModuleBase& operator=(const KontagentModuleBase&) = delete;

    // Both throw ABSTRACT_METHOD_ERROR here.
    virtual void customEvent(const std::string& eventName, const std::string& st1, const std::string& st2,
                             const std::string& st3, const std::string& l, const std::string& v,
                             nlohmann::json payload);
    virtual void revenueTracking(int value, const std::string& currency);

protected:
    class AccessToken {
        friend class KontagentModuleBase;
        AccessToken() = default;
    };
    static const AccessToken* accessToken();

    // Throws ABSTRACT_CLASS_ERROR without the token.
    explicit KontagentModuleBase(const AccessToken* token);

    // Deployment settings; never logged.
    static const std::string& androidApiKey();
    static const std::string& iosApiKey();
};

}  // namespace tozzle
