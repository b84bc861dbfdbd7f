// The unlock-location, inbox and invite popups drawn on the started application in both
// view modes; with TOZZLE_SCREENSHOT_DIR set the pictures are kept there.
#include "SocialPopupsKit.h"
#include "game/Common/Popups/PopInbox.h"
#include "game/Common/Popups/PopInviteFriends.h"
#include "game/Common/Popups/PopUnlockLocation.h"
#include "game/Common/Popups/info/UnlockLocationData.h"

namespace tozzle::test {
namespace {

// Opens three popups in turn on the started application, checks that each changes more than half
// of the stage's pixels, and saves a picture of each. The test runs once per view mode and
// measures every popup against one capture of the bare splash. That capture must come before the
// first popup opens, and each popup is killed before the next, or the counts would mix two popups.
class FriendPopupsScreenshots : public SocialPopupsTest, public ::testing::WithParamInterface<bool> {
protected:
    // How many pixels of the stage differ from what was drawn before the popup opened.
    std::size_t changedPixels(const platform::Bitmap& before) {
        starter->engine().render();
        const auto after = platform::Screenshot::capture(*backend);
        std::size_t n = 0;
        // Steps four bytes at a time, one pixel, and compares red, green and blue but not alpha.
        // Stopping at the shorter buffer keeps pictures of different sizes from being read past
        // their end.
        for (std::size_t i = 0; i + 3 < after.rgba.size() && i + 3 < before.rgba.size(); i += 4)
            n += after.rgba[i] != before.rgba[i] || after.rgba[i + 1] != before.rgba[i + 1] ||
                 after.rgba[i + 2] != before.rgba[i + 2];
        return n;
    }
};

TEST_P(FriendPopupsScreenshots, TheThreePopups) {
    const bool portrait = GetParam();
    const std::string mode = portrait ? "portrait" : "landscape";
    begin(portrait ? 768 : 1024, portrait ? 1024 : 768, false, 6, 4, true);
    inbox->gifts = {item("life", "f0", "g1"), item("unlock", "f1", "g2"), item("unlock", "f2", "g3")};
    inbox->requests = {item("life", "f3", "r1"), item("unlock", "f4", "r2")};
    starter->engine().render();
    const auto splash = platform::Screenshot::capture(*backend);
    const std::size_t stage = splash.width * splash.height;

    PopupsManager::createPopup<PopUnlockLocation>(UnlockLocationData{3}, 0, true);
    // Longer than the fade in, so the popup is opaque when it is compared and saved.
    run(0.4);
    EXPECT_GT(changedPixels(splash), stage / 2) << mode;
    saveScreenshot("unlock_location_" + mode + ".png");
    PopupsManager::killPopup();

    PopupsManager::createPopup<PopInbox>({}, 0, true);
    run(0.4);
    auto inboxPopup = top<PopInbox>();
    // Three gifts and two requests make five rows; asserted first because the next line indexes
    // row 0.
    ASSERT_EQ(inboxPopup->rows().size(), 5u);
    tapOn(*inboxPopup->rows()[0]->checkBox());
    EXPECT_GT(changedPixels(splash), stage / 2) << mode;
    saveScreenshot("inbox_" + mode + ".png");
    PopupsManager::killPopup();

    PopupsManager::createPopup<PopInviteFriends>(PopInviteFriends::Data{PopInviteFriends::ASK_LIVES}, 0, true);
    run(0.4);
    auto invite = top<PopInviteFriends>();
    tapOn(*invite->selectAll());
    EXPECT_GT(changedPixels(splash), stage / 2) << mode;
    saveScreenshot("invite_" + mode + ".png");
    PopupsManager::killPopup();
}

INSTANTIATE_TEST_SUITE_P(ViewModes, FriendPopupsScreenshots, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Portrait" : "Landscape"; });

}  // namespace
}  // namespace tozzle::test
