#pragma once
// Session analytics: once per run, as the scene flow's first step, hands the session
// service the running platform's key and the application version, opens a session and
// closes it one second later on the display engine's shared clock. No key is ever logged.
namespace tozzle {

class TozzleAnalytics {
public:
    static constexpr const char* SINGLETON_ERROR = "Singletone class!!!";
    static constexpr double SESSION_SECONDS = 1;  // from the session's start to its stop

    static TozzleAnalytics& Instance();
    static void reset();  // tests
    // Throws SINGLETON_ERROR when one exists.
    TozzleAnalytics();

    void init();
};

}  // namespace tozzle
