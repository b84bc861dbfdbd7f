// The shipped files of every resource group open and hold what the game reads from
// them: atlases whose regions lie inside their images, the bitmap font, every sound,
// and locale files in the game's format with the keys of the English one.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceGroups.h"

namespace {

using bundle_test::GroupFile;
using bundle_test::Kind;

std::filesystem::path bundlePath(const std::string& relative) { return std::filesystem::path(TOZZLE_BUNDLE_DIR) / relative; }

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Region {
    std::string name;
    int x, y, w, h;
};

struct LoadedAtlas {
    std::string group, name;
    int width = 0, height = 0;
    std::vector<Region> regions;
};

// Reads every atlas of the table: its image through SDL_image, its map through pugixml.
std::vector<LoadedAtlas> loadAtlases() {
    std::vector<LoadedAtlas> out;
    const auto files = bundle_test::resourceGroupFiles();
    for (const auto& f : files) {
        if (f.kind != Kind::AtlasMap) continue;
        const std::string name = f.entry.substr(0, f.entry.size() - 3);
        const auto image = std::find_if(files.begin(), files.end(), [&](const GroupFile& g) {
            return g.kind == Kind::AtlasImage && g.entry == name;
        });
        LoadedAtlas a;
        a.group = f.group;
        a.name = name;
        if (image == files.end()) {
            ADD_FAILURE() << "atlas " << name << " has no image entry";
            continue;
        }
        SDL_Surface* s = IMG_Load(bundlePath(image->path).string().c_str());
        if (!s) {
            ADD_FAILURE() << image->path << ": " << IMG_GetError();
            continue;
        }
        a.width = s->w;
        a.height = s->h;
        SDL_FreeSurface(s);
        pugi::xml_document doc;
        const auto parsed = doc.load_file(bundlePath(f.path).string().c_str());
        if (!parsed) {
            ADD_FAILURE() << f.path << ": " << parsed.description();
            continue;
        }
        const auto root = doc.child("TextureAtlas");
        EXPECT_EQ(root.attribute("imagePath").as_string(), std::filesystem::path(image->path).filename().string()) << f.path;
        for (const auto& sub : root.children("SubTexture")) {
            Region r{sub.attribute("name").as_string(), sub.attribute("x").as_int(-1), sub.attribute("y").as_int(-1),
                     sub.attribute("width").as_int(-1), sub.attribute("height").as_int(-1)};
            for (const char* attr : {"x", "y", "width", "height"}) {
                const std::string v = sub.attribute(attr).as_string();
                EXPECT_TRUE(!v.empty() && v.find_first_not_of("0123456789") == std::string::npos)
                    << f.path << " " << r.name << " " << attr << "=\"" << v << "\" is no whole number";
            }
            a.regions.push_back(r);
        }
        EXPECT_FALSE(a.regions.empty()) << f.path;
        out.push_back(std::move(a));
    }
    return out;
}

class BundleAtlases : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
        atlases = loadAtlases();
    }
    static void TearDownTestSuite() { IMG_Quit(); }
    static std::vector<LoadedAtlas> atlases;
};
std::vector<LoadedAtlas> BundleAtlases::atlases;

TEST(BundleFiles, EveryFileOfTheResourceGroupsExists) {
    for (const auto& f : bundle_test::resourceGroupFiles()) {
        std::error_code ec;
        EXPECT_GT(std::filesystem::file_size(bundlePath(f.path), ec), 0u) << f.group << " / " << f.entry << ": " << f.path;
    }
}

TEST_F(BundleAtlases, EveryRegionLiesInsideItsImage) {
    ASSERT_EQ(atlases.size(), 17u);
    for (const auto& a : atlases)
        for (const auto& r : a.regions) {
            EXPECT_GT(r.w, 0) << a.name << " " << r.name;
            EXPECT_GT(r.h, 0) << a.name << " " << r.name;
            EXPECT_GE(r.x, 0) << a.name << " " << r.name;
            EXPECT_GE(r.y, 0) << a.name << " " << r.name;
            EXPECT_LE(r.x + r.w, a.width) << a.name << " " << r.name;
            EXPECT_LE(r.y + r.h, a.height) << a.name << " " << r.name;
        }
}

TEST_F(BundleAtlases, RegionsKeepAGapBetweenThem) {
    // A pixel of space around every region, so filtering never blends in a neighbour.
    for (const auto& a : atlases)
        for (size_t i = 0; i < a.regions.size(); ++i)
            for (size_t j = i + 1; j < a.regions.size(); ++j) {
                const Region &p = a.regions[i], &q = a.regions[j];
                const bool apart = p.x + p.w + 1 <= q.x || q.x + q.w + 1 <= p.x || p.y + p.h + 1 <= q.y || q.y + q.h + 1 <= p.y;
                EXPECT_TRUE(apart) << a.name << ": " << p.name << " and " << q.name << " touch";
            }
}

TEST_F(BundleAtlases, TextureNamesAreUniqueAcrossAllAtlases) {
    // The lookup finds a name in whichever atlas holds it, so a name may exist only once.
    std::map<std::string, std::string> owner;
    for (const auto& a : atlases)
        for (const auto& r : a.regions) {
            const auto [it, fresh] = owner.emplace(r.name, a.name);
            EXPECT_TRUE(fresh) << r.name << " is in " << it->second << " and " << a.name;
        }
}

TEST_F(BundleAtlases, FrameSequencesAreNumberedInPlayOrder) {
    // Frames are found by prefix in name order: "..._0000", "..._0001", ... with no gaps.
    const std::regex numbered("(.*_)([0-9]{4})");
    std::map<std::string, std::vector<int>> sequences;
    for (const auto& a : atlases)
        for (const auto& r : a.regions) {
            std::smatch m;
            if (std::regex_match(r.name, m, numbered)) sequences[m[1]].push_back(std::stoi(m[2]));
        }
    ASSERT_FALSE(sequences.empty());
    for (auto& [prefix, numbers] : sequences) {
        std::sort(numbers.begin(), numbers.end());
        for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i)) << prefix;
    }
    for (const char* prefix : {"gm/tutorial/anim_", "pop/fw/fw_", "pop/star_particle/sp_", "map/obelisk/avatar_hint_",
                               "transformation/it_", "modifications/ice/explosion/explode_",
                               "item_1002/animation/eye_enimation_"})
        EXPECT_GE(sequences[prefix].size(), 2u) << prefix;
    for (const char* type : {"1", "2", "3", "4", "5", "6", "1001", "1002", "1003", "1004"})
        EXPECT_GE(sequences[std::string("item_") + type + "/explosion/explode_"].size(), 2u) << type;
}

TEST_F(BundleAtlases, ScreensFindTheirPicturesInTheGroupsLoadedThen) {
    std::map<std::string, std::string> groupOf;
    for (const auto& a : atlases)
        for (const auto& r : a.regions) groupOf[r.name] = a.group;
    for (const auto& t : bundle_test::placedTextures()) EXPECT_EQ(groupOf[t.name], t.group) << t.name;
}

TEST(BundleFont, DescriptorMatchesItsPageAndCoversEveryCharacterOfTheTexts) {
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(bundlePath("fonts/tozzle_font.fnt").string().c_str()));
    const auto font = doc.child("font");
    const auto common = font.child("common");
    EXPECT_GT(common.attribute("lineHeight").as_int(), 0);
    EXPECT_GT(common.attribute("base").as_int(), 0);
    EXPECT_EQ(common.attribute("pages").as_int(), 1);
    const std::string page = font.child("pages").child("page").attribute("file").as_string();
    EXPECT_EQ(page, "tozzle_font.png");
    SDL_Surface* s = IMG_Load(bundlePath("fonts/" + page).string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, common.attribute("scaleW").as_int());
    EXPECT_EQ(s->h, common.attribute("scaleH").as_int());
    std::set<uint32_t> glyphs;
    for (const auto& ch : font.child("chars").children("char")) {
        const int x = ch.attribute("x").as_int(), y = ch.attribute("y").as_int();
        const int w = ch.attribute("width").as_int(), h = ch.attribute("height").as_int();
        EXPECT_TRUE(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= s->w && y + h <= s->h) << "char " << ch.attribute("id").as_uint();
        EXPECT_EQ(ch.attribute("page").as_int(), 0);
        glyphs.insert(ch.attribute("id").as_uint());
    }
    SDL_FreeSurface(s);
    EXPECT_EQ(glyphs.size(), static_cast<size_t>(font.child("chars").attribute("count").as_int()));
    for (uint32_t c = 32; c < 127; ++c) EXPECT_TRUE(glyphs.count(c)) << "printable ASCII " << c;
    // Every character any locale text holds.
    for (const auto& f : bundle_test::resourceGroupFiles()) {
        if (f.kind != Kind::Locale) continue;
        const std::string text = readFile(bundlePath(f.path));
        for (size_t i = 0; i < text.size();) {
            const auto b = static_cast<unsigned char>(text[i]);
            const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : 3;
            uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
            for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += 1 + extra;
            if (cp >= 32) {
                EXPECT_TRUE(glyphs.count(cp)) << f.path << " uses U+" << std::hex << cp;
            }
        }
    }
    IMG_Quit();
}

class BundleSounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(BundleSounds, EverySoundDecodesAndIsAudibleWithoutClipping) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    for (const auto& f : bundle_test::resourceGroupFiles()) {
        if (f.kind != Kind::Sound) continue;
        Mix_Chunk* chunk = Mix_LoadWAV(bundlePath(f.path).string().c_str());
        ASSERT_NE(chunk, nullptr) << f.path << ": " << Mix_GetError();
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        const size_t n = chunk->alen / sizeof(Sint16);
        int peak = 0;
        size_t full = 0;
        for (size_t i = 0; i < n; ++i) {
            const int v = std::abs(static_cast<int>(samples[i]));
            peak = std::max(peak, v);
            if (v >= 32700) ++full;
        }
        EXPECT_GT(n, static_cast<size_t>(frequency / 20)) << f.path << " is shorter than 50 ms";
        EXPECT_GT(peak, 4000) << f.path << " is nearly silent";
        EXPECT_EQ(full, 0u) << f.path << " clips";
        Mix_FreeChunk(chunk);
    }
}

TEST_F(BundleSounds, MusicOpensAsAStreamOfAShortLoop) {
    for (const char* name : {"sounds/snd_map.mp3", "sounds/snd_gamefield.mp3"}) {
        Mix_Music* music = Mix_LoadMUS(bundlePath(name).string().c_str());
        ASSERT_NE(music, nullptr) << name << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3) << name;
        const double seconds = Mix_MusicDuration(music);
        EXPECT_GE(seconds, 20.0) << name;
        EXPECT_LE(seconds, 40.0) << name;
        Mix_FreeMusic(music);
    }
}

TEST(BundleLocales, EveryFileHoldsTheKeysOfTheEnglishOneInTheLocaleFormat) {
    const std::regex entry(R"(\{\{([A-Za-z0-9_]+/[A-Za-z0-9_]+)\}\}=.*)");
    auto keysOf = [&](const std::string& path) {
        std::set<std::string> keys;
        std::istringstream in(readFile(bundlePath(path)));
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            std::smatch m;
            EXPECT_TRUE(std::regex_match(line, m, entry)) << path << ":" << number << ": " << line;
            if (m.size() > 1) {
                EXPECT_TRUE(keys.insert(m[1]).second) << path << ":" << number << ": key given twice";
            }
        }
        return keys;
    };
    const auto english = keysOf("locales/en_US/resources.properties");
    // A few texts the game writes exactly as given.
    const std::string en = readFile(bundlePath("locales/en_US/resources.properties"));
    for (const char* line : {"{{pop_EnterLevel/title}}=Level {0}\n", "{{splashMenu/but_play}}=Play\n",
                             "{{sideBar/but_quit}}=Quit level\n", "{{pop_InviteFriends/ch_select_all}}=Select all\n",
                             "{{local_notification/bodyText5}}=Hurry!!! Tozzles need your help!!! \n"})
        EXPECT_NE(en.find(line), std::string::npos) << line;
    EXPECT_GT(english.size(), 150u);
    for (const auto& f : bundle_test::resourceGroupFiles())
        if (f.kind == Kind::Locale) {
            EXPECT_EQ(keysOf(f.path), english) << f.path;
        }
}

TEST(BundleMap, PageConfigurationPlacesEveryLevelOnThePage) {
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(bundlePath("assets/map_page0_config_SD.xml").string().c_str()));
    pugi::xml_document atlas;
    ASSERT_TRUE(atlas.load_file(bundlePath("assets/map_page0_SD.xml").string().c_str()));
    const auto page = atlas.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", "map/map_page");
    ASSERT_TRUE(page);
    const int w = page.attribute("width").as_int(), h = page.attribute("height").as_int();
    std::set<int> levels;
    for (const auto& ob : doc.child("config").child("obelisc").children("ob")) {
        const int lv = ob.attribute("lv").as_int();
        EXPECT_TRUE(levels.insert(lv).second) << "level " << lv << " twice";
        EXPECT_TRUE(ob.attribute("x").as_int() > 0 && ob.attribute("x").as_int() < w) << "level " << lv;
        EXPECT_TRUE(ob.attribute("y").as_int() > 0 && ob.attribute("y").as_int() < h) << "level " << lv;
    }
    EXPECT_EQ(levels.size(), 60u);
    int locks = 0;
    for (const auto& br : doc.child("config").child("bridges").children("br")) {
        ++locks;
        EXPECT_TRUE(br.attribute("x").as_int() >= 0 && br.attribute("x").as_int() < w);
        EXPECT_TRUE(br.attribute("y").as_int() >= 0 && br.attribute("y").as_int() < h);
    }
    EXPECT_EQ(locks, 4);
    IMG_Quit();
}

}  // namespace
