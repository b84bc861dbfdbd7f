/*
 * Loads small fixture files through an AssetManager and checks what each kind turns into: a
 * texture, an atlas, an XML document, raw bytes, a sound or a registered bitmap font. Each test
 * queues names and paths, lets the load finish, then asks for the results by name. Names tie files
 * together: "pop_0XML" describes the image "pop_0", and "mini_fontFNT" the font drawn from
 * "mini_font". Fonts end up in TextField's static registry rather than in one manager, so a test
 * that loads a font must also see it unregistered.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "AssetTestSupport.h"
#include "platform/display/TextField.h"

using assettest::fixture;
using platform::AssetManager;
using platform::TextField;
using platform::TexturePtr;

namespace {

class AssetKindsTest : public assettest::AssetTest {
protected:
    // The font registry is shared by the whole test process, so a font left in it could answer a
    // later test. This also runs after tests that loaded no font, where the name is unknown to the
    // registry.
    void TearDown() override {
        TextField::unregisterBitmapFont("mini_font");
        AssetTest::TearDown();
    }
};

TEST_F(AssetKindsTest, ImageWithItsXmlEntryBecomesAnAtlasInEitherOrder) {
    // If the XML comes first there is no image to join yet, so the pairing has to wait until both
    // are in. A new manager for each round keeps the first round's atlas from passing the second.
    for (bool xmlFirst : {false, true}) {
        SCOPED_TRACE(xmlFirst);
        AssetManager manager;
        if (xmlFirst) manager.enqueue("pop_0XML", fixture("pop_0.xml"));
        manager.enqueue("pop_0", fixture("pop_0.png"));
        if (!xmlFirst) manager.enqueue("pop_0XML", fixture("pop_0.xml"));
        assettest::LoadRecord record;
        record.start(manager);
        ASSERT_TRUE(runFrames(record));
        EXPECT_TRUE(record.errors.empty());

        auto atlas = manager.getTextureAtlas("pop_0");
        ASSERT_NE(atlas, nullptr);
        TexturePtr image = manager.getTexture("pop_0");
        ASSERT_NE(image, nullptr);
        // The same texture object, not an equal one: a second upload of the picture for the atlas
        // would fail here.
        EXPECT_EQ(atlas->texture(), image);
        EXPECT_EQ(image->width(), 16);
        TexturePtr button = manager.getTexture("pop/btn_exit");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button, atlas->getTexture("pop/btn_exit"));
        // The region's own size, 8 by 4, and not the 16 pixel width of the image it lies in.
        EXPECT_EQ(button->width(), 8);
        EXPECT_EQ(button->height(), 4);
        EXPECT_EQ(manager.getXml("pop_0XML"), nullptr);  // the description is the atlas, not a document
        EXPECT_EQ(manager.getTexture("pop/no_such_name"), nullptr);
    }
}

TEST_F(AssetKindsTest, XmlEntryNamedAfterAnEarlierLoadsImageBecomesItsAtlas) {
    assets->enqueue("gm_0", fixture("gm_0.png"));
    // This load ends with the image alone. The next one brings only the XML, so the pairing must
    // also look among textures the manager already holds.
    loadAll();
    assets->enqueue("gm_0XML", fixture("gm_0.xml"));
    loadAll();
    ASSERT_NE(assets->getTextureAtlas("gm_0"), nullptr);
    EXPECT_NE(assets->getTexture("gm/tutorial/anim_00"), nullptr);
}

TEST_F(AssetKindsTest, TextureLookupSearchesEveryAtlasAndSequencesComeInNameOrder) {
    assets->enqueue("pop_0", fixture("pop_0.png"));
    assets->enqueue("pop_0XML", fixture("pop_0.xml"));
    assets->enqueue("gm_0", fixture("gm_0.png"));
    assets->enqueue("gm_0XML", fixture("gm_0.xml"));
    loadAll();
    auto pop = assets->getTextureAtlas("pop_0");
    auto gm = assets->getTextureAtlas("gm_0");
    ASSERT_NE(pop, nullptr);
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(assets->getTexture("gm/tutorial/anim_01"), gm->getTexture("gm/tutorial/anim_01"));

    // The expected lists are compared by element and by position, so they fix the order too. For
    // "gm" the regions come before the image, as '/' sorts before '_': "gm/tutorial/anim_01"
    // precedes "gm_0".
    struct Case { std::string prefix; std::vector<TexturePtr> expected; };
    const Case cases[] = {
        {"pop/star_particle/sp_",
         {pop->getTexture("pop/star_particle/sp_00"), pop->getTexture("pop/star_particle/sp_01"),
          pop->getTexture("pop/star_particle/sp_02")}},
        {"gm/tutorial/anim_", {gm->getTexture("gm/tutorial/anim_00"), gm->getTexture("gm/tutorial/anim_01")}},
        {"gm", {assets->getTexture("gm/tutorial/anim_00"), assets->getTexture("gm/tutorial/anim_01"),
                assets->getTexture("gm_0")}},
        {"nothing/", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(assets->getTextures(c.prefix), c.expected) << c.prefix;
    // Without a prefix everything matches: btn_exit, three sp_ and two anim_ regions make six, and
    // pop_0 and gm_0 bring it to eight.
    EXPECT_EQ(assets->getTextures().size(), 8u);  // two images and six regions
}

TEST_F(AssetKindsTest, XmlDocumentsByteArraysAndSoundsByName) {
    // No image is queued for this XML to describe, so it stays a document.
    assets->enqueue("level_a_XML", fixture("levels.xml"));
    assets->enqueue("en_locale", fixture("en_US/resources.properties"));
    assets->enqueue("snd_map", assettest::soundFixture());
    loadAll();

    auto xml = assets->getXml("level_a_XML");
    ASSERT_NE(xml, nullptr);
    // A missing level or attribute would read as 0 in pugixml instead of crashing, so comparing
    // with 18 also proves that both exist.
    EXPECT_EQ(xml->child("levels").find_child_by_attribute("level", "id", "2").attribute("moves").as_int(), 18);

    // Read in binary mode, so that no newline translation can make the expected bytes differ from
    // the file's.
    std::ifstream in(fixture("en_US/resources.properties"), std::ios::binary);
    std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto bytes = assets->getByteArray("en_locale");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(*bytes, expected);

    auto sound = assets->getSound("snd_map");
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->silent());
    EXPECT_NE(platform::SoundSystem::getInstance().play(sound), nullptr);

    EXPECT_EQ(assets->getXml("en_locale"), nullptr);  // each look-up answers only its own kind
    EXPECT_EQ(assets->getByteArray("level_a_XML"), nullptr);
    EXPECT_EQ(assets->getSound("level_a_XML"), nullptr);
}

TEST_F(AssetKindsTest, BitmapFontIsRegisteredUnderItsPageImagesName) {
    // With its page image enqueued (as the entries "mini_font" and "mini_fontFNT").
    assets->enqueue("mini_fontFNT", fixture("fonts/mini_font.fnt"));
    // Queued without a name, so it takes "mini_font" from its file name, which is the name the
    // font's page is looked up by.
    assets->enqueue(fixture("fonts/mini_font.png"));
    auto record = loadAll();
    EXPECT_TRUE(record.errors.empty());
    auto font = TextField::getBitmapFont("mini_font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->texture(), assets->getTexture("mini_font"));
    EXPECT_NE(font->getChar(U'A'), nullptr);
}

TEST_F(AssetKindsTest, BitmapFontFindsItsPageImageBesideIt) {
    // Only the descriptor is queued, so the page image has to be found through the file name
    // written in the .fnt, in the same folder.
    assets->enqueue(fixture("fonts/mini_font.fnt"));
    auto record = loadAll();
    EXPECT_TRUE(record.errors.empty());
    auto font = TextField::getBitmapFont("mini_font");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->texture(), nullptr);
    EXPECT_EQ(font->texture()->width(), 16);
    EXPECT_EQ(assets->getTexture("mini_font"), nullptr);  // the page is the font's, not a named texture
}

TEST_F(AssetKindsTest, FontWhosePageLiesOutsideItsFolderIsRefused) {
    // A descriptor that names "../assets/pop_0.png" must not reach beside its folder.
    const std::string dir = ::testing::TempDir() + "font_escape";
    // The descriptor goes to font_escape/escape.fnt and a real picture to assets/pop_0.png beside
    // that folder. "../assets/pop_0.png" therefore leads to an existing image, and the error
    // cannot come from a missing file.
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir + "/escape.fnt");
        out << "info face=\"Esc\" size=8\ncommon lineHeight=8 base=7 scaleW=16 scaleH=8 pages=1\n"
               "page id=0 file=\"../assets/pop_0.png\"\nchars count=0\n";
    }
    std::filesystem::create_directories(::testing::TempDir() + "assets");
    // A copy from an earlier run may still lie there, and copy_file would throw on it without this
    // option.
    std::filesystem::copy_file(fixture("pop_0.png"), ::testing::TempDir() + "assets/pop_0.png",
                               std::filesystem::copy_options::overwrite_existing);
    assets->enqueue(dir + "/escape.fnt");
    auto record = loadAll();
    ASSERT_EQ(record.errors.size(), 1u);
    // Asked by the page's name, since that is the name a font is registered under; asking for
    // "escape" would prove nothing.
    EXPECT_EQ(TextField::getBitmapFont("pop_0"), nullptr);
}

TEST_F(AssetKindsTest, ShippedFontAndSoundLoad) {
    const std::string bundle = TOZZLE_BUNDLE_DIR;
    assets->enqueue("tozzle_font", bundle + "/fonts/tozzle_font.png");
    assets->enqueue("tozzle_fontFNT", bundle + "/fonts/tozzle_font.fnt");
    assets->enqueue(bundle + "/sounds/snd_map.mp3");
    auto record = loadAll();
    EXPECT_TRUE(record.errors.empty());
    auto font = TextField::getBitmapFont("tozzle_font");
    // Done before the first ASSERT, which leaves the test when it fails. TearDown unregisters only
    // mini_font, so this font would stay behind.
    TextField::unregisterBitmapFont("tozzle_font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->texture(), assets->getTexture("tozzle_font"));
    EXPECT_NE(font->getChar(U'A'), nullptr);
    auto sound = assets->getSound("snd_map");
    ASSERT_NE(sound, nullptr);
    EXPECT_GT(sound->length(), 0);
}

}  // namespace
