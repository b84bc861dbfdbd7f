/*
 * Fills a manager with assets of every kind and checks what a removal by name takes away and what
 * it leaves. Removing a texture or an atlas drops the name and frees the image, unless a
 * registered font still draws it. The fixture loads the whole set before each test, so every test
 * starts from the same names. Some tests hold on to texture pointers across the removal, to see
 * whether the image itself was freed and not just forgotten.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>

#include "AssetTestSupport.h"
#include "platform/display/TextField.h"

using assettest::fixture;
using platform::AssetManager;
using platform::TextField;

namespace {

class AssetRemovalTest : public assettest::AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        assets->enqueue("pop_0", fixture("pop_0.png"));
        assets->enqueue("pop_0XML", fixture("pop_0.xml"));
        assets->enqueue("gm_0", fixture("gm_0.png"));
        assets->enqueue("gm_0XML", fixture("gm_0.xml"));
        // The page is queued as a texture of its own, so the manager and the font share one image.
        // The removal and purge tests below depend on that sharing.
        assets->enqueue("mini_font", fixture("fonts/mini_font.png"));
        assets->enqueue("mini_fontFNT", fixture("fonts/mini_font.fnt"));
        assets->enqueue("map_config_XML", fixture("levels.xml"));
        assets->enqueue("en_locale", fixture("en_US/resources.properties"));
        assets->enqueue("snd_map", assettest::soundFixture());
        auto record = loadAll();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a half
        // loaded set.
        ASSERT_TRUE(record.errors.empty());
    }
    void TearDown() override {
        // Most tests here leave the font registered, and the registry is static, so it would reach
        // the tests that follow.
        TextField::unregisterBitmapFont("mini_font");
        AssetTest::TearDown();
    }
};

TEST_F(AssetRemovalTest, EachRemovalTakesOnlyItsOwnKindAndName) {
    struct Case {
        const char* what;
        std::function<void(AssetManager&)> remove;
        std::function<bool(AssetManager&)> gone;
    };
    const Case cases[] = {
        {"xml", [](AssetManager& a) { a.removeXml("map_config_XML"); },
         [](AssetManager& a) { return a.getXml("map_config_XML") == nullptr; }},
        {"bytes", [](AssetManager& a) { a.removeByteArray("en_locale"); },
         [](AssetManager& a) { return a.getByteArray("en_locale") == nullptr; }},
        {"sound", [](AssetManager& a) { a.removeSound("snd_map"); },
         [](AssetManager& a) { return a.getSound("snd_map") == nullptr; }},
        {"texture", [](AssetManager& a) { a.removeTexture("mini_font"); },
         [](AssetManager& a) { return a.getTexture("mini_font") == nullptr; }},
        {"atlas", [](AssetManager& a) { a.removeTextureAtlas("gm_0"); },
         [](AssetManager& a) { return a.getTextureAtlas("gm_0") == nullptr; }},
    };
    // The cases share one manager and their removals add up. Checking first that the asset is
    // still there shows that no earlier case took it along: the sound, for instance, must survive
    // the removal of the XML and the bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.gone(*assets));
        c.remove(*assets);
        EXPECT_TRUE(c.gone(*assets));
    }
    // What no case removed is still there.
    EXPECT_NE(assets->getTextureAtlas("pop_0"), nullptr);
    EXPECT_NE(assets->getTexture("pop/btn_exit"), nullptr);
}

TEST_F(AssetRemovalTest, RemovingAnAtlasFreesItsTextureAndItsRegions) {
    auto atlas = assets->getTextureAtlas("pop_0");
    ASSERT_NE(atlas, nullptr);
    // This pointer keeps the texture object alive after the removal, so that it can be asked
    // whether it was disposed.
    auto image = atlas->texture();
    // Taken while the texture is still in use, to ask the backend about the same id afterwards.
    auto id = image->backendId();
    const auto revision = assets->texturesRevision();
    assets->removeTextureAtlas("pop_0");
    EXPECT_NE(assets->texturesRevision(), revision);  // what kept its look-ups looks again

    EXPECT_EQ(assets->getTextureAtlas("pop_0"), nullptr);
    EXPECT_EQ(assets->getTexture("pop_0"), nullptr);
    EXPECT_EQ(assets->getTexture("pop/btn_exit"), nullptr);
    EXPECT_TRUE(assets->getTextures("pop/").empty());
    EXPECT_TRUE(image->isDisposed());
    // Asks the backend itself: the object's disposed flag alone would not show that the image was
    // released there.
    EXPECT_FALSE(backend->hasTexture(id));
    EXPECT_NE(assets->getTexture("gm/tutorial/anim_00"), nullptr);  // the other atlas stays
}

TEST_F(AssetRemovalTest, TextureStillDrawnByAFontIsNotFreed) {
    auto page = assets->getTexture("mini_font");
    // Only the manager's name goes. The registered font still draws from this page, and disposing
    // it would leave the font without its image.
    assets->removeTexture("mini_font");
    EXPECT_EQ(assets->getTexture("mini_font"), nullptr);
    EXPECT_FALSE(page->isDisposed());
    EXPECT_NE(TextField::getBitmapFont("mini_font"), nullptr);
}

TEST_F(AssetRemovalTest, RemovingWhatIsNotThereDoesNothing) {
    assets->removeTexture("pop/btn_exit");      // a region, not a texture of its own
    // "pop_0XML" was used up in building the atlas "pop_0", so it names neither an atlas nor a
    // document. The calls after it try names of another kind and one that was never loaded.
    assets->removeTextureAtlas("pop_0XML");
    assets->removeXml("pop_0XML");
    assets->removeByteArray("snd_map");
    assets->removeSound("en_locale");
    assets->removeXml("no_such_name");
    EXPECT_NE(assets->getTexture("pop/btn_exit"), nullptr);
    EXPECT_NE(assets->getSound("snd_map"), nullptr);
    EXPECT_NE(assets->getByteArray("en_locale"), nullptr);
    // The region btn_exit lies in this image; had removing it by its region name been accepted,
    // the whole atlas could have lost its picture.
    EXPECT_FALSE(assets->getTexture("pop_0")->isDisposed());
}

TEST_F(AssetRemovalTest, PurgeRemovesAndFreesEverythingAndUnregistersItsFonts) {
    // Both pointers are fetched before the purge, since afterwards the names find nothing.
    auto pop = assets->getTexture("pop_0");
    auto page = assets->getTexture("mini_font");
    assets->purge();
    EXPECT_EQ(assets->getTexture("pop_0"), nullptr);
    EXPECT_TRUE(assets->getTextures().empty());
    EXPECT_EQ(assets->getTextureAtlas("gm_0"), nullptr);
    EXPECT_EQ(assets->getXml("map_config_XML"), nullptr);
    EXPECT_EQ(assets->getByteArray("en_locale"), nullptr);
    EXPECT_EQ(assets->getSound("snd_map"), nullptr);
    EXPECT_EQ(TextField::getBitmapFont("mini_font"), nullptr);
    EXPECT_TRUE(pop->isDisposed());
    // Freed here, unlike after removeTexture, because purge also takes the font that draws it out
    // of the registry.
    EXPECT_TRUE(page->isDisposed());

    // The manager loads again afterwards.
    assets->enqueue("pop_0", fixture("pop_0.png"));
    // Only the image is queued this time, so it comes back as a plain texture under a name the
    // purge had cleared.
    loadAll();
    EXPECT_NE(assets->getTexture("pop_0"), nullptr);
}

}  // namespace
