#pragma once
// Desktop stand-in for the interstitial-ad native extension: whether its instance exists
// here (scripted with "isSupported"), its set-up with an app id and an app signature (both
// kept out of the journal), and the request to show an interstitial, whose result (shown,
// failed, dismissed...) arrives on a later frame as the scripted outcome.
#include <functional>
#include <memory>
#include <string>

#include "platform/native/JournaledExtension.h"

namespace platform {

class ChartboostExtension : public JournaledExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.tozzlemoor.ane.Chartboost";
    static constexpr const char* JOURNAL_FILE = "native_ads.jsonl";

    using InterstitialListener = std::function<void(NativeOutcome)>;

    static std::shared_ptr<ChartboostExtension> instance();
    static void reset();  // tests

    ChartboostExtension();

    bool isSupported();
    void init(const std::string& appId, const std::string& appSignature);
    void showInterstitial();
    void setInterstitialListener(InterstitialListener listener) { listener_ = std::move(listener); }

private:
    InterstitialListener listener_;
};

}  // namespace platform
