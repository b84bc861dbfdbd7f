/*
 * Manages the logged-in player: creates the profile from storage, merges in the server's reply and
 * login names, and refills lives over time. The timer drives livesUpdate, which works from
 * timeact_, the start of the current refill period, where 0 means that no refill is running.
 * livesUpdate and setLives call each other, so the order of their assignments matters. syncRecord
 * puts the state into the storage record, and flushLocal also flushes it. The progress, products,
 * inbox and friend lists are separate objects that the profile holds and forwards some changes to.
 */
#include "game/profiles/UserProfile.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Services/AdxAdvertising.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/NotificationService.h"
#include "game/Services/ServerService.h"
#include "game/profiles/PlayerSync.h"
#include "game/Services/StorageService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/com/Log.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/NotInGameFriends.h"
#include "game/profiles/TypedRecord.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProgress.h"
#include "platform/runtime/Timer.h"

namespace tozzle {

namespace {
constexpr const char* EVT_NAME_CHAPTER_UNLOCK = "ChapterUnlock";
constexpr double MAX_LIVES = AppConfig::MAX_LIVES;
constexpr double NEXT_LIVES_TIME = AppConfig::NEXT_LIVES_TIME;

double serverNow() { return DataService::getInstance().getServerCurrentTime(); }
}  // namespace

// A new player starts with full lives, so no refill period begins until one is spent.
UserProfile::UserProfile() : lives_(MAX_LIVES) {}

UserProfile::~UserProfile() = default;

std::shared_ptr<UserProfile> UserProfile::create(const std::string& uuid, nlohmann::json names, bool sync,
                                                 SyncCallback onSync, const std::string& copyFrom, bool newSession) {
    std::shared_ptr<UserProfile> source;
    if (!copyFrom.empty()) {
        auto sourceRecord = StorageService::getInstance().getUserProfile(copyFrom);
        // Works on a deep copy, so the profile stored under copyFrom shares nothing with the one
        // being built.
        if (auto stored = TypedRecord::load<UserProfile>(sourceRecord, RECORD_KEY)) source = TypedRecord::deepCopy(*stored);
    }
    auto record = StorageService::getInstance().getUserProfile(uuid);
    auto profile = TypedRecord::load<UserProfile>(record, RECORD_KEY);
    if (!profile) {
        profile = std::make_shared<UserProfile>();
        profile->setUuid(uuid);
        TypedRecord::put(record, RECORD_KEY, profile);
    }
    // Takes over a chosen set of fields, even when the target was already stored. Currencies,
    // lives, email and last name stay those of the target.
    if (source) {
        profile->setFirstName(source->firstName());
        profile->setGender(source->gender());
        profile->setUrl(source->url());
        profile->setLevel(source->storedLevel());
        profile->setLocale(source->locale());
        profile->setUnlockedLocations(source->unlockedLocations());
        profile->setAudienceTag(source->audienceTag());
    }
    profile->onSyncCallback = std::move(onSync);
    profile->setFBUserData(std::move(names));
    // A newly made profile has no record until here, so the setters above write nothing and the
    // flush below stores their result in one go.
    profile->record_ = record;
    profile->flushLocal();
    profile->syncFBUserData();
    if (sync) profile->syncServerData(newSession);
    return profile;
}

// Names that are no object are ignored, and a missing name leaves the present one. The result goes
// into the record without a flush, so callers that need it kept at once must flush afterwards.
void UserProfile::syncFBUserData() {
    const nlohmann::json& names = fbUserData();
    if (!names.is_object()) return;
    if (auto v = JsonValues::text(names, "firstName")) setFirstName(*v);
    if (auto v = JsonValues::text(names, "lastName")) setLastName(*v);
    syncRecord();
}

void UserProfile::syncServerData(bool newSession) {
    syncPlayerResource<UserProfile>(
        weak_from_this(), ServerService::GET_USER_DATA, uuid(),
        [](UserProfile& self, const nlohmann::json& reply) { return self.applyUserData(reply); },
        [](UserProfile& self, bool ok) {
            if (!ok) self.onSyncFailed();
            else if (self.onSyncCallback) self.onSyncCallback(true);
        }, nlohmann::json{{"newSession", newSession}});
}

// Merges a user reply into the profile. The checks come before the first setter, so a refused
// reply changes nothing.
bool UserProfile::applyUserData(const nlohmann::json& reply) {
    const nlohmann::json* props = JsonValues::member(reply, "properties");
    if (!props || !props->is_object()) return false;
    auto userId = JsonValues::text(*props, "userId");
    // A reply for another player is refused, which matters when the account has changed while the
    // request was running.
    if (!userId || *userId != uuid()) return false;
    const nlohmann::json& p = *props;
    // A key the reply leaves out keeps the present value, while a key whose value is no text
    // clears it.
    auto text = [&](const char* key, const Text& kept) -> Text {
        const nlohmann::json* v = JsonValues::member(p, key);
        return v ? JsonValues::text(*v) : kept;
    };
    // As with the texts, a missing key keeps the value, but a value that is no number becomes NaN.
    auto real = [&](const char* key, double kept) {
        const nlohmann::json* v = JsonValues::member(p, key);
        return v ? JsonValues::number(*v).value_or(std::nan("")) : kept;
    };
    auto flag = [&](const char* key, bool kept) {
        const nlohmann::json* v = JsonValues::member(p, key);
        return v ? JsonValues::flag(*v) : kept;
    };
    setEmail(text("email", email()));
    setFirstName(text("firstname", firstName()));
    setGender(text("gender", gender()));
    setIngameCoins(real("ingameCoins", ingameCoins()));
    setIngameCrystals(real("ingameMoney", ingameCrystals()));
    // Falls back to the stored level, since level() would give the length of the progress. A
    // number above MAX_LEVEL_ID is cut down to it, and NaN passes through as "not set".
    double level = real("level", storedLevel());
    setLevel(std::isnan(level) ? level : std::min(level, double(AppConfig::MAX_LEVEL_ID)));
    setLocale(text("locale", locale()));
    setMusic(flag("music", music()));
    setSound(flag("sound", sound()));
    setTimestamp(real("timestamp", timestamp()));
    setPaidUser(real("paidUser", paidUser()));
    setAudienceTag(text("audienceTag", audienceTag()).value_or(audienceTag()));
    setSessionCount(real("sessionCount", sessionCount()));
    auto locations = JsonValues::integer(p, "unlockedLocations");
    setUnlockedLocations(locations ? static_cast<int>(*locations) : unlockedLocations());

    // A reply without a usable time stamp leaves the server clock as it was.
    if (std::isfinite(timestamp())) DataService::getInstance().setServerTime(timestamp());
    // Both calls measure time on the server clock, so they have to follow setServerTime. Otherwise
    // the refill and the reminder would be worked out from the old time.
    livesUpdate();
    fullLivesNotificationUpdate();
    syncFBUserData();   // a social player's own names win over the server's
    flushLocal();
    return true;
}

void UserProfile::onSyncFailed() {
    Log::error(Log::DEFAULT, "Sync user data failed");
    if (onSyncCallback) onSyncCallback(false);
}

void UserProfile::setIngameCoins(double value) {
    // Takes the old value before it is overwritten, so listeners receive both. The event is sent
    // even when the two are equal.
    ValueChange change{ingameCoins_, value};
    ingameCoins_ = value;
    flushLocal();
    dispatchEventWith(CHANGED_COINS, false, change);
}

void UserProfile::setIngameCrystals(double value) {
    ValueChange change{ingameCrystals_, value};
    ingameCrystals_ = value;
    flushLocal();
    dispatchEventWith(CHANGED_CRYSTALS, false, change);
}

// Stores the value without flushing, so a caller that needs it on the device at once has to call
// flushLocal. An attached progress gets the new limit straight away.
void UserProfile::setUnlockedLocations(int value) {
    unlockedLocations_ = value;
    syncRecord();
    if (progress_) progress_->applyUnlock(value);
}

int UserProfile::audienceTagInt() const {
    if (audienceTag_ == "a") return 0;
    if (audienceTag_ == "b") return 1;
    // Any other tag, the empty one included, falls into this last group.
    return 2;
}

// Once a progress is attached, its length is the level. The stored number serves until then.
double UserProfile::level() const { return progress_ ? double(progress_->length()) : storedLevel(); }

void UserProfile::setProgress(std::shared_ptr<UserProgress> progress) {
    progress_ = std::move(progress);
    // The locations may have been set before the progress existed, so the limit is handed over
    // when it is attached.
    if (progress_) progress_->applyUnlock(unlockedLocations_);
}

// ---------------------------------------------------------------------------------------
// Lives

void UserProfile::setLives(double value) {
    const double before = lives_;
    // The limits apply to the lives at hand alone, so held lives are not counted here.
    lives_ = std::clamp(value, 0.0, MAX_LIVES);
    // Cleared so that the test below can tell whether livesUpdate has already renewed the
    // reminder, which spares doing it twice.
    reminded_ = false;
    livesUpdate();
    // A life taken while the refill runs moves the moment the lives are full.
    if (lives_ != before && timeact_ > 0 && !reminded_) fullLivesNotificationUpdate();
    // Lives live on the device only: a write is kept at once, so a restart neither gives
    // back a life lost nor takes one bought.
    flushLocal();
}

// Grants the lives earned since timeact_ and works out the time to the next one. Held lives count
// as present, so a life put aside for a level does not start a refill. Say a period is 100,
// timeact_ is 1000 and now is 1250: two lives are added, timeact_ becomes 1200 and newLivesTime_
// becomes 50.
void UserProfile::livesUpdate() {
    if (lives_ + heldLives_ < MAX_LIVES) {
        double now = serverNow();
        // No period is running yet, so the first one starts now and a full period has to pass
        // before a life is added.
        if (timeact_ == 0) {
            timeact_ = now;
            syncRecord();
            fullLivesNotificationUpdate();
        }
        double elapsed = now - timeact_;
        if (elapsed >= NEXT_LIVES_TIME) {
            double n = std::floor(elapsed / NEXT_LIVES_TIME);
            // Has to move before setLives, whose nested update would otherwise see the same
            // elapsed time and grant the same lives again. Moving by whole periods keeps the part
            // of the next one that has already passed.
            timeact_ += NEXT_LIVES_TIME * n;
            setLives(lives_ + n);   // runs this update once more, nested
            if (lives_ + heldLives_ >= MAX_LIVES) {
                timeact_ = 0;
                newLivesTime_ = 0;
            } else {
                newLivesTime_ = NEXT_LIVES_TIME - (now - timeact_);
            }
            flushLocal();
            fullLivesNotificationUpdate();
        } else {
            newLivesTime_ = NEXT_LIVES_TIME - elapsed;
        }
        // Sent on each update while lives are missing, so that a countdown can follow.
        dispatchEventWith(CHANGED_LIVES_TIME);
    } else if (newLivesTime_ != 0 || timeact_ != 0) {
        newLivesTime_ = 0;
        timeact_ = 0;
        flushLocal();
        dispatchEventWith(CHANGED_LIVES_TIME);
        fullLivesNotificationUpdate();
    }
}

// Replaces the reminder for full lives. The old one is removed first, so when no refill is running
// none remains.
void UserProfile::fullLivesNotificationUpdate() {
    reminded_ = true;
    NotificationService::removeLocalNotification(NotificationService::LocalFullLives);
    if (timeact_ > 0) {
        // Counts whole periods from the start of the current one. Say a period is 100, timeact_ is
        // 1000, MAX_LIVES is 5 and lives_ is 3: lives are full at 1200, and at 1050 the delay is
        // 149.
        double full = timeact_ + NEXT_LIVES_TIME * (MAX_LIVES - lives_);
        NotificationService::createLocalNotificarion(NotificationService::LocalFullLives,
                                                     static_cast<int>(full - serverNow() - 1));
    }
}

void UserProfile::livesFreeze(bool hold) {
    // setLives writes the profile itself.
    if (hold && lives_ < 1) {
        // A level started with no life left (from a login chain) holds nothing, so its
        // end cannot hand back a life that was never taken.
        flushLocal();
    } else if (hold) {
        // heldLives_ changes before setLives so that the sum livesUpdate tests stays the same.
        // With 5 of 5 lives it sees 4 + 1 and starts no refill, whereas the other order would show
        // it 4 + 0.
        heldLives_ += 1;
        setLives(lives_ - 1);
    } else if (heldLives_ > 0) {
        // Lowered first for the same reason: the returning life must not be counted as both held
        // and at hand.
        heldLives_ -= 1;
        setLives(lives_ + 1);
    } else {
        // A release with nothing held gives no life back and just writes the profile.
        flushLocal();
    }
}

void UserProfile::startTimer() {
    // A second call keeps the running timer and its count.
    if (timer_) return;
    timer_ = std::make_unique<platform::Timer>(1000);
    // The callback holds a plain this, so the timer must not outlive the profile. The profile owns
    // it, and dispose stops it.
    timer_->onTimer([this] { onTimerTick(); });
    timer_->start();
    fullLivesNotificationUpdate();
}

void UserProfile::onTimerTick() {
    livesUpdate();
    // Asks for the inbox once in every INBOX_REFRESH_TIME ticks, unless autoSync is off.
    // livesUpdate sends events, and a listener that calls dispose leaves timer_ empty, hence the
    // test of timer_ before its count is read.
    if (inbox_ && inbox_->autoSync() && timer_ && timer_->currentCount() % AppConfig::INBOX_REFRESH_TIME == 0) {
        inbox_->syncServerData();
    }
}

// ---------------------------------------------------------------------------------------

void UserProfile::unlockNextChapter(const std::string&) {
    setUnlockedLocations(unlockedLocations_ + 1);   // raises the progress's limit too
    // setUnlockedLocations does not flush, so the unlock is written here before the server is
    // told.
    flushLocal();
    // The member is already raised, so going from 2 to 3 sends 3.
    BatchRequestService::getInstance().unlockChapter(unlockedLocations_, "inapp");
    if (progress_) progress_->refreshAllProgress();
    if (inbox_) inbox_->hideUnlockGifts();
    AdxAdvertising::sendEvent(AdxAdvertising::ADX_FIRST_CHAPTER_UNLOCKED);
    // Read after the refresh, so the event carries the last open level as it stands with the new
    // chapter. Without a progress it is "0".
    std::string last = std::to_string(progress_ ? progress_->getLastOpenLevel() : 0);
    KontagentService::sendEvent2(EVT_NAME_CHAPTER_UNLOCK,
                                 {{"st1", std::to_string(unlockedLocations_)}, {"st3", last}, {"l", last}});
}

void UserProfile::updateMergeFlag() {
    if (!mergeFlagPending_) return;
    // Cleared before the other tests, so one pending flag leads to one attempt, whether or not a
    // link is found.
    mergeFlagPending_ = false;
    // The test for an empty id comes first because the next one reads its first character.
    if (uuid().empty() || uuid()[0] != '-') return;
    auto& data = DataService::getInstance();
    if (auto link = data.getAccountLink(uuid())) {
        link->setMergeRequired(true);
        data.flushLocal();
    }
}

void UserProfile::syncRecord() {
    if (record_) TypedRecord::store(*record_, RECORD_KEY, *this);
}

void UserProfile::flushLocal() {
    if (!record_) return;
    syncRecord();
    record_->flush();
}

void UserProfile::dispose() {
    // Must come first, while record_ is still set, or the last changes would not be written.
    flushLocal();
    User::dispose();
    onSyncCallback = nullptr;
    record_.reset();
    // The timer stops before the parts are released, so no tick runs on a half-emptied profile.
    if (timer_) timer_->stop();
    timer_.reset();
    if (progress_) progress_->dispose();
    if (products_) products_->dispose();
    if (inGameFriends_) inGameFriends_->dispose();
    if (notInGameFriends_) notInGameFriends_->dispose();
    progress_.reset();
    products_.reset();
    inGameFriends_.reset();
    notInGameFriends_.reset();
}

// heldLives_ and newLivesTime_ are left out: the first is not restored after a restart, and the
// second is worked out again from timeact_.
nlohmann::json UserProfile::storedProperties() const {
    nlohmann::json out = User::storedProperties();
    out["ingameCoins"] = ingameCoins_;
    out["ingameCrystals"] = ingameCrystals_;
    out["lives"] = lives_;
    out["timeact"] = timeact_;
    out["music"] = music_;
    out["sound"] = sound_;
    out["unlockedLocations"] = unlockedLocations_;
    out["sessionCount"] = sessionCount_;
    out["audienceTag"] = audienceTag_;
    return out;
}

void UserProfile::assignStoredProperties(const nlohmann::json& props) {
    User::assignStoredProperties(props);
    // Stricter than the reader in User: a value that is no number keeps the present one and does
    // not become NaN.
    auto real = [&](const char* key, double kept) { return JsonValues::number(props, key).value_or(kept); };
    auto flag = [&](const char* key, bool kept) {
        const nlohmann::json* v = JsonValues::member(props, key);
        return v && v->is_boolean() ? v->get<bool>() : kept;
    };
    // The currencies' events reach no listener yet; timeact comes before lives so that the
    // lives update run by the lives setter counts from the stored period.
    setIngameCoins(real("ingameCoins", ingameCoins_));
    setIngameCrystals(real("ingameCrystals", ingameCrystals_));
    setTimeact(real("timeact", timeact_));
    // Lives earned while the game was closed are added here, because the setter's update counts
    // the periods since the stored timeact.
    setLives(real("lives", lives_));
    setMusic(flag("music", music_));
    setSound(flag("sound", sound_));
    setUnlockedLocations(static_cast<int>(real("unlockedLocations", unlockedLocations_)));
    setSessionCount(real("sessionCount", sessionCount_));
    setAudienceTag(JsonValues::text(props, "audienceTag").value_or(audienceTag_));
}

}  // namespace tozzle
