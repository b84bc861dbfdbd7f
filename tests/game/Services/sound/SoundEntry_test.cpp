/*
 * Checks the sound entries and the table in which SoundService looks them up. One test covers the
 * defaults and text form of a single entry; the others go through the static table by constant
 * name and compare keys, channels, loop counts and volumes with expected values. The last test
 * sets the table against the sound resource group, so an entry without a resource, or the reverse,
 * shows up here. No service is created and nothing is played.
 */
#include <gtest/gtest.h>

#include "game/Common/Resources/ResourceGroup.h"
#include "game/Services/SoundService.h"

using tozzle::SoundEntry;
using tozzle::SoundService;

namespace {

TEST(SoundEntryTest, TextFormAndDefaults) {
    SoundEntry plain("snd_star", "channel_info");
    EXPECT_EQ(plain.loop(), 0);
    EXPECT_EQ(plain.volume(), 1);
    // Whole volumes print without a decimal part, so the default 1 gives volume:1, while 0.25
    // below gives volume:0.25.
    EXPECT_EQ(plain.toString(), "{group:channel_info, key:snd_star, loop:0, volume:1}");
    EXPECT_EQ(SoundEntry("snd_map", "channel_music", 9999, 0.25).toString(),
              "{group:channel_music, key:snd_map, loop:9999, volume:0.25}");
    plain.setChannel("channel_match");
    EXPECT_EQ(plain.channel(), "channel_match");
}

struct Row {
    const char* constant;
    const char* key;
    const char* channel;
    int loop;
};

// Lookups go by the constant's name, and the key is not always that name in lower case:
// SND_BOOSTER_APPEAR has the key snd_boosterappear. Code that derived one from the other would
// fail on that row.
TEST(SoundTableTest, EveryEntryHasItsKeyGroupAndLoop) {
    const Row rows[] = {
        {"SND_MAP", "snd_map", "channel_music", 9999},
        {"SND_GAMEFIELD", "snd_gamefield", "channel_music", 9999},
        {"SND_TRANSITION", "snd_transition", "channel_music", 0},
        {"SND_CLICK_V1", "snd_click_v1", "channel_controls", 0},
        {"SND_CLICK_V2", "snd_click_v2", "channel_controls", 0},
        {"SND_LEVELEND", "snd_levelend", "channel_controls", 0},
        {"SND_SPLASHTIME", "snd_splashtime", "channel_controls", 0},
        {"SND_MESSAGE", "snd_message", "channel_controls", 0},
        {"SND_BUYBARS", "snd_buybars", "channel_controls", 0},
        {"SND_BUYCOINS", "snd_buycoins", "channel_controls", 0},
        {"SND_BUYLIVES", "snd_buylives", "channel_controls", 0},
        {"SND_LOOSE", "snd_loose", "channel_controls", 0},
        {"SND_WIN", "snd_win", "channel_controls", 0},
        {"SND_GOALS_V1", "snd_goals_v1", "channel_info", 0},
        {"SND_GOALS_V5", "snd_goals_v5", "channel_info", 0},
        {"SND_STAR", "snd_star", "channel_info", 0},
        {"SND_EL_SELECT0", "snd_el_select0", "channel_select", 0},
        {"SND_EL_SELECT14", "snd_el_select14", "channel_select", 0},
        {"SND_LINEEXPL", "snd_lineexpl", "channel_explosion", 0},
        {"SND_BOMBEXPL", "snd_bombexpl", "channel_explosion", 0},
        {"SND_COLOREXPL", "snd_colorexpl", "channel_explosion", 0},
        {"SND_MULTIPLEEXPL_V1", "snd_multipleexpl_v1", "channel_explosion", 0},
        {"SND_MULTIPLEEXPL_V2", "snd_multipleexpl_v2", "channel_explosion", 0},
        {"SND_MATCH7", "snd_match7", "channel_match", 0},
        {"SND_MATCH10", "snd_match10", "channel_match", 0},
        {"SND_MATCH14", "snd_match14", "channel_match", 0},
        {"SND_BOOSTER_APPEAR", "snd_boosterappear", "channel_info", 0},
        {"SND_BOOSTERSELECT", "snd_boosterselect", "channel_match", 0},
        {"SND_EL_DISAPPEAR", "snd_el_disappear", "channel_remove", 0},
        {"SND_EL_FALL", "snd_el_fall", "channel_remove", 0},
        {"SND_OBSTACLE_V1", "snd_obstacle_v1", "channel_info", 0},
        {"SND_OBSTACLE_V2", "snd_obstacle_v2", "channel_info", 0},
        {"SND_OBSTACLE_V3", "snd_obstacle_v3", "channel_info", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.constant);
        const SoundEntry* e = SoundService::byName(r.constant);
        // ASSERT rather than EXPECT, because the lines below dereference the pointer; a missing
        // name ends the test here, with the constant shown by the trace.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->key(), r.key);
        EXPECT_EQ(e->channel(), r.channel);
        EXPECT_EQ(e->loop(), r.loop);
        EXPECT_EQ(e->volume(), 1);
    }
    // The numbered family ends at 14, and a name outside the table gives null, not a fallback
    // entry.
    EXPECT_EQ(SoundService::byName("SND_EL_SELECT15"), nullptr);
}

TEST(SoundTableTest, TheChainStepFamilyIsReachableByNumber) {
    for (int n = 0; n <= 14; ++n) {
        const SoundEntry* e = SoundService::byName("SND_EL_SELECT" + std::to_string(n));
        ASSERT_NE(e, nullptr) << n;
        EXPECT_EQ(e->key(), "snd_el_select" + std::to_string(n));
        EXPECT_EQ(e->channel(), SoundService::CHANNEL_SELECT);
    }
}

// The table and the sound resource group name the same 49 sounds.
TEST(SoundTableTest, EveryKeyNamesOneFileOfTheSoundGroup) {
    std::vector<std::string> keys, files;
    for (const auto& row : SoundService::table()) keys.push_back(row.entry->key());
    for (const auto& e : tozzle::ResourceGroup::SOUND.data()) files.push_back(e.name);
    // The two lists may come in different orders, so both are sorted first. Sorting keeps
    // duplicates, so a key listed twice cannot hide a missing one.
    std::sort(keys.begin(), keys.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(keys.size(), 49u);
    EXPECT_EQ(keys, files);
    // Compares addresses: the table points at the static entries themselves instead of holding
    // copies.
    EXPECT_EQ(SoundService::table().front().entry, &SoundService::SND_MAP);
    EXPECT_EQ(SoundService::table().back().entry, &SoundService::SND_OBSTACLE_V3);
}

}  // namespace
