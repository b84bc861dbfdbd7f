/*
 * Checks the sound service as a whole: how it routes entries to its seven groups by channel name,
 * and how its two switches, music and sound, reach those groups and the stored record. The
 * switches are read when the service is created, so tests that need stored values or a certain
 * device set them before the service starts. Deactivating and activating the runtime drives the
 * temporary muting in the background. The service is a singleton, so it is reset after each test,
 * and within a test to get a fresh start.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "SoundTestSupport.h"
#include "game/Services/SoundService.h"
#include "game/com/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/LocalStorage.h"
#include "platform/storage/StorageRecord.h"

using namespace soundtest;
using tozzle::SoundEntry;
using tozzle::SoundService;

namespace {

class SoundServiceTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        provideSounds({"snd_map", "snd_gamefield", "snd_transition", "snd_click_v1", "snd_el_select3"});
    }
    void TearDown() override {
        // The service goes first, while the sound system its groups play through is still open;
        // the base class closes it.
        SoundService::reset();
        SoundTest::TearDown();
    }

    // What the device holds of the record "sound" (flushed content only).
    static nlohmann::json stored() {
        auto body = platform::LocalStorage::instance().readBody("/", "sound");
        // With nothing stored this gives an empty object, so callers can read a switch with a
        // default of true.
        return body ? nlohmann::json::parse(*body) : nlohmann::json::object();
    }
    static void storeBeforeStart(const nlohmann::json& data) {
        auto record = platform::StorageRecord::getLocal("sound", "/");
        // Replaces the whole record, so no switch from an earlier case remains. It has to run
        // before the service exists, because the switches are read at its start.
        record->data() = data;
        record->flush();
    }
    static SoundService& service() { return SoundService::getInstance(); }
    // Dereferences without a check, so the name must be one of the seven; group() gives null for
    // an unknown one.
    static tozzle::SoundGroup& group(const char* name) { return *service().group(name); }
    static bool groupsOn(bool music, bool sounds) {
        // The sound switch governs these six groups; music has its own switch and is checked last.
        for (const char* name : {SoundService::CHANNEL_SELECT, SoundService::CHANNEL_EXPLOSION, SoundService::CHANNEL_MATCH,
                                 SoundService::CHANNEL_CONTROLS, SoundService::CHANNEL_INFO, SoundService::CHANNEL_REMOVE})
            if (group(name).soundOn() != sounds) return false;
        return group(SoundService::CHANNEL_MUSIC).soundOn() == music;
    }
};

TEST_F(SoundServiceTest, SevenGroupsWithTheirCaps) {
    struct Cap { const char* name; int cap; };
    for (Cap c : {Cap{"channel_music", 5}, Cap{"channel_select", 14}, Cap{"channel_explosion", 2}, Cap{"channel_match", 1},
                  Cap{"channel_controls", 1}, Cap{"channel_info", 3}, Cap{"channel_remove", 1}}) {
        ASSERT_NE(service().group(c.name), nullptr) << c.name;
        EXPECT_EQ(service().group(c.name)->cap(), c.cap) << c.name;
    }
    EXPECT_EQ(service().group("channel_other"), nullptr);
}

TEST_F(SoundServiceTest, PlayHandsTheEntryToItsGroup) {
    // Both start at the same clock time, because the 100 ms gap is kept per group, not across the
    // service.
    service().play(SoundService::SND_EL_SELECT3);
    service().play(SoundService::SND_CLICK_V1);
    EXPECT_EQ(playing(group(SoundService::CHANNEL_SELECT)), Keys{"snd_el_select3"});
    EXPECT_EQ(playing(group(SoundService::CHANNEL_CONTROLS)), Keys{"snd_click_v1"});
}

TEST_F(SoundServiceTest, AnUnknownGroupIsLoggedAndNothingPlays) {
    tozzle::Log::init();
    service().play(SoundEntry("snd_map", "channel_nowhere"));
    service().fadeDown(SoundEntry("snd_map", "channel_gone"));
    service().fadeDownChannel("channel_lost");
    std::string log = env.readStorageFile("log.txt");
    EXPECT_NE(log.find("ERRORInvalid channel group:channel_nowhere\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ERRORInvalid channel group:channel_gone\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ERRORInvalid channel group:channel_lost\n"), std::string::npos) << log;
    EXPECT_TRUE(group(SoundService::CHANNEL_MUSIC).playing().empty());
}

TEST_F(SoundServiceTest, AnEmptyRecordMeansBothOnAndNothingIsWritten) {
    service();
    EXPECT_TRUE(service().soundOn());
    EXPECT_TRUE(service().musicOn());
    EXPECT_TRUE(groupsOn(true, true));
    // Reading the defaults must not create the record, and neither must setting a switch to the
    // value it already has.
    EXPECT_FALSE(platform::LocalStorage::instance().readBody("/", "sound").has_value());
    service().setSoundOn(true);  // its present value
    EXPECT_FALSE(platform::LocalStorage::instance().readBody("/", "sound").has_value());
}

TEST_F(SoundServiceTest, StoredSwitchesAreReadAtStart) {
    struct Case { nlohmann::json record; bool sound; bool music; };
    const Case cases[] = {
        {{{"soundOn", false}}, false, true},
        {{{"musicOn", false}}, true, false},
        {{{"soundOn", false}, {"musicOn", false}}, false, false},
        {{{"soundOn", true}, {"musicOn", true}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.dump());
        storeBeforeStart(c.record);
        EXPECT_EQ(service().soundOn(), c.sound);
        EXPECT_EQ(service().musicOn(), c.music);
        EXPECT_TRUE(groupsOn(c.music, c.sound));
        // A switch missing from the record counts as on: a record with only soundOn false reads
        // back as sound off, music on.
        EXPECT_EQ(stored().value("soundOn", true), c.sound);
        EXPECT_EQ(stored().value("musicOn", true), c.music);
        SoundService::reset();
    }
}

TEST_F(SoundServiceTest, SwitchesMuteTheirGroupsAndAreFlushedAtOnce) {
    service().setSoundOn(false);
    EXPECT_TRUE(groupsOn(true, false));
    // Only the switch that changed is written; musicOn appears once it is set too.
    EXPECT_EQ(stored(), (nlohmann::json{{"soundOn", false}}));
    service().setMusicOn(false);
    EXPECT_TRUE(groupsOn(false, false));
    EXPECT_EQ(stored(), (nlohmann::json{{"soundOn", false}, {"musicOn", false}}));
    service().setSoundOn(true);
    EXPECT_TRUE(groupsOn(false, true));
    EXPECT_EQ(stored()["soundOn"], true);
}

TEST_F(SoundServiceTest, MusicSwitchedOffAtStartPlaysSilentlyUntilSwitchedOn) {
    storeBeforeStart({{"musicOn", false}});
    service().play(SoundService::SND_MAP);
    auto music = channelOf(group(SoundService::CHANNEL_MUSIC), "snd_map");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->volume(), 0);
    service().setMusicOn(true);
    EXPECT_EQ(music->volume(), 1);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundServiceTest, ANewPieceStartsWhileTheFadedOnesFadeOut) {
    auto& music = group(SoundService::CHANNEL_MUSIC);
    // Five starts 101 ms apart fill the music group's cap of 5; a piece played twice takes two
    // places. The last step also lets the play after the fade start without waiting.
    for (const SoundEntry* e : {&SoundService::SND_MAP, &SoundService::SND_GAMEFIELD, &SoundService::SND_TRANSITION,
                                &SoundService::SND_MAP, &SoundService::SND_GAMEFIELD}) {
        service().play(*e);
        step(101);
    }
    ASSERT_EQ(music.playing().size(), 5u);  // the group is full
    auto old = music.playing().front().channel;

    // Frees all five places at once. Without it the sixth piece would find the group full and be
    // dropped.
    service().fadeDownChannel(SoundService::CHANNEL_MUSIC);
    service().play(SoundService::SND_TRANSITION);
    EXPECT_EQ(playing(music), Keys{"snd_transition"});
    EXPECT_TRUE(old->isPlaying());
    engine.juggler().advanceTime(0.2);
    EXPECT_FALSE(old->isPlaying());
    EXPECT_EQ(playing(music), Keys{"snd_transition"});
}

TEST_F(SoundServiceTest, FadeDownOfAnEntryLeavesTheGroupsOtherSounds) {
    service().play(SoundService::SND_MAP);
    step(101);
    service().play(SoundService::SND_GAMEFIELD);
    service().fadeDown(SoundService::SND_MAP);
    EXPECT_EQ(playing(group(SoundService::CHANNEL_MUSIC)), Keys{"snd_gamefield"});
}

TEST_F(SoundServiceTest, TheBackgroundMutesEverythingButTheRecordKeepsThePlayersChoice) {
    service().setMusicOn(false);
    service().play(SoundService::SND_EL_SELECT3);
    auto select = channelOf(group(SoundService::CHANNEL_SELECT), "snd_el_select3");

    // The flags and groups go off, yet the record gets the choices from before: sound true, music
    // false. A later start would thus read the player's choice, not the temporary mute.
    platform::Runtime::instance().deactivate();
    EXPECT_FALSE(service().soundOn());
    EXPECT_FALSE(service().musicOn());
    EXPECT_TRUE(groupsOn(false, false));
    EXPECT_EQ(select->volume(), 0);
    EXPECT_EQ(stored(), (nlohmann::json{{"soundOn", true}, {"musicOn", false}}));

    // Activation puts back the saved values rather than turning both on, so music stays off.
    platform::Runtime::instance().activate();
    EXPECT_TRUE(service().soundOn());
    EXPECT_FALSE(service().musicOn());
    EXPECT_TRUE(groupsOn(false, true));
    EXPECT_EQ(select->volume(), 1);
    EXPECT_EQ(stored(), (nlohmann::json{{"soundOn", true}, {"musicOn", false}}));
}

TEST_F(SoundServiceTest, AnActivationWithoutADeactivationBeforeItChangesNothing) {
    // No service exists yet, so no choices were saved; the later activation must leave the
    // switches as they are then: sound off, music on.
    platform::Runtime::instance().deactivate();  // before the service listens
    service().setSoundOn(false);
    platform::Runtime::instance().activate();
    EXPECT_FALSE(service().soundOn());
    EXPECT_TRUE(service().musicOn());
}

TEST_F(SoundServiceTest, OnIOSTheAudioMixesWithOtherApps) {
    EXPECT_FALSE(platform::Runtime::instance().ambientAudio());
    service();
    EXPECT_FALSE(platform::Runtime::instance().ambientAudio());
    // The audio mode is set as the service starts, so a new service is needed once the device is
    // chosen.
    SoundService::reset();
    env.useDevice("ios");
    service();
    EXPECT_TRUE(platform::Runtime::instance().ambientAudio());
}

TEST_F(SoundServiceTest, ASecondServiceIsRefused) {
    service();
    try {
        SoundService second;
        FAIL() << "constructed a second service";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singleton class, use getInstance()!");
    }
}

}  // namespace
