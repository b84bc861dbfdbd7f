/*
 * Drives the manager's load queue one frame at a time and checks what it reports: rising ratios, a
 * single closing 1.0 and one error for each file that failed. Starting a load only takes over the
 * queued files; the work happens in later drains of the MainQueue, each of which stands for a
 * frame. A LoadRecord gathers the ratios and errors of one load, so several loads can be followed
 * at once. A failed file counts as progress and does not stop the others.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AssetTestSupport.h"

using assettest::fixture;
using assettest::LoadRecord;
using platform::AssetManager;
using platform::MainQueue;

namespace {

class AssetLoadingTest : public assettest::AssetTest {};

TEST_F(AssetLoadingTest, LoadWithAMissingFileCompletesOnceWithGrowingProgress) {
    assets->enqueue("pop_0", fixture("pop_0.png"));
    assets->enqueue("pop_0XML", fixture("pop_0.xml"));
    assets->enqueue("level_a_XML", fixture("no_such_levels.xml"));
    assets->enqueue("en_locale", fixture("en_US/resources.properties"));
    assets->enqueue("snd_map", assettest::soundFixture());
    // Five files at two per frame need more than one drain, so the progress has to come in steps.
    assets->setFilesPerFrame(2);

    LoadRecord record;
    record.start(*assets);
    EXPECT_TRUE(record.ratios.empty());  // nothing happens inside the call
    EXPECT_TRUE(assets->isLoading());
    // The load has taken its files out of the queue, so whatever is enqueued from here on belongs
    // to the next load.
    EXPECT_EQ(assets->numQueuedAssets(), 0u);
    ASSERT_TRUE(runFrames(record));
    // Draining past the end would bring out a second 1.0 or a late report.
    for (int i = 0; i < 10; ++i) MainQueue::instance().drain();  // nothing more comes

    EXPECT_TRUE(std::is_sorted(record.ratios.begin(), record.ratios.end()));
    // is_sorted accepts equal neighbours; finding none here makes the ratios strictly rising.
    EXPECT_EQ(std::adjacent_find(record.ratios.begin(), record.ratios.end()), record.ratios.end());
    EXPECT_EQ(std::count(record.ratios.begin(), record.ratios.end(), 1.0), 1);
    EXPECT_EQ(record.ratios.back(), 1.0);
    EXPECT_GT(record.ratios.front(), 0.0);
    EXPECT_FALSE(assets->isLoading());

    ASSERT_EQ(record.errors.size(), 1u);
    EXPECT_EQ(record.errors[0].name, "level_a_XML");
    EXPECT_EQ(record.errors[0].path, fixture("no_such_levels.xml"));
    EXPECT_FALSE(record.errors[0].reason.empty());
    // The others arrived all the same.
    EXPECT_NE(assets->getTextureAtlas("pop_0"), nullptr);
    EXPECT_NE(assets->getByteArray("en_locale"), nullptr);
    EXPECT_NE(assets->getSound("snd_map"), nullptr);
}

TEST_F(AssetLoadingTest, EmptyQueueCompletesOnTheNextFrame) {
    LoadRecord record;
    record.start(*assets);
    EXPECT_TRUE(record.ratios.empty());
    // Even with nothing to read, completion waits for a drain. The callback thus runs outside
    // loadQueue here too, and a caller waiting for 1.0 still gets it.
    MainQueue::instance().drain();
    EXPECT_EQ(record.ratios, std::vector<double>{1.0});
    EXPECT_FALSE(assets->isLoading());
}

TEST_F(AssetLoadingTest, FilesAreSpreadOverFramesAndAtlasesBuiltLast) {
    struct Case { int perFrame; std::size_t reportsAfterFirstFrame; int frames; };
    // Four files are read at perFrame a frame, and one more frame builds the atlases and reports
    // 1.0. One per frame gives 4 + 1 = 5 frames, two give 2 + 1 = 3, and four give 1 + 1 = 2. Ten
    // also gives 2, as the closing frame stays separate, and its first frame makes four reports,
    // one for each file.
    for (Case c : {Case{1, 1, 5}, Case{2, 2, 3}, Case{4, 4, 2}, Case{10, 4, 2}}) {
        SCOPED_TRACE(c.perFrame);
        AssetManager manager;
        manager.setFilesPerFrame(c.perFrame);
        manager.enqueue("pop_0", fixture("pop_0.png"));
        manager.enqueue("pop_0XML", fixture("pop_0.xml"));
        manager.enqueue("levels", fixture("levels.xml"));
        manager.enqueue("gm_0", fixture("gm_0.png"));
        LoadRecord record;
        record.start(manager);
        MainQueue::instance().drain();
        EXPECT_EQ(record.ratios.size(), c.reportsAfterFirstFrame);
        // With every file read, the ratio still stays below 1.0, because the atlas is yet to be
        // built.
        EXPECT_LT(record.ratios.back(), 1.0);
        EXPECT_EQ(manager.getTextureAtlas("pop_0"), nullptr);  // not before the last frame
        // Starts at 1 for the drain above. The limit of 50 turns a load that never ends into a
        // failure instead of a hang.
        int frames = 1;
        while (!record.done() && frames < 50) {
            MainQueue::instance().drain();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_NE(manager.getTextureAtlas("pop_0"), nullptr);
    }
}

TEST_F(AssetLoadingTest, LoadsStartedTogetherEachComplete) {
    assets->enqueue(fixture("levels.xml"));
    LoadRecord first;
    first.start(*assets);
    // Queued after the first load started and before any drain, so this file goes to the second
    // load while both are pending.
    assets->enqueue(fixture("gm_0.png"));
    LoadRecord second;
    second.start(*assets);
    ASSERT_TRUE(runFrames(first));
    ASSERT_TRUE(runFrames(second));
    EXPECT_EQ(std::count(first.ratios.begin(), first.ratios.end(), 1.0), 1);
    EXPECT_EQ(std::count(second.ratios.begin(), second.ratios.end(), 1.0), 1);
    EXPECT_NE(assets->getXml("levels"), nullptr);
    EXPECT_NE(assets->getTexture("gm_0"), nullptr);
}

TEST_F(AssetLoadingTest, CompletionMayStartTheNextLoad) {
    LoadRecord next;
    assets->enqueue(fixture("levels.xml"));
    assets->loadQueue([&](double ratio) {
        // Progress reports come through the same callback; only the last one may start the next
        // load.
        if (ratio < 1.0) return;
        // The loading state is cleared before the final call, so a callback that checks it can go
        // on to load at once.
        EXPECT_FALSE(assets->isLoading());
        assets->enqueue(fixture("gm_0.png"));
        next.start(*assets);
    });
    // Waits on the second record alone: its load starts only when the first completes, so these
    // frames carry both.
    ASSERT_TRUE(runFrames(next));
    EXPECT_NE(assets->getTexture("gm_0"), nullptr);
}

TEST_F(AssetLoadingTest, ManagerGoneBeforeTheLoadEndsReportsNothing) {
    assets->enqueue(fixture("levels.xml"));
    LoadRecord record;
    record.start(*assets);
    // The load is still pending in the MainQueue. The drains below must neither call back nor
    // touch the manager that is gone.
    assets.reset();
    for (int i = 0; i < 5; ++i) MainQueue::instance().drain();
    EXPECT_TRUE(record.ratios.empty());
}

TEST_F(AssetLoadingTest, UnreadableFilesAreReportedAndCountedAsDone) {
    struct Case { const char* name; const char* file; };
    const Case cases[] = {
        {"level_XML", "broken.xml"},         // malformed XML
        {"pop_1", "no_such_image.png"},      // missing
        {"pop_2", "not_a_picture.png"},      // text in a .png
        {"snd_win", "not_a_sound.mp3"},      // text in a .mp3
    };
    for (const Case& c : cases) assets->enqueue(c.name, fixture(c.file));
    assets->enqueue("levels", fixture("levels.xml"));
    LoadRecord record = loadAll();

    // An ASSERT, because the loop below indexes the errors. They are expected in the order the
    // files were queued.
    ASSERT_EQ(record.errors.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(record.errors[i].name, cases[i].name);
        EXPECT_EQ(record.errors[i].path, fixture(cases[i].file));
    }
    EXPECT_EQ(assets->getXml("level_XML"), nullptr);
    EXPECT_EQ(assets->getTexture("pop_1"), nullptr);
    EXPECT_EQ(assets->getTexture("pop_2"), nullptr);
    EXPECT_EQ(assets->getSound("snd_win"), nullptr);
    EXPECT_NE(assets->getXml("levels"), nullptr);
}

TEST_F(AssetLoadingTest, ImagesWithoutARenderBackendFailButTheLoadCompletes) {
    // Without a backend no texture can be created, although the picture itself is readable.
    backend.reset();
    assets->enqueue("pop_0", fixture("pop_0.png"));
    assets->enqueue("pop_0XML", fixture("pop_0.xml"));
    LoadRecord record = loadAll();
    ASSERT_EQ(record.errors.size(), 1u);  // the image; its atlas is not reported twice
    EXPECT_EQ(record.errors[0].name, "pop_0");
    EXPECT_EQ(assets->getTexture("pop_0"), nullptr);
    EXPECT_EQ(assets->getTextureAtlas("pop_0"), nullptr);
    // The description of an image that failed is not kept as a plain document either.
    EXPECT_EQ(assets->getXml("pop_0XML"), nullptr);
}

// The folders are cut off first, then the part from the last dot on. Cutting "dir.v2/readme" at
// its last dot alone would give "dir", and "archive.tar.gz" loses only ".gz".
TEST(AssetNames, DefaultNameIsTheFileNameWithoutExtension) {
    struct Case { const char* path; const char* name; };
    const Case cases[] = {
        {"./assets/pop_0_SD.png", "pop_0_SD"},
        {"sounds/snd_el_select_0.mp3", "snd_el_select_0"},
        {"locales/en_US/resources.properties", "resources"},
        {"dir.v2/readme", "readme"},
        {"archive.tar.gz", "archive.tar"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(AssetManager::nameOf(c.path), c.name) << c.path;
}

}  // namespace
