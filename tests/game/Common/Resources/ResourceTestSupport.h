/*
 * Lays out an app folder for a test, loads groups from it through ResourceManager and hands back
 * what the callbacks reported. SetUp opens the render backend and the sound system, writes the
 * files group by group and then points AppDirectory at the folder. load starts a LoadResource and
 * drains the main queue until completion has been reported. TearDown resets the shared singletons,
 * so state from one test does not reach the next.
 */
#pragma once
// Shared by the resource tests: a bundle folder built from the groups' own file lists with
// small stand-in files (one atlas region "<atlas>/tex" per atlas), a headless render
// backend and an open sound system (textures and sounds need them), and loads run to the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/Common/Resources/ResourceGroup.h"
#include "game/Common/Resources/ResourceManager.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/MainQueue.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/runtime/AppDirectory.h"
#include "support/GameTestEnvironment.h"

namespace resourcetest {

namespace fs = std::filesystem;
using tozzle::ResourceGroup;
using tozzle::ResourceManager;

// SetUp writes files for these groups alone, so a group that a test loads must be listed here.
inline const std::vector<ResourceGroup>& allGroups() {
    static const std::vector<ResourceGroup> groups = {
        ResourceGroup::LOGO,  ResourceGroup::SPLASH, ResourceGroup::COMMON, ResourceGroup::POPUPS,
        ResourceGroup::GAME_PLAY, ResourceGroup::MAP, ResourceGroup::MAP_PAGE0, ResourceGroup::XMLS,
        ResourceGroup::FONT,  ResourceGroup::SOUND,  ResourceGroup::LOCALES};
    return groups;
}

inline fs::path fixture(const std::string& name) { return fs::path(TOZZLE_FIXTURES_DIR) / name; }

// What one LoadResource reported.
struct LoadRecord {
    std::vector<double> ratios;
    int done = 0;
    bool calledInside = false;  // a callback ran before LoadResource returned
};

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver needs no audio device. The final 0 keeps a driver that the environment
        // already names, and the variable must be set before open() reads it.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        backend = platform::SoftwareRenderBackend::createHeadless(32, 32);
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(platform::SoundSystem::getInstance().open());
        appDir = env.storageFolder() / "app";
        // appDir must be set by now, because writeStandIns builds each target path from it.
        for (const ResourceGroup& group : allGroups()) writeStandIns(group);
        platform::AppDirectory::setPath(appDir);
    }
    void TearDown() override {
        // The manager goes first, while the sound system and the backend that its sounds and
        // textures need are still there.
        ResourceManager::reset();
        platform::MainQueue::reset();
        platform::AppDirectory::reset();
        platform::SoundSystem::getInstance().close();
        backend.reset();
    }

    // Normalizing folds ".." steps, so a list path "../a/b.png" gives appDir/a/b.png, beside the
    // bundle folder.
    fs::path bundleFile(const std::string& listPath) const { return (appDir / "bundle" / listPath).lexically_normal(); }

    // Loads to the end (or a bounded number of frames).
    LoadRecord load(const std::vector<ResourceGroup>& groups, bool autoUnLoad = true) {
        LoadRecord record;
        bool returned = false;
        ResourceManager::Instance().LoadResource(
            groups,
            [&] {
                ++record.done;
                record.calledInside |= !returned;
            },
            [&](double r) {
                record.ratios.push_back(r);
                record.calledInside |= !returned;
            },
            autoUnLoad);
        returned = true;
        // The bound keeps a load that never completes from hanging the test; done is then still 0
        // in the record.
        for (int frame = 0; frame < 1000 && record.done == 0; ++frame) platform::MainQueue::instance().drain();
        // Extra drains let a wrong second completion show up as done == 2, or a late ratio as one
        // more entry.
        for (int frame = 0; frame < 5; ++frame) platform::MainQueue::instance().drain();  // nothing more comes
        return record;
    }

    tozzle::CustomAssetManager& am() { return ResourceManager::am(); }

    tozzle::test::GameTestEnvironment env;
    std::shared_ptr<platform::SoftwareRenderBackend> backend;
    fs::path appDir;

private:
    void writeStandIns(const ResourceGroup& group) {
        auto entries = group.data();
        // True if this same group lists a .png under the given name, which is how an XML entry is
        // recognised as an atlas description.
        auto isImage = [&](const std::string& name) {
            for (const auto& e : entries)
                if (e.name == name && e.path.ends_with(".png")) return true;
            return false;
        };
        for (const auto& entry : entries) {
            fs::path target = bundleFile(entry.path);
            fs::create_directories(target.parent_path());
            fs::path source;
            // Tested before the file endings, or a font group's .png and .xml entries would get
            // the general fixtures below.
            if (group == ResourceGroup::FONT) {
                source = fs::path(TOZZLE_BUNDLE_DIR) / entry.path;  // the font's page must be tozzle_font.png
            } else if (entry.path.ends_with(".png")) {
                source = fixture("assets/pop_0.png");
            } else if (entry.path.ends_with(".xml") && entry.name.ends_with("XML") &&
                       isImage(entry.name.substr(0, entry.name.size() - 3))) {
                // An entry "popXML" beside an image "pop" belongs to atlas "pop": the last three
                // characters are cut off.
                std::string atlas = entry.name.substr(0, entry.name.size() - 3);
                std::ofstream(target) << "<TextureAtlas imagePath=\"x.png\"><SubTexture name=\"" << atlas
                                      << "/tex\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>";
                continue;
            } else if (entry.path.ends_with(".xml")) {
                source = fixture("assets/levels.xml");
            } else if (entry.path.ends_with(".mp3")) {
                source = fixture("audio/tone_300ms.mp3");
            } else {
                source = fixture("assets/en_US/resources.properties");
            }
            // A path that is listed twice is simply written again; without the option copy_file
            // fails on an existing target.
            fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        }
    }
};

}  // namespace resourcetest
