#pragma once
// Interstitial advertisements through the ad service's native extension. Created at the
// first advertisement of a run, it sets the extension up with the platform's app id and
// signature (deployment settings, never logged); each showInterstitial asks for one ad.
#include <memory>

namespace platform {
class ChartboostExtension;
}

namespace tozzle {

class ChartboostService {
public:
    static ChartboostService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    ChartboostService();

    void showInterstitial();

private:
    std::shared_ptr<platform::ChartboostExtension> ads_;  // none when the extension is missing
};

}  // namespace tozzle
