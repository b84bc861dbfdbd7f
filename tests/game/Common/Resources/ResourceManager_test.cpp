/*
 * Takes ResourceManager through the loads of the application, from start-up to the map, a level
 * and back, and checks what is held afterwards. load() passes a list of groups and records the
 * progress ratios and the completion. After it, loaded() asks the manager about a group, while
 * atlas() asks the asset manager about a texture atlas. The two can disagree: a group with a
 * failed file does not count as loaded, yet its other files are kept. Loads within a test build on
 * each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ResourceTestSupport.h"
#include "game/com/Log.h"
#include "platform/display/TextField.h"

using namespace resourcetest;

namespace {

using Groups = std::vector<ResourceGroup>;

class ResourceManagerTest : public ResourceTest {
protected:
    bool loaded(const ResourceGroup& g) { return ResourceManager::Instance().isLoaded(g); }
    bool atlas(const std::string& name) { return am().getTextureAtlas(name) != nullptr; }
    // Brings the manager to the state after start-up, in the same two steps as the test below. The
    // second list does not name LOGO, which stays because it does not unload by itself.
    void loadSplash() {
        load({ResourceGroup::LOGO});
        load({ResourceGroup::COMMON, ResourceGroup::XMLS, ResourceGroup::SPLASH, ResourceGroup::POPUPS,
              ResourceGroup::FONT, ResourceGroup::SOUND, ResourceGroup::LOCALES});
    }
};

TEST_F(ResourceManagerTest, StartUpListsLoadEverythingAndKeepTheLogo) {
    LoadRecord logo = load({ResourceGroup::LOGO});
    EXPECT_EQ(logo.done, 1);
    // The completion has to come after the load call has returned, even for a list of one group.
    EXPECT_FALSE(logo.calledInside);
    EXPECT_TRUE(atlas("logo_0"));

    LoadRecord second = load({ResourceGroup::COMMON, ResourceGroup::XMLS, ResourceGroup::SPLASH,
                              ResourceGroup::POPUPS, ResourceGroup::FONT, ResourceGroup::SOUND, ResourceGroup::LOCALES});
    EXPECT_EQ(second.done, 1);
    EXPECT_FALSE(second.calledInside);
    // Stops the test before back() would read an empty vector. The ratios may repeat but not fall,
    // and must end with a single 1.0: 0.5, 0.5, 1.0 would pass, 0.5, 1.0, 1.0 would not.
    ASSERT_FALSE(second.ratios.empty());
    EXPECT_TRUE(std::is_sorted(second.ratios.begin(), second.ratios.end()));
    EXPECT_EQ(second.ratios.back(), 1.0);
    EXPECT_EQ(std::count(second.ratios.begin(), second.ratios.end(), 1.0), 1);

    EXPECT_TRUE(loaded(ResourceGroup::LOGO));
    EXPECT_TRUE(atlas("logo_0"));
    for (const char* a : {"com_0", "splash_0", "splash_1", "pop_0", "pop_1", "pop_2", "popup_notification_0"})
        EXPECT_TRUE(atlas(a)) << a;
    // Atlas regions are found by name whichever atlas holds them.
    EXPECT_NE(am().getTexture("popup_notification_0/tex"), nullptr);
    for (const char* x : {"level_XML", "level_a_XML", "level_b_XML", "level_def_XML", "tutorial_XML"})
        EXPECT_NE(am().getXml(x), nullptr) << x;
    EXPECT_NE(am().getSound("snd_el_select7"), nullptr);
    EXPECT_NE(am().getSound("snd_buylives"), nullptr);
    EXPECT_NE(am().getByteArray("en_locale"), nullptr);
    EXPECT_NE(am().getByteArray("tr_locale"), nullptr);
    EXPECT_NE(platform::TextField::getBitmapFont("tozzle_font"), nullptr);
}

TEST_F(ResourceManagerTest, SceneChangesUnloadWhatTheNextSceneDoesNotName) {
    loadSplash();
    // POPUPS has the unload flag, but the next list names it again. The same pointer after the
    // load shows that the atlas was neither freed nor read a second time.
    auto pop0 = am().getTextureAtlas("pop_0");
    ASSERT_NE(pop0, nullptr);

    // Splash to map.
    EXPECT_EQ(load({ResourceGroup::POPUPS, ResourceGroup::MAP, ResourceGroup::MAP_PAGE0}).done, 1);
    EXPECT_FALSE(loaded(ResourceGroup::SPLASH));
    EXPECT_FALSE(atlas("splash_0"));
    EXPECT_FALSE(atlas("splash_1"));
    // The quiet form of the look-up, as the texture is expected to be gone and its absence
    // deserves no warning.
    EXPECT_EQ(am().getTexture("splash_0/tex", false), nullptr);
    EXPECT_EQ(am().getTextureAtlas("pop_0"), pop0) << "POPUPS was loaded again";
    EXPECT_TRUE(atlas("map_com0") && atlas("mp_0") && atlas("map_page0"));
    EXPECT_NE(am().getXml("map_config_XML"), nullptr);

    // Map to a level.
    EXPECT_EQ(load({ResourceGroup::POPUPS, ResourceGroup::GAME_PLAY}).done, 1);
    EXPECT_FALSE(loaded(ResourceGroup::MAP));
    EXPECT_FALSE(loaded(ResourceGroup::MAP_PAGE0));
    EXPECT_FALSE(atlas("map_com0") || atlas("mp_0") || atlas("map_page0"));
    EXPECT_EQ(am().getXml("map_config_XML"), nullptr);
    for (const char* a : {"game_play_0", "group_0", "group_1", "group_2", "gm_0", "gm_1"}) EXPECT_TRUE(atlas(a)) << a;

    // Back to the map.
    EXPECT_EQ(load({ResourceGroup::POPUPS, ResourceGroup::MAP, ResourceGroup::MAP_PAGE0}).done, 1);
    // Now GAME_PLAY is the group not named and goes, while the map groups freed one step earlier
    // load afresh.
    EXPECT_FALSE(loaded(ResourceGroup::GAME_PLAY));
    EXPECT_FALSE(atlas("game_play_0") || atlas("gm_1"));
    EXPECT_TRUE(atlas("map_page0"));

    // Groups that never unload by themselves stayed all along.
    for (const ResourceGroup& g : {ResourceGroup::LOGO, ResourceGroup::COMMON, ResourceGroup::XMLS,
                                   ResourceGroup::FONT, ResourceGroup::SOUND, ResourceGroup::LOCALES})
        EXPECT_TRUE(loaded(g)) << g.key();
    EXPECT_NE(am().getXml("level_def_XML"), nullptr);
}

TEST_F(ResourceManagerTest, AListOfLoadedGroupsCompletesWithOneReportAfterTheCall) {
    load({ResourceGroup::POPUPS, ResourceGroup::SPLASH});
    auto pop0 = am().getTextureAtlas("pop_0");
    // The same groups in the other order leave nothing to read. The caller still gets 1.0 and one
    // completion, so it can wait for a load without asking first what is loaded.
    LoadRecord again = load({ResourceGroup::SPLASH, ResourceGroup::POPUPS});
    EXPECT_EQ(again.ratios, std::vector<double>{1.0});
    EXPECT_EQ(again.done, 1);
    EXPECT_FALSE(again.calledInside);
    EXPECT_EQ(am().getTextureAtlas("pop_0"), pop0);
    EXPECT_TRUE(atlas("splash_0"));
}

TEST_F(ResourceManagerTest, WithoutAutoUnloadNothingIsUnloaded) {
    load({ResourceGroup::SPLASH});
    // SPLASH has the unload flag and is not in this list, so a plain load would free it; the false
    // keeps it beside MAP.
    load({ResourceGroup::MAP}, false);
    EXPECT_TRUE(loaded(ResourceGroup::SPLASH));
    EXPECT_TRUE(atlas("splash_0"));
    EXPECT_TRUE(atlas("mp_0"));
}

TEST_F(ResourceManagerTest, CallbacksAreOptional) {
    ResourceManager::Instance().LoadResource({ResourceGroup::COMMON});
    // Without callbacks nothing tells when the load is over, so the main queue is drained a fixed
    // 20 times to let it finish.
    for (int i = 0; i < 20; ++i) platform::MainQueue::instance().drain();
    EXPECT_TRUE(atlas("com_0"));
}

TEST_F(ResourceManagerTest, AMissingFileCompletesTheLoadWithAWarningAndLeavesItsGroupUnloaded) {
    // The log is started before the load because the warning is read back from log.txt further
    // down.
    tozzle::Log::init();
    // Only the picture of pop_2 goes, its description stays, so a single entry of the group fails.
    std::filesystem::remove(bundleFile("./assets/pop_2_SD.png"));

    LoadRecord record = load({ResourceGroup::POPUPS, ResourceGroup::COMMON});
    // A failed file still counts as dealt with. If it did not, the ratio would stop short of 1.0
    // and a scene waiting for the completion would never start.
    EXPECT_EQ(record.done, 1);
    EXPECT_EQ(record.ratios.back(), 1.0);
    EXPECT_FALSE(loaded(ResourceGroup::POPUPS));
    EXPECT_TRUE(loaded(ResourceGroup::COMMON));
    EXPECT_TRUE(atlas("pop_0")) << "the group's other files are still there for the scene";
    EXPECT_FALSE(atlas("pop_2"));
    std::string log = env.readStorageFile("log.txt");
    EXPECT_NE(log.find("WARNINGResource file not loaded:pop_2 ("), std::string::npos) << log;

    // The next load that names the group tries it again.
    std::filesystem::copy_file(fixture("assets/pop_0.png"), bundleFile("./assets/pop_2_SD.png"));
    EXPECT_EQ(load({ResourceGroup::POPUPS, ResourceGroup::COMMON}).done, 1);
    EXPECT_TRUE(loaded(ResourceGroup::POPUPS));
    EXPECT_TRUE(atlas("pop_2"));
}

TEST_F(ResourceManagerTest, WhatAFailedGroupLeftIsFreedByTheNextLoadThatDoesNotNameIt) {
    // The atlas of the group can still be read, only its separate config file is gone. That leaves
    // a group that is not loaded but holds an atlas.
    std::filesystem::remove(bundleFile("./assets/map_page0_config_SD.xml"));
    load({ResourceGroup::MAP_PAGE0});
    EXPECT_FALSE(loaded(ResourceGroup::MAP_PAGE0));
    EXPECT_TRUE(atlas("map_page0"));

    // Freeing cannot go by the loaded state alone: it is false for MAP_PAGE0 here, and the atlas
    // would stay in memory.
    load({ResourceGroup::MAP});
    EXPECT_FALSE(atlas("map_page0"));
    EXPECT_TRUE(atlas("mp_0"));
}

TEST_F(ResourceManagerTest, ABrokenAtlasDescriptionAlsoCountsAsAFailedFile) {
    // The file is present but cannot be used, so reading it is not enough for success. The
    // overwrite option is needed because the bundle already holds a file of this name, and
    // copy_file would throw without it.
    std::filesystem::copy_file(fixture("assets/broken.xml"), bundleFile("./assets/mp_0_SD.xml"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(load({ResourceGroup::MAP}).done, 1);
    EXPECT_FALSE(loaded(ResourceGroup::MAP));
    EXPECT_TRUE(atlas("map_com0"));
}

TEST_F(ResourceManagerTest, RemoveResourcesTakesTheGroupsAtlasesXmlAndByteArrays) {
    load({ResourceGroup::MAP_PAGE0, ResourceGroup::LOCALES, ResourceGroup::SOUND});
    auto& manager = ResourceManager::Instance();
    manager.removeResources(ResourceGroup::MAP_PAGE0);
    manager.removeResources(ResourceGroup::LOCALES);
    manager.removeResources(ResourceGroup::SOUND);
    // All three groups lose their loaded state, including SOUND, although its sounds can still be
    // fetched below.
    EXPECT_FALSE(loaded(ResourceGroup::MAP_PAGE0) || loaded(ResourceGroup::LOCALES) || loaded(ResourceGroup::SOUND));
    EXPECT_FALSE(atlas("map_page0"));
    EXPECT_EQ(am().getXml("map_config_XML"), nullptr);
    EXPECT_EQ(am().getByteArray("en_locale"), nullptr);
    EXPECT_NE(am().getSound("snd_map"), nullptr) << "sounds are not removed";
    manager.removeResources(ResourceGroup::MAP_PAGE0);  // again: nothing there, nothing happens
}

TEST_F(ResourceManagerTest, FilesAreReadFromTheBundleBesideTheApplication) {
    // Paths compare element by element, so the leading "./" must be dropped and not merely carried
    // along: appDir/bundle/./assets would not be equal.
    EXPECT_EQ(ResourceManager::filePath("./assets/pop_1_SD.xml"), appDir / "bundle" / "assets" / "pop_1_SD.xml");
}

TEST_F(ResourceManagerTest, TheShippedGroupsLoadWithoutAFailedFile) {
    // The manager adds "bundle" to the application directory itself, so it is given the parent.
    // This relies on TOZZLE_BUNDLE_DIR ending in a directory of that name.
    platform::AppDirectory::setPath(std::filesystem::path(TOZZLE_BUNDLE_DIR).parent_path());
    const Groups scenes[] = {
        {ResourceGroup::LOGO},
        {ResourceGroup::COMMON, ResourceGroup::SPLASH, ResourceGroup::POPUPS, ResourceGroup::FONT, ResourceGroup::SOUND,
         ResourceGroup::LOCALES},
        {ResourceGroup::POPUPS, ResourceGroup::MAP, ResourceGroup::MAP_PAGE0},
        {ResourceGroup::POPUPS, ResourceGroup::GAME_PLAY},
    };
    // Each scene is checked right after its own load, because the next one frees groups such as
    // SPLASH again.
    for (const Groups& scene : scenes) {
        EXPECT_EQ(load(scene).done, 1);
        for (const ResourceGroup& g : scene) EXPECT_TRUE(loaded(g)) << g.key();
    }
    EXPECT_NE(platform::TextField::getBitmapFont("tozzle_font"), nullptr);
}

TEST_F(ResourceManagerTest, ASecondManagerIsRefused) {
    // Makes sure the one manager exists, so the constructor below is the second one even when this
    // test runs alone.
    ResourceManager::Instance();
    try {
        ResourceManager second;
        FAIL() << "constructed a second manager";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singletone class");
    }
}

}  // namespace
