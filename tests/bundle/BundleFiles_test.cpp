// The shipped files of every resource group, loaded the way the game loads them: through
// the resource manager on a headless engine, from the groups' own file lists. Every file
// must load, and what the asset manager then holds must be what the screens read: atlases
// whose regions lie inside their images, the bitmap font with a glyph for every text,
// audible sounds, locale files in the game's format and the map page's configuration.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceGroups.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Services/SoundService.h"
#include "game/com/Log.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PlatformLog.h"
#include "platform/display/TextField.h"
#include "platform/runtime/AppDirectory.h"
#include "support/GameTestEnvironment.h"
#include "support/HeadlessHarness.h"

namespace {

namespace fs = std::filesystem;
using bundle_test::shippedGroups;
using platform::TexturePtr;
using tozzle::RawAssets;
using tozzle::ResourceGroup;
using tozzle::ResourceManager;

constexpr const char* kFontName = "tozzle_font";
constexpr const char* kEnglish = "en_locale";

std::string extensionOf(const RawAssets::Entry& e) { return fs::path(e.path).extension().string(); }

// An atlas is a picture entry with a description entry of the same name and "XML".
bool isAtlas(const RawAssets::List& list, const std::string& name) {
    bool image = false, description = false;
    for (const auto& e : list) {
        image |= e.name == name && extensionOf(e) == ".png";
        description |= e.name == name + "XML" && extensionOf(e) == ".xml";
    }
    return image && description;
}

std::string text(const std::shared_ptr<const std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string frameName(const std::string& prefix, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return prefix + digits;
}

struct LoadedAtlas {
    const ResourceGroup* group;
    std::string name;
    std::shared_ptr<platform::TextureAtlas> atlas;
};

// Everything the suite's one load left behind.
struct LoadedBundle {
    tozzle::test::GameTestEnvironment env;
    platform::test::HeadlessHarness harness{64, 64};
    bool soundOpen = false;
    int done = 0;
    std::vector<double> ratios;
    std::vector<std::string> platformWarnings;  // warnings and errors of the platform during the load
    std::string gameLog;
    std::vector<std::string> levelFiles;        // the files of XMLS that are shipped
    std::vector<std::string> levelFileErrors;
    bool levelFilesDone = false;

    // Frames as the application runs them, until `finished` holds or `limit` frames passed.
    void runFrames(const std::function<bool()>& finished, int limit = 2000) {
        for (int frame = 0; frame < limit && !finished(); ++frame) {
            platform::MainQueue::instance().drain();
            harness.step();
        }
    }
};

class ShippedBundle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        b = std::make_unique<LoadedBundle>();
        b->soundOpen = platform::SoundSystem::getInstance().open();
        tozzle::Log::init();
        platform::AppDirectory::setPath(fs::path(TOZZLE_BUNDLE_DIR).parent_path());
        platform::PlatformLog::setSink([](platform::PlatformLog::Level level, const std::string& message) {
            if (level >= platform::PlatformLog::Level::Warning) b->platformWarnings.push_back(message);
        });

        ResourceManager::Instance().LoadResource(
            shippedGroups(), [] { ++b->done; }, [](double ratio) { b->ratios.push_back(ratio); });
        b->runFrames([] { return b->done > 0; });
        b->runFrames([] { return false; }, 10);  // nothing more may come

        // Of the level and tutorial files, those already shipped.
        auto& am = ResourceManager::am();
        for (const auto& e : ResourceGroup::XMLS.data()) {
            const fs::path file = ResourceManager::filePath(e.path);
            if (!fs::is_regular_file(file)) continue;
            am.enqueue(e.name, file.string());
            b->levelFiles.push_back(e.name);
        }
        if (!b->levelFiles.empty()) {
            am.loadQueue([](double ratio) { b->levelFilesDone |= ratio >= 1; },
                         [](const platform::AssetManager::LoadError& e) {
                             b->levelFileErrors.push_back(e.name + ": " + e.reason);
                         });
            b->runFrames([] { return b->levelFilesDone; });
        }

        platform::PlatformLog::setSink({});
        b->gameLog = b->env.readStorageFile("log.txt");
    }

    static void TearDownTestSuite() {
        ResourceManager::reset();
        platform::MainQueue::reset();
        platform::AppDirectory::reset();
        platform::SoundSystem::getInstance().close();
        b.reset();
    }

    static tozzle::CustomAssetManager& am() { return ResourceManager::am(); }

    static std::vector<LoadedAtlas> atlases() {
        std::vector<LoadedAtlas> out;
        for (const ResourceGroup& g : shippedGroups()) {
            const auto list = g.data();
            for (const auto& e : list)
                if (extensionOf(e) == ".png" && isAtlas(list, e.name))
                    out.push_back({&g, e.name, am().getTextureAtlas(e.name)});
        }
        return out;
    }

    static std::unique_ptr<LoadedBundle> b;
};
std::unique_ptr<LoadedBundle> ShippedBundle::b;

TEST_F(ShippedBundle, EveryGroupLoadsThroughTheResourceManagerWithoutAFailedFile) {
    EXPECT_EQ(b->done, 1);
    ASSERT_FALSE(b->ratios.empty());
    EXPECT_EQ(b->ratios.back(), 1.0);
    EXPECT_EQ(b->gameLog.find(ResourceManager::FILE_NOT_LOADED), std::string::npos) << b->gameLog;
    std::string warnings;
    for (const auto& w : b->platformWarnings) warnings += w + "\n";
    EXPECT_TRUE(b->platformWarnings.empty()) << warnings;  // also skipped regions and glyphs
    for (const ResourceGroup& g : shippedGroups()) EXPECT_TRUE(ResourceManager::Instance().isLoaded(g)) << g.key();
}

TEST_F(ShippedBundle, EveryFileOfEveryGroupIsHeldByTheAssetManager) {
    for (const ResourceGroup& g : shippedGroups()) {
        const auto list = g.data();
        for (const auto& e : list) {
            SCOPED_TRACE(g.key() + " / " + e.name + " <- " + e.path);
            const std::string ext = extensionOf(e);
            if (ext == ".png") {
                EXPECT_NE(am().getTexture(e.name, false), nullptr);
                if (isAtlas(list, e.name)) {
                    EXPECT_NE(am().getTextureAtlas(e.name), nullptr);
                }
            } else if (ext == ".xml") {
                if (!e.name.ends_with("XML") || !isAtlas(list, e.name.substr(0, e.name.size() - 3))) {
                    EXPECT_NE(am().getXml(e.name), nullptr);  // atlas descriptions became their atlas
                }
            } else if (ext == ".fnt") {
                EXPECT_NE(platform::TextField::getBitmapFont(kFontName), nullptr);
            } else if (ext == ".mp3") {
                const auto sound = am().getSound(e.name);
                ASSERT_NE(sound, nullptr);
                EXPECT_FALSE(sound->silent());
            } else {
                const auto bytes = am().getByteArray(e.name);
                ASSERT_NE(bytes, nullptr);
                EXPECT_FALSE(bytes->empty());
            }
        }
    }
}

TEST_F(ShippedBundle, EveryRegionLiesInsideItsImageWithAGapAroundIt) {
    const auto all = atlases();
    ASSERT_EQ(all.size(), 17u);
    for (const auto& a : all) {
        SCOPED_TRACE(a.name);
        ASSERT_NE(a.atlas, nullptr);
        const auto& image = *a.atlas->texture();
        std::vector<std::pair<std::string, platform::Rectangle>> regions;
        for (const auto& name : a.atlas->getNames()) regions.emplace_back(name, a.atlas->getTexture(name)->region());
        EXPECT_FALSE(regions.empty());
        for (size_t i = 0; i < regions.size(); ++i) {
            const auto& [name, r] = regions[i];
            EXPECT_TRUE(r.width > 0 && r.height > 0) << name << " is empty";
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= image.width() && r.bottom() <= image.height())
                << name << " leaves the " << image.width() << "x" << image.height() << " image";
            // A pixel of space around every region, so filtering never blends in a neighbour.
            for (size_t j = i + 1; j < regions.size(); ++j) {
                const auto& q = regions[j].second;
                const bool apart = r.right() + 1 <= q.x || q.right() + 1 <= r.x || r.bottom() + 1 <= q.y ||
                                   q.bottom() + 1 <= r.y;
                EXPECT_TRUE(apart) << name << " and " << regions[j].first << " touch";
            }
        }
    }
}

TEST_F(ShippedBundle, TextureNamesAreUniqueAcrossAllAtlasesAndPictures) {
    // A look-up finds a picture of that name first, else the first atlas holding it, so a
    // name may exist only once.
    std::map<std::string, std::string> owner;
    for (const ResourceGroup& g : shippedGroups())
        for (const auto& e : g.data())
            if (extensionOf(e) == ".png") owner.emplace(e.name, "the picture " + e.name);
    for (const auto& a : atlases()) {
        ASSERT_NE(a.atlas, nullptr) << a.name;
        for (const auto& name : a.atlas->getNames()) {
            const auto [it, fresh] = owner.emplace(name, a.name);
            EXPECT_TRUE(fresh) << name << " is in " << it->second << " and " << a.name;
        }
    }
}

TEST_F(ShippedBundle, FrameSequencesPlayInNameOrderWithoutGaps) {
    // A clip takes getTextures(prefix): "..._0000", "..._0001", ... and nothing else.
    const std::regex numbered("(.*_)([0-9]{4})");
    std::map<std::string, int> frames;
    for (const auto& a : atlases()) {
        ASSERT_NE(a.atlas, nullptr) << a.name;
        for (const auto& name : a.atlas->getNames()) {
            std::smatch m;
            if (std::regex_match(name, m, numbered)) ++frames[m[1]];
        }
    }
    ASSERT_FALSE(frames.empty());
    std::map<const platform::Texture*, std::string> nameOf;
    for (const auto& a : atlases())
        for (const auto& name : a.atlas->getNames()) nameOf[a.atlas->getTexture(name).get()] = name;
    for (const auto& [prefix, count] : frames) {
        std::vector<std::string> clip, inOrder;
        for (const TexturePtr& t : am().getTextures(prefix)) {
            const auto it = nameOf.find(t.get());
            clip.push_back(it == nameOf.end() ? "(a picture of no atlas)" : it->second);
        }
        for (int i = 0; i < count; ++i) inOrder.push_back(frameName(prefix, i));
        EXPECT_EQ(clip, inOrder) << prefix;
    }
    std::vector<std::string> animations = {"gm/tutorial/anim_", "pop/fw/fw_", "pop/star_particle/sp_",
                                           "map/obelisk/avatar_hint_", "transformation/it_",
                                           "modifications/ice/explosion/explode_", "item_1002/animation/eye_enimation_"};
    for (const char* type : {"1", "2", "3", "4", "5", "6", "1001", "1002", "1003", "1004"})
        animations.push_back(std::string("item_") + type + "/explosion/explode_");
    for (const auto& prefix : animations) EXPECT_GE(frames[prefix], 2) << prefix;
}

TEST_F(ShippedBundle, ScreensFindTheirPicturesInTheGroupsLoadedThen) {
    std::map<std::string, std::string> groupOf;
    for (const auto& a : atlases()) {
        ASSERT_NE(a.atlas, nullptr) << a.name;
        for (const auto& name : a.atlas->getNames()) groupOf[name] = a.group->key();
    }
    for (const auto& t : bundle_test::placedTextures()) EXPECT_EQ(groupOf[t.name], t.group->key()) << t.name;
}

TEST_F(ShippedBundle, TheFontHasAGlyphOnItsPageForEveryCharacterOfTheTexts) {
    const auto font = platform::TextField::getBitmapFont(kFontName);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->texture(), nullptr);
    EXPECT_GT(font->lineHeight(), 0);
    EXPECT_GT(font->baseline(), 0);
    // Printable ASCII (numbers, names typed in), and every character a locale text holds.
    std::map<char32_t, std::string> usedBy;
    for (char32_t c = 32; c < 127; ++c) usedBy.emplace(c, "printable ASCII");
    for (const auto& e : ResourceGroup::LOCALES.data())
        for (char32_t c : platform::BitmapFont::decodeUtf8(text(am().getByteArray(e.name))))
            if (c >= 32) usedBy.emplace(c, e.name);
    const double w = font->texture()->width(), h = font->texture()->height();
    for (const auto& [c, user] : usedBy) {
        const auto* glyph = font->getChar(c);
        EXPECT_NE(glyph, nullptr) << user << " uses U+" << std::hex << static_cast<unsigned>(c);
        if (!glyph) continue;
        const auto& r = glyph->region;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= w && r.bottom() <= h) << "U+" << std::hex << unsigned(c);
    }
}

TEST_F(ShippedBundle, EverySoundIsAudibleWithoutClipping) {
    ASSERT_TRUE(b->soundOpen);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (const auto& e : ResourceGroup::SOUND.data()) {
        SCOPED_TRACE(e.name + " <- " + e.path);
        const auto sound = am().getSound(e.name);
        ASSERT_NE(sound, nullptr);
        EXPECT_GT(sound->length(), 50.0);
        // The asset manager's sounds keep their samples to themselves: decode the file again.
        Mix_Chunk* chunk = Mix_LoadWAV(ResourceManager::filePath(e.path).string().c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        int peak = 0;
        size_t full = 0;
        for (size_t i = 0; i < chunk->alen / sizeof(Sint16); ++i) {
            const int v = std::abs(static_cast<int>(samples[i]));
            peak = std::max(peak, v);
            full += v >= 32700 ? 1 : 0;
        }
        Mix_FreeChunk(chunk);
        EXPECT_GT(peak, 4000) << "nearly silent";
        EXPECT_EQ(full, 0u) << "clips";
    }
}

TEST_F(ShippedBundle, EverySoundOfTheTableIsLoadedAndTheMusicLoopsLastTwentyToFortySeconds) {
    int music = 0;
    for (const auto& [constant, entry] : tozzle::SoundService::table()) {
        const auto sound = am().getSound(entry->key());
        ASSERT_NE(sound, nullptr) << constant << " plays " << entry->key() << ", which no group loads";
        if (entry->channel() != tozzle::SoundService::CHANNEL_MUSIC || entry->loop() == 0) continue;
        ++music;
        EXPECT_GE(sound->length(), 20000.0) << entry->key();
        EXPECT_LE(sound->length(), 40000.0) << entry->key();
    }
    EXPECT_EQ(music, 2);
}

TEST_F(ShippedBundle, EveryLocaleFileHoldsTheKeysOfTheEnglishOneInTheLocaleFormat) {
    const std::regex entry(R"(\{\{([A-Za-z0-9_]+/[A-Za-z0-9_]+)\}\}=.*)");
    auto keysOf = [&](const std::string& name) {
        std::set<std::string> keys;
        const auto bytes = am().getByteArray(name);
        EXPECT_NE(bytes, nullptr) << name;
        std::istringstream in(text(bytes));
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            std::smatch m;
            EXPECT_TRUE(std::regex_match(line, m, entry)) << name << ":" << number << ": " << line;
            if (m.size() > 1) {
                EXPECT_TRUE(keys.insert(m[1]).second) << name << ":" << number << ": key given twice";
            }
        }
        return keys;
    };
    const auto english = keysOf(kEnglish);
    EXPECT_GT(english.size(), 150u);
    // A few texts the game writes exactly as given.
    const std::string en = text(am().getByteArray(kEnglish));
    for (const char* line : {"{{pop_EnterLevel/title}}=Level {0}\n", "{{splashMenu/but_play}}=Play\n",
                             "{{sideBar/but_quit}}=Quit level\n", "{{pop_InviteFriends/ch_select_all}}=Select all\n",
                             "{{local_notification/bodyText5}}=Hurry!!! Tozzles need your help!!! \n"})
        EXPECT_NE(en.find(line), std::string::npos) << line;
    for (const auto& e : ResourceGroup::LOCALES.data()) EXPECT_EQ(keysOf(e.name), english) << e.name;
}

TEST_F(ShippedBundle, TheMapPageConfigurationPlacesEveryLevelOnThePage) {
    const auto config = am().getXml("map_config_XML");
    const auto page = am().getTexture("map/map_page", false);
    ASSERT_NE(config, nullptr);
    ASSERT_NE(page, nullptr);
    const double w = page->width(), h = page->height();
    const auto root = config->child("config");
    std::set<int> levels;
    for (const auto& ob : root.child("obelisc").children("ob")) {
        const int lv = ob.attribute("lv").as_int();
        const double x = ob.attribute("x").as_double(), y = ob.attribute("y").as_double();
        EXPECT_TRUE(levels.insert(lv).second) << "level " << lv << " twice";
        EXPECT_TRUE(x > 0 && x < w && y > 0 && y < h) << "level " << lv << " at " << x << "," << y;
    }
    EXPECT_EQ(levels.size(), 60u);
    int locks = 0;
    for (const auto& br : root.child("bridges").children("br")) {
        ++locks;
        const double x = br.attribute("x").as_double(), y = br.attribute("y").as_double();
        EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << "lock " << locks << " at " << x << "," << y;
    }
    EXPECT_EQ(locks, 4);
}

TEST_F(ShippedBundle, TheShippedLevelAndTutorialFilesLoad) {
    if (b->levelFiles.empty()) GTEST_SKIP() << "no level or tutorial file is shipped yet";
    EXPECT_TRUE(b->levelFilesDone);
    std::string errors;
    for (const auto& e : b->levelFileErrors) errors += e + "\n";
    EXPECT_TRUE(b->levelFileErrors.empty()) << errors;
    for (const auto& name : b->levelFiles) EXPECT_NE(am().getXml(name), nullptr) << name;
}

}  // namespace
