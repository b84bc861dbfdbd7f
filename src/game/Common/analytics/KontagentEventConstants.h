#pragma once
// The names of the game's analytics events, and the access-type values several senders
// put into their texts.
namespace tozzle {

class KontagentEventConstants {
public:
    static constexpr const char* EVT_NAME_LOGIN = "Login";
    static constexpr const char* EVT_NAME_LEVEL_START = "LevelStart";
    static constexpr const char* EVT_NAME_LEVEL_END = "LevelEnd";
    static constexpr const char* EVT_NAME_BOOSTER_USED = "BoosterUsed";
    static constexpr const char* EVT_NAME_TUTORIAL = "Tutorial";
    static constexpr const char* EVT_NAME_FLASH_LOAD_START = "FlashLoadStart";
    static constexpr const char* EVT_NAME_FLASH_LOAD_END = "FlashLoadEnd";
    static constexpr const char* EVT_NAME_LIFE_SENT = "LifeSent";
    static constexpr const char* EVT_NAME_CHAPTER_UNLOCK = "ChapterUnlock";
    static constexpr const char* EVT_BARS_SPENDING = "BarSpending";
    static constexpr const char* EVT_COINS_SPENDING = "CoinSpending";
    static constexpr const char* EVT_INVITE_FRIENDS = "Invite";
    static constexpr const char* EVT_ANDROID_PURCHASE = "andPurchase";
    static constexpr const char* EVT_IOS_PURCHASE = "iosPurchase";

    static constexpr const char* ACCESS_TYPE_FIRST_TIME = "FirstTime";  // the first start of the application
    static constexpr const char* ACCESS_TYPE_RETURNING = "Returning";
};

}  // namespace tozzle
