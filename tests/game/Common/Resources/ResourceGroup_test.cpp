/*
 * Checks the tables behind the resource groups: the key, unload flag and named files of a group,
 * and how groups are found by name and printed. The file lists come from data(), whose paths carry
 * the resolution set in force in AppConfig. The tests that read paths therefore create a
 * GameTestEnvironment first and start from the set SD. The last test holds the same lists against
 * the files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceGroup.h"
#include "game/com/Log.h"
#include "support/GameTestEnvironment.h"

using tozzle::AppConfig;
using tozzle::RawAssets;
using tozzle::ResourceGroup;
using tozzle::ResourceSize;

namespace {

// Asks data() anew on each call, so a change of the resolution set shows in the result. The first
// entry with the name wins. An unknown name gives "(none)", which equals no expected path and so
// fails the comparison with a readable value.
std::string pathOf(const ResourceGroup& group, const std::string& name) {
    for (const RawAssets::Entry& e : group.data())
        if (e.name == name) return e.path;
    return "(none)";
}

// A row samples one file of a group, so a group may have two rows. The field entries is the size
// of the whole list, not of the sample: both POPUPS rows say 8.
struct GroupCase {
    const ResourceGroup* group;
    const char* key;
    bool autoUnLoad;
    std::size_t entries;
    const char* sampleName;
    const char* samplePath;
};

TEST(ResourceGroupTest, EveryGroupHasItsKeyFlagAndFileList) {
    tozzle::test::GameTestEnvironment env;
    const GroupCase cases[] = {
        {&ResourceGroup::LOGO, "logo_resource", false, 2, "logo_0", "./assets/logo_0_SD.png"},
        {&ResourceGroup::SPLASH, "splash_resource", true, 4, "splash_1XML", "./assets/splash_1_SD.xml"},
        {&ResourceGroup::COMMON, "common_resource", false, 2, "com_0", "./assets/com_0_SD.png"},
        {&ResourceGroup::POPUPS, "popups_resource", true, 8, "popup_notification_0XML",
         "./assets/popup_notification/popup_notification_0_SD.xml"},
        {&ResourceGroup::POPUPS, "popups_resource", true, 8, "pop_1XML", "./assets/pop_1_SD.xml"},
        {&ResourceGroup::GAME_PLAY, "game_play_resource", true, 12, "group_2", "./assets/game_play/group_2_SD.png"},
        {&ResourceGroup::GAME_PLAY, "game_play_resource", true, 12, "gm_1XML", "./assets/gm_1_SD.xml"},
        {&ResourceGroup::MAP, "map_resource", true, 4, "mp_0", "./assets/mp_0_SD.png"},
        {&ResourceGroup::MAP_PAGE0, "map_page0", true, 3, "map_config_XML", "./assets/map_page0_config_SD.xml"},
        {&ResourceGroup::XMLS, "xmls", false, 5, "level_def_XML", "./xmls/levels_def.xml"},
        {&ResourceGroup::XMLS, "xmls", false, 5, "level_XML", "./xmls/levels.xml"},
        {&ResourceGroup::FONT, "font", false, 2, "tozzle_fontFNT", "./fonts/tozzle_font.fnt"},
        {&ResourceGroup::SOUND, "sound", false, 49, "snd_el_select14", "./sounds/snd_el_select_14.mp3"},
        {&ResourceGroup::SOUND, "sound", false, 49, "snd_boosterappear", "./sounds/snd_boosterappear.mp3"},
        {&ResourceGroup::LOCALES, "locales", false, 17, "pt_locale", "./locales/pt_BR/resources.properties"},
        {&ResourceGroup::LOCALES, "locales", false, 17, "sv_locale", "./locales/sv_FI/resources.properties"},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.group->key(), c.key);
        EXPECT_EQ(c.group->toString(), c.key);
        EXPECT_EQ(c.group->autoUnLoad(), c.autoUnLoad);
        auto entries = c.group->data();
        EXPECT_EQ(entries.size(), c.entries);
        // A set drops repeats, so equal sizes prove that each name occurs once. This matters to
        // pathOf too, which would hide the second of two entries with the same name.
        std::set<std::string> names;
        for (const auto& e : entries) names.insert(e.name);
        EXPECT_EQ(names.size(), entries.size()) << "entry names repeat";
        EXPECT_EQ(pathOf(*c.group, c.sampleName), c.samplePath);
    }
}

TEST(ResourceGroupTest, PathsFollowTheResolutionSetInForce) {
    tozzle::test::GameTestEnvironment env;
    EXPECT_EQ(pathOf(ResourceGroup::POPUPS, "pop_1XML"), "./assets/pop_1_SD.xml");
    // Only the setting changes, the group constant stays the same: pop_1_SD.xml before this call
    // becomes pop_1_HD.xml after it. Paths fixed once when the group was made would fail here.
    AppConfig::setResourceSize(ResourceSize::HD);
    EXPECT_EQ(pathOf(ResourceGroup::POPUPS, "pop_1XML"), "./assets/pop_1_HD.xml");
    EXPECT_EQ(pathOf(ResourceGroup::MAP_PAGE0, "map_config_XML"), "./assets/map_page0_config_HD.xml");
}

TEST(ResourceGroupTest, GroupsAreFoundByTheirConstantsName) {
    // Addresses are compared, so byName must hand out the constant itself and not an equal copy.
    // The name is put together from a page number, "MAP_PAGE" and 0.
    EXPECT_EQ(ResourceGroup::byName("MAP_PAGE" + std::to_string(0)), &ResourceGroup::MAP_PAGE0);
    EXPECT_EQ(ResourceGroup::byName("GAME_PLAY"), &ResourceGroup::GAME_PLAY);
    // A page without a group gives null, and so does map_page0: that is the key of MAP_PAGE0, and
    // keys are not accepted in place of constant names.
    EXPECT_EQ(ResourceGroup::byName("MAP_PAGE1"), nullptr);
    EXPECT_EQ(ResourceGroup::byName("map_page0"), nullptr);
}

TEST(ResourceGroupTest, ListsOfGroupsPrintAsTheirKeys) {
    // The vector holds copies of the constants, and these print like the originals: the keys in
    // list order, joined by a comma without a space.
    std::vector<ResourceGroup> groups = {ResourceGroup::LOGO, ResourceGroup::FONT};
    EXPECT_EQ(tozzle::logtext::of(groups), "logo_resource,font");
}

// Every entry names a shipped file. (The level and tutorial files of XMLS come from their
// own tools, which check them.)
TEST(ResourceGroupTest, ShippedGroupsNameFilesThatExist) {
    tozzle::test::GameTestEnvironment env;  // the set SD
    // Entry paths are relative, so ./fonts/tozzle_font.fnt is looked for below TOZZLE_BUNDLE_DIR.
    // The expectation does not stop the loop, so one run names every file that is absent.
    for (const ResourceGroup* group :
         {&ResourceGroup::LOGO, &ResourceGroup::SPLASH, &ResourceGroup::COMMON, &ResourceGroup::POPUPS,
          &ResourceGroup::GAME_PLAY, &ResourceGroup::MAP, &ResourceGroup::MAP_PAGE0, &ResourceGroup::FONT,
          &ResourceGroup::SOUND, &ResourceGroup::LOCALES})
        for (const auto& e : group->data())
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TOZZLE_BUNDLE_DIR) / e.path))
                << group->key() << ": " << e.name << " -> " << e.path;
}

}  // namespace
