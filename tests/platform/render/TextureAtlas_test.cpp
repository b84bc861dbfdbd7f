// Atlas XML: regions by name, sequences by prefix in name order, trimmed frames, bad input.
#include <fstream>
#include <sstream>

#include "RenderFixture.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"

namespace platform::test {
namespace {

std::string fixture(const std::string& name) { return std::string(TOZZLE_FIXTURES_DIR) + "/render/" + name; }

// A file that cannot be opened gives an empty string, not an error, so a missing fixture shows up
// later as an atlas without names.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TextureAtlasTest : public RenderTest {
protected:
    // The base set-up stays first: a root texture can be made only while a backend is current. If
    // the picture fails to load, the fatal assertion here also keeps the test body from running.
    void SetUp() override {
        RenderTest::SetUp();
        texture = Texture::fromPngFile(fixture("atlas_small.png"));
        ASSERT_TRUE(texture);
    }
    TexturePtr texture;
};

TEST_F(TextureAtlasTest, FindsRegionsByName) {
    LogCapture log;
    TextureAtlas atlas(texture, readText(fixture("atlas_small.xml")));
    auto coin = atlas.getTexture("coin_02");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->region(), (Rectangle{8, 0, 8, 8}));
    EXPECT_EQ(coin->parent(), texture);
    EXPECT_EQ(atlas.getTexture("missing"), nullptr);
    // Each region shows its own square and nothing of its neighbours.
    struct Case {
        const char* name;
        Rgba colour;
    };
    for (const Case& c : {Case{"coin_01", kRed}, Case{"coin_02", kGreen}, Case{"coin_10", kBlue},
                          Case{"gem", kWhite}}) {
        Image image(atlas.getTexture(c.name));
        // At four times its size an 8 x 8 region covers 0..32 on screen. So (1, 1) and (30, 30)
        // lie near its opposite corners, and (33, 33) lies just past it, where a region drawn too
        // large would show a neighbour's colour.
        image.setScale(4);
        draw(image);
        EXPECT_TRUE(near(at(1, 1), c.colour)) << c.name;
        EXPECT_TRUE(near(at(30, 30), c.colour)) << c.name;
        EXPECT_TRUE(near(at(33, 33), kBlack)) << c.name;
    }
}

TEST_F(TextureAtlasTest, SequencesByPrefixComeInNameOrder) {
    TextureAtlas atlas(texture, readText(fixture("atlas_small.xml")));
    EXPECT_EQ(atlas.getNames("coin_"), (std::vector<std::string>{"coin_01", "coin_02", "coin_10"}));
    auto coins = atlas.getTextures("coin_");
    ASSERT_EQ(coins.size(), 3u);
    // The list and the lookup by name give the same texture object, not two equal ones.
    EXPECT_EQ(coins[0], atlas.getTexture("coin_01"));
    EXPECT_EQ(coins[2], atlas.getTexture("coin_10"));
    // Without a prefix the names of the whole atlas come back, still in order; the rejected entry
    // "broken" of the same file is not among them.
    EXPECT_EQ(atlas.getNames(), (std::vector<std::string>{"coin_01", "coin_02", "coin_10", "gem", "star"}));
    EXPECT_TRUE(atlas.getTextures("nothing").empty());
}

TEST_F(TextureAtlasTest, RegionOutsideThePictureIsRejectedWithAWarning) {
    LogCapture log;
    TextureAtlas atlas(texture, readText(fixture("atlas_small.xml")));
    EXPECT_EQ(atlas.getTexture("broken"), nullptr);
    EXPECT_TRUE(log.contains("broken"));
}

TEST_F(TextureAtlasTest, RegionOrFrameWithANumberThatIsNotFiniteIsRejected) {
    // Ordered comparisons with NaN are false, so a bounds check that only asks whether an edge
    // lies too far out would let it pass. The infinite pair ends there too: x = -inf plus width =
    // inf makes a right edge of NaN. The last two entries have a good region and only a bad frame.
    const std::vector<std::string> attributes = {
        R"(x="nan" y="0" width="8" height="8")",  R"(x="0" y="0" width="nan" height="8")",
        R"(x="0" y="-nan" width="8" height="8")", R"(x="0" y="0" width="8" height="inf")",
        R"(x="-inf" y="0" width="inf" height="8")",
        R"(x="0" y="0" width="8" height="8" frameX="nan" frameY="0" frameWidth="8" frameHeight="8")",
        R"(x="0" y="0" width="8" height="8" frameX="0" frameY="0" frameWidth="inf" frameHeight="8")",
    };
    for (const auto& a : attributes) {
        LogCapture log;
        TextureAtlas atlas(texture, R"(<TextureAtlas><SubTexture name="odd" )" + a + "/></TextureAtlas>");
        EXPECT_EQ(atlas.getTexture("odd"), nullptr) << a;
        EXPECT_TRUE(log.contains("odd")) << a;
    }
}

TEST_F(TextureAtlasTest, TrimmedRegionKeepsItsFrameAndShowsOnlyItsPixels) {
    TextureAtlas atlas(texture, readText(fixture("atlas_small.xml")));
    auto star = atlas.getTexture("star");
    ASSERT_TRUE(star);
    // The size is that of the 8 x 8 frame, not of the 6 x 6 region inside it.
    EXPECT_EQ(star->width(), 8);
    EXPECT_EQ(star->height(), 8);
    Image image(star);
    EXPECT_EQ(image.width(), 8);
    image.setScale(4);  // frame 32 x 32 on screen, the 6 x 6 region at 4..28
    draw(image);
    // On screen 2 is frame pixel 0.5, before the region's start at 1; 29 below is 7.25, past its
    // end at 7.
    EXPECT_TRUE(near(at(2, 2), kBlack));    // transparent margin of the frame
    EXPECT_TRUE(near(at(5, 5), kYellow));
    EXPECT_TRUE(near(at(26, 26), kYellow));
    EXPECT_TRUE(near(at(29, 16), kBlack));  // the margin, where the atlas has magenta
    EXPECT_TRUE(near(at(16, 30), kBlack));
}

TEST_F(TextureAtlasTest, BadXmlGivesAnEmptyAtlasWithAWarning) {
    const char* inputs[] = {"<TextureAtlas><SubTexture name=", "<Other/>", ""};
    for (const char* xml : inputs) {
        LogCapture log;
        TextureAtlas atlas(texture, xml);
        EXPECT_TRUE(atlas.getNames().empty()) << xml;
        EXPECT_FALSE(log.lines.empty()) << xml;
    }
}

TEST_F(TextureAtlasTest, RegionsWithoutNamesOrDuplicatedAreSkipped) {
    LogCapture log;
    TextureAtlas atlas(texture, R"(<TextureAtlas>
        <SubTexture x="0" y="0" width="4" height="4"/>
        <SubTexture name="a" x="0" y="0" width="4" height="4"/>
        <SubTexture name="a" x="8" y="0" width="4" height="4"/>
    </TextureAtlas>)");
    // The first "a" wins: its x is 0, the later one's is 8. Two entries are dropped and two lines
    // logged.
    EXPECT_EQ(atlas.getNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(atlas.getTexture("a")->region().x, 0);
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace platform::test
