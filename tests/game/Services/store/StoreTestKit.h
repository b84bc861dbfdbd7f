#pragma once
// Shared set-up of the store tests: fresh player-data services (PlayerDataEnvironment), the
// store, analytics, attribution and ad services dropped before and after each test, the
// native stand-ins made afresh, the bundle folder as the application directory (for the
// embedded catalogue), and helpers for a logged-in player and a catalogue of one's own.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/analytics/TozzleAnalytics.h"
#include "game/Services/AdxAdvertising.h"
#include "game/Services/ChartboostService.h"
#include "game/Services/DataService.h"
#include "game/Services/Locale.h"
#include "game/Services/ProductService.h"
#include "game/Services/StorageService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/Services/purchase/InAppPurchase.h"
#include "game/Services/purchase/ShopPopups.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/native/AdxExtension.h"
#include "platform/native/AndroidBilling.h"
#include "platform/native/IOSStore.h"
#include "platform/native/KindleStore.h"
#include "platform/native/ChartboostExtension.h"
#include "platform/native/KontagentExtension.h"
#include "platform/native/SessionAnalyticsExtension.h"
#include "platform/core/MainQueue.h"
#include "platform/runtime/AppDirectory.h"
#include "platform/storage/StorageRecord.h"
#include "support/PlayerDataEnvironment.h"
#include "support/StorePlayer.h"

namespace tozzle::test {

inline void resetStoreServices() {
    ProductService::reset();
    InAppPurchase::reset();
    platform::AndroidBilling::reset();
    platform::IOSStore::reset();
    platform::KindleStore::reset();
    ShopPopups::reset();
    AdxAdvertising::reset();
    ChartboostService::reset();
    TozzleAnalytics::reset();
    KontagentService::reset();
    platform::KontagentExtension::reset();
    platform::AdxExtension::reset();
    platform::SessionAnalyticsExtension::reset();
    platform::ChartboostExtension::reset();
}

inline std::string fixture(const std::string& name) {
    return readFile(std::filesystem::path(TOZZLE_FIXTURES_DIR) / "store" / name);
}

class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        resetStoreServices();
        platform::AppDirectory::setPath(std::filesystem::path(TOZZLE_BUNDLE_DIR).parent_path());
    }
    ~StoreTest() override {
        resetStoreServices();
        Locale::reset();
        ResourceManager::reset();
        platform::AppDirectory::reset();
    }

    // A player made current, with progress (last open level `lastOpen`) and products, as a
    // login leaves it.
    std::shared_ptr<UserProfile> login(const std::string& uuid, double coins = 0, double crystals = 0,
                                       int lastOpen = 1) {
        return logInPlayer(uuid, coins, crystals, lastOpen);
    }

    // Makes `xml` the player's stored catalogue and loads it.
    static void useCatalogue(const std::string& uuid, const std::string& xml) {
        auto record = StorageService::getInstance().getProducts(uuid);
        record->data()["xml"] = xml;
        record->flush();
        ProductService::getInstance().loadLocalProducts(uuid);
    }

    // Every event the analytics extension got: its seven texts, the payload parsed.
    static std::vector<nlohmann::json> analyticsEvents() {
        std::vector<nlohmann::json> out;
        for (const auto& args : platform::KontagentExtension::instance()->argsOf("customEvent")) {
            nlohmann::json e = args;
            e[6] = nlohmann::json::parse(args[6].get<std::string>());
            out.push_back(e);
        }
        return out;
    }

    PlayerDataEnvironment env;
};

}  // namespace tozzle::test
