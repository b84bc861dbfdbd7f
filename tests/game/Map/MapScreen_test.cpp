// Screenshots of the world map; with TOZZLE_SCREENSHOT_DIR set they are kept there.
#include "MapFixture.h"

#include <cstdlib>
#include <filesystem>

#include "support/SocialPictures.h"

namespace maptest {
namespace {

class MapScreen : public MapTest {};

// Both stage shapes run through one test, and a pass builds its own stage, pictures, profile and
// page, then ends with resetWorld() before the next size begins.
TEST_F(MapScreen, ScreenshotsInBothViewModes) {
    const char* dirEnv = std::getenv("TOZZLE_SCREENSHOT_DIR");
    const std::filesystem::path dir = dirEnv ? dirEnv : std::filesystem::temp_directory_path();
    struct Shot {
        int w, h;
        const char* file;
    };
    for (const Shot& s : std::vector<Shot>{{768, 1024, "map_portrait.png"}, {1024, 768, "map_landscape.png"}}) {
        makeStage(s.w, s.h);
        testsupport::SocialPictures pictures;
        pictures.start();
        std::vector<double> keys;
        // As 7 % 3 is 1, the sum runs 1, 2, 3, 1, 2, 3 and so on, giving ten levels of each star
        // count.
        for (int i = 0; i < 30; ++i) keys.push_back(1 + (i * 7) % 3);   // one to three stars
        makeProfile(keys, 2, "-1");                                      // a guest: the guest picture
        auto& friends = profile->inGameFriends()->data;
        // Four friends on one level make the group tapped below; the two after them stand alone on
        // levels 28 and 29.
        for (const char* id : {"3001", "3002", "3003", "3004"}) friends.push_back(makeFriend(id, 26));
        friends.push_back(makeFriend("3005", 28));
        friends.push_back(makeFriend("3006", 29));
        profile->inbox()->gifts = {{"unlock", "3001", 1, "g1"}, {"unlock", "3005", 1, "g2"}};
        tozzle::test::enqueueBundleAtlas("pop_2");   // the guest's picture
        ASSERT_TRUE(tozzle::test::loadQueuedAssets());
        auto page = buildMap(28);
        seconds(0.5);
        // The group on level 26 fanned out, then every picture downloaded and shown.
        const auto group = page->button(26)->avControl();
        // The tap is given in stage coordinates, so a point just inside the group is converted
        // first and hits it wherever the map is scrolled.
        const auto at = group->localToGlobal({5, 5});
        tapAt(at.x, at.y);
        // Both counts have to reach zero, since a picture can be waiting without being loaded yet.
        ASSERT_TRUE(tozzle::test::GameTestEnvironment::pumpUntil([] {
            auto& service = tozzle::PictureService::getInstance();
            return service.loadingCount() == 0 && service.pendingCount() == 0;
        }));
        seconds(0.7);
        EXPECT_TRUE(group->expanded());
        EXPECT_TRUE(page->lock(1)->touchable());
        harness->step(1, 0);
        ASSERT_TRUE(harness->savePng((dir / s.file).string()));
        // The mask ignores the lowest byte, so a centre pixel whose other 24 bits are all zero
        // fails as an empty picture.
        EXPECT_NE(harness->pixel(s.w / 2, s.h / 2) & 0xffffff00, 0u);
        resetWorld();
    }
}

}  // namespace
}  // namespace maptest
