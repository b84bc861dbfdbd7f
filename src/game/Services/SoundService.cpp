/*
 * Defines the game's fixed sounds, routes them to seven channel groups and keeps the sound and
 * music switches in step with the stored record. A request to play or fade goes from the entry's
 * channel name through groupOrLog to a SoundGroup; an unknown name is logged and dropped.
 * setSoundOn and setMusicOn change the groups through switchSound and switchMusic and then write
 * the record, while going to the background calls the switch functions directly, so that the
 * muting is not what gets stored.
 */
#include "game/Services/SoundService.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Services/StorageService.h"
#include "game/com/Log.h"
#include "platform/storage/StorageRecord.h"

namespace tozzle {

namespace {

// A stored switch; a missing (or unreadable) key counts as on.
bool storedSwitch(const platform::StorageRecord& record, const char* key) {
    // Only a real JSON boolean can switch something off: {"soundOn": false} gives false, while
    // {"soundOn": 0}, a null record or an absent field gives true.
    const auto& data = record.data();
    if (!data.is_object()) return true;
    auto it = data.find(key);
    return it == data.end() || !it->is_boolean() || it->get<bool>();
}

}  // namespace

// The channel of an entry must be one that the constructor creates a group for. A new sound needs
// its definition here, its declaration in the class and a row in table(); without the row it can
// still be played, but byName does not find it.
const SoundEntry SoundService::SND_MAP{"snd_map", CHANNEL_MUSIC, 9999};
const SoundEntry SoundService::SND_GAMEFIELD{"snd_gamefield", CHANNEL_MUSIC, 9999};
const SoundEntry SoundService::SND_TRANSITION{"snd_transition", CHANNEL_MUSIC};
const SoundEntry SoundService::SND_CLICK_V1{"snd_click_v1", CHANNEL_CONTROLS};
const SoundEntry SoundService::SND_CLICK_V2{"snd_click_v2", CHANNEL_CONTROLS};
const SoundEntry SoundService::SND_LEVELEND{"snd_levelend", CHANNEL_CONTROLS};
const SoundEntry SoundService::SND_SPLASHTIME{"snd_splashtime", CHANNEL_CONTROLS};
const SoundEntry SoundService::SND_MESSAGE{"snd_message", CHANNEL_CONTROLS};
const SoundEntry SoundService::SND_BUYBARS{"snd_buybars", CHANNEL_CONTROLS};
const SoundEntry SoundService::SND_BUYCOINS{"snd_buycoins", CHANNEL_CONTROLS};
const SoundEntry SoundService::SND_BUYLIVES{"snd_buylives", CHANNEL_CONTROLS};
const SoundEntry SoundService::SND_LOOSE{"snd_loose", CHANNEL_CONTROLS};
const SoundEntry SoundService::SND_WIN{"snd_win", CHANNEL_CONTROLS};
const SoundEntry SoundService::SND_GOALS_V1{"snd_goals_v1", CHANNEL_INFO};
const SoundEntry SoundService::SND_GOALS_V2{"snd_goals_v2", CHANNEL_INFO};
const SoundEntry SoundService::SND_GOALS_V3{"snd_goals_v3", CHANNEL_INFO};
const SoundEntry SoundService::SND_GOALS_V4{"snd_goals_v4", CHANNEL_INFO};
const SoundEntry SoundService::SND_GOALS_V5{"snd_goals_v5", CHANNEL_INFO};
const SoundEntry SoundService::SND_STAR{"snd_star", CHANNEL_INFO};
// byName reaches this family by number, so the constants run from 0 to 14 without a gap. A caller
// has to keep its number in that range, since "SND_EL_SELECT15" gives nullptr.
const SoundEntry SoundService::SND_EL_SELECT0{"snd_el_select0", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT1{"snd_el_select1", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT2{"snd_el_select2", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT3{"snd_el_select3", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT4{"snd_el_select4", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT5{"snd_el_select5", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT6{"snd_el_select6", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT7{"snd_el_select7", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT8{"snd_el_select8", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT9{"snd_el_select9", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT10{"snd_el_select10", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT11{"snd_el_select11", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT12{"snd_el_select12", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT13{"snd_el_select13", CHANNEL_SELECT};
const SoundEntry SoundService::SND_EL_SELECT14{"snd_el_select14", CHANNEL_SELECT};
const SoundEntry SoundService::SND_LINEEXPL{"snd_lineexpl", CHANNEL_EXPLOSION};
const SoundEntry SoundService::SND_BOMBEXPL{"snd_bombexpl", CHANNEL_EXPLOSION};
const SoundEntry SoundService::SND_COLOREXPL{"snd_colorexpl", CHANNEL_EXPLOSION};
const SoundEntry SoundService::SND_MULTIPLEEXPL_V1{"snd_multipleexpl_v1", CHANNEL_EXPLOSION};
const SoundEntry SoundService::SND_MULTIPLEEXPL_V2{"snd_multipleexpl_v2", CHANNEL_EXPLOSION};
const SoundEntry SoundService::SND_MATCH7{"snd_match7", CHANNEL_MATCH};
const SoundEntry SoundService::SND_MATCH10{"snd_match10", CHANNEL_MATCH};
const SoundEntry SoundService::SND_MATCH14{"snd_match14", CHANNEL_MATCH};
const SoundEntry SoundService::SND_BOOSTER_APPEAR{"snd_boosterappear", CHANNEL_INFO};
const SoundEntry SoundService::SND_BOOSTERSELECT{"snd_boosterselect", CHANNEL_MATCH};
const SoundEntry SoundService::SND_EL_DISAPPEAR{"snd_el_disappear", CHANNEL_REMOVE};
const SoundEntry SoundService::SND_EL_FALL{"snd_el_fall", CHANNEL_REMOVE};
const SoundEntry SoundService::SND_OBSTACLE_V1{"snd_obstacle_v1", CHANNEL_INFO};
const SoundEntry SoundService::SND_OBSTACLE_V2{"snd_obstacle_v2", CHANNEL_INFO};
const SoundEntry SoundService::SND_OBSTACLE_V3{"snd_obstacle_v3", CHANNEL_INFO};

const std::vector<SoundService::NamedEntry>& SoundService::table() {
    // Built once, on the first call. The rows hold the addresses of the constants, not copies, so
    // what byName returns is the constant itself and callers do not own it.
    static const std::vector<NamedEntry> rows = {
        {"SND_MAP", &SND_MAP}, {"SND_GAMEFIELD", &SND_GAMEFIELD}, {"SND_TRANSITION", &SND_TRANSITION},
        {"SND_CLICK_V1", &SND_CLICK_V1}, {"SND_CLICK_V2", &SND_CLICK_V2}, {"SND_LEVELEND", &SND_LEVELEND},
        {"SND_SPLASHTIME", &SND_SPLASHTIME}, {"SND_MESSAGE", &SND_MESSAGE}, {"SND_BUYBARS", &SND_BUYBARS},
        {"SND_BUYCOINS", &SND_BUYCOINS}, {"SND_BUYLIVES", &SND_BUYLIVES}, {"SND_LOOSE", &SND_LOOSE},
        {"SND_WIN", &SND_WIN}, {"SND_GOALS_V1", &SND_GOALS_V1}, {"SND_GOALS_V2", &SND_GOALS_V2},
        {"SND_GOALS_V3", &SND_GOALS_V3}, {"SND_GOALS_V4", &SND_GOALS_V4}, {"SND_GOALS_V5", &SND_GOALS_V5},
        {"SND_STAR", &SND_STAR}, {"SND_EL_SELECT0", &SND_EL_SELECT0}, {"SND_EL_SELECT1", &SND_EL_SELECT1},
        {"SND_EL_SELECT2", &SND_EL_SELECT2}, {"SND_EL_SELECT3", &SND_EL_SELECT3}, {"SND_EL_SELECT4", &SND_EL_SELECT4},
        {"SND_EL_SELECT5", &SND_EL_SELECT5}, {"SND_EL_SELECT6", &SND_EL_SELECT6}, {"SND_EL_SELECT7", &SND_EL_SELECT7},
        {"SND_EL_SELECT8", &SND_EL_SELECT8}, {"SND_EL_SELECT9", &SND_EL_SELECT9}, {"SND_EL_SELECT10", &SND_EL_SELECT10},
        {"SND_EL_SELECT11", &SND_EL_SELECT11}, {"SND_EL_SELECT12", &SND_EL_SELECT12}, {"SND_EL_SELECT13", &SND_EL_SELECT13},
        {"SND_EL_SELECT14", &SND_EL_SELECT14}, {"SND_LINEEXPL", &SND_LINEEXPL}, {"SND_BOMBEXPL", &SND_BOMBEXPL},
        {"SND_COLOREXPL", &SND_COLOREXPL}, {"SND_MULTIPLEEXPL_V1", &SND_MULTIPLEEXPL_V1}, {"SND_MULTIPLEEXPL_V2", &SND_MULTIPLEEXPL_V2},
        {"SND_MATCH7", &SND_MATCH7}, {"SND_MATCH10", &SND_MATCH10}, {"SND_MATCH14", &SND_MATCH14},
        {"SND_BOOSTER_APPEAR", &SND_BOOSTER_APPEAR}, {"SND_BOOSTERSELECT", &SND_BOOSTERSELECT}, {"SND_EL_DISAPPEAR", &SND_EL_DISAPPEAR},
        {"SND_EL_FALL", &SND_EL_FALL}, {"SND_OBSTACLE_V1", &SND_OBSTACLE_V1}, {"SND_OBSTACLE_V2", &SND_OBSTACLE_V2},
        {"SND_OBSTACLE_V3", &SND_OBSTACLE_V3},
    };
    return rows;
}

// Walks the table from the start and compares the text exactly, case included. The key is the
// constant's name and not the sound's own: "SND_MAP" finds an entry, "snd_map" gives nullptr.
const SoundEntry* SoundService::byName(const std::string& constantName) {
    for (const NamedEntry& row : table())
        if (constantName == row.name) return row.entry;
    return nullptr;
}

// ---- the service -----------------------------------------------------------------------------

SoundService& SoundService::getInstance() { return Singleton<SoundService>::instance(); }

void SoundService::reset() { Singleton<SoundService>::reset(); }

SoundService::SoundService() {
    Singleton<SoundService>::claim();
    auto& runtime = platform::Runtime::instance();
    // On iOS the game's sound mixes with other apps' and honours the mute switch.
    if (AppConfig::isIOS()) runtime.setAmbientAudio(true);

    // Each pair is a channel name and the cap given to its SoundGroup. All seven channels need a
    // row: without one, play() would only log an error for its sounds, and without the music row
    // switchMusic would call through a null pointer.
    const std::pair<const char*, int> groups[] = {
        {CHANNEL_MUSIC, 5}, {CHANNEL_SELECT, 14}, {CHANNEL_EXPLOSION, 2}, {CHANNEL_MATCH, 1},
        {CHANNEL_CONTROLS, 1}, {CHANNEL_INFO, 3}, {CHANNEL_REMOVE, 1},
    };
    for (const auto& [name, cap] : groups) _channels[name] = std::make_unique<SoundGroup>(name, cap);

    _storageRef = StorageService::getInstance().getSound();
    // Both switches start as true, so a stored true changes and writes nothing, while a stored
    // false mutes the groups and is written back. This needs the groups and _storageRef, so it
    // comes after both.
    setSoundOn(storedSwitch(*_storageRef, RECORD_SOUND_ON));
    setMusicOn(storedSwitch(*_storageRef, RECORD_MUSIC_ON));

    // Registered last, so that a callback finds the groups, the switches and the record set up.
    // The ids are kept for the destructor.
    _activateListener = runtime.onActivate([this] { onAppActivate(); });
    _deactivateListener = runtime.onDeactivate([this] { onAppDeacivate(); });
}

SoundService::~SoundService() {
    auto& runtime = platform::Runtime::instance();
    // The callbacks capture this, so they have to be removed before the object is gone.
    runtime.removeListener(_activateListener);
    runtime.removeListener(_deactivateListener);
}

// Uses find because operator[] would insert an empty pointer for an unknown name. The service
// keeps ownership of the group it returns.
SoundGroup* SoundService::group(const std::string& channel) {
    auto it = _channels.find(channel);
    return it == _channels.end() ? nullptr : it->second.get();
}

SoundGroup* SoundService::groupOrLog(const std::string& channel) {
    SoundGroup* g = group(channel);
    if (!g) Log::error(Log::DEFAULT, INVALID_CHANNEL, channel);
    return g;
}

void SoundService::play(const SoundEntry& entry) {
    if (SoundGroup* g = groupOrLog(entry.channel())) g->play(entry);
}

void SoundService::fadeDown(const SoundEntry& entry) {
    if (SoundGroup* g = groupOrLog(entry.channel())) g->fadeDown(&entry);
}

void SoundService::fadeDownChannel(const std::string& channel) {
    if (SoundGroup* g = groupOrLog(channel)) g->fadeDown();
}

void SoundService::store(const char* key, bool value) {
    // Indexing a list or a plain value by a text key throws, so whatever is not an object is
    // replaced by an empty one. An existing object keeps its other fields.
    if (!_storageRef->data().is_object()) _storageRef->data() = nlohmann::json::object();
    _storageRef->data()[key] = value;
    _storageRef->flush();
}

void SoundService::storeBoth(bool soundOn, bool musicOn) {
    if (!_storageRef->data().is_object()) _storageRef->data() = nlohmann::json::object();
    _storageRef->data()[RECORD_SOUND_ON] = soundOn;
    _storageRef->data()[RECORD_MUSIC_ON] = musicOn;
    _storageRef->flush();
}

bool SoundService::switchSound(bool on) {
    // The result tells setSoundOn whether there is anything to write; an unchanged value leaves
    // both the groups and the record alone.
    if (on == _soundOn) return false;
    _soundOn = on;
    for (auto& [name, g] : _channels)
        if (name != CHANNEL_MUSIC) g->setSoundOn(on);
    return true;
}

bool SoundService::switchMusic(bool on) {
    if (on == _musicOn) return false;
    _musicOn = on;
    _channels[CHANNEL_MUSIC]->setSoundOn(on);
    return true;
}

void SoundService::setSoundOn(bool on) {
    if (switchSound(on)) store(RECORD_SOUND_ON, on);
}

void SoundService::setMusicOn(bool on) {
    if (switchMusic(on)) store(RECORD_MUSIC_ON, on);
}

void SoundService::onAppDeacivate() {
    // Both choices are copied before the muting, which sets _soundOn and _musicOn to false.
    _soundOnBeforeBackground = _soundOn;
    _musicOnBeforeBackground = _musicOn;
    switchSound(false);
    switchMusic(false);
    // The record keeps the player's choice, not the background muting: one write of both.
    storeBoth(*_soundOnBeforeBackground, *_musicOnBeforeBackground);
}

void SoundService::onAppActivate() {
    // Empty until the first deactivation, so an activation before it changes nothing. With sound
    // on and music off beforehand, setSoundOn(true) finds _soundOn false, unmutes the six groups
    // and writes true again, while setMusicOn(false) finds no change and does nothing.
    if (_soundOnBeforeBackground) setSoundOn(*_soundOnBeforeBackground);
    if (_musicOnBeforeBackground) setMusicOn(*_musicOnBeforeBackground);
}

}  // namespace tozzle
