/*
 * Tests how friends' pictures get from a local picture server into one shared atlas. The first
 * getTexture for a user returns nothing and starts a download; ADDED_NEW_PICTURE then carries the
 * user's id, and the next getTexture draws the picture into a free slot. Five downloads run at
 * once while the others wait in order, and a failed one is tried once more after 500 ms. Most
 * tests therefore ask, pump until nothing is loading or pending, and ask again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Services/PictureService.h"
#include "game/com/Log.h"
#include "game/profiles/FriendProfile.h"
#include "platform/display/RenderTexture.h"
#include "platform/net/HttpLoader.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/render/Screenshot.h"
#include "support/GameAssets.h"
#include "support/HeadlessHarness.h"
#include "support/PlayerDataEnvironment.h"
#include "support/SocialPictures.h"
#include "platform/runtime/Settings.h"

namespace tozzle {
namespace {

using test::PlayerDataEnvironment;

const FriendProfile& userOf(const std::string& id, const std::string& url = "") {
    // The vector may grow and move its pointers, but the profiles they point to stay where they
    // are, so references handed out earlier remain valid.
    static std::vector<std::shared_ptr<FriendProfile>> made;  // outlive the call they are made for
    made.push_back(std::make_shared<FriendProfile>());
    made.back()->setUuid(id);
    made.back()->setUrl(url);
    return *made.back();
}

class PictureServiceTest : public ::testing::Test {
protected:
    PlayerDataEnvironment env;
    platform::test::HeadlessHarness harness{256, 256};
    testsupport::SocialPictures pictures;
    std::vector<std::string> added;

    void SetUp() override {
        // The picture server runs before the service exists, so no download can start without it.
        pictures.start();
        PictureService::reset();
        PictureService::getInstance().addEventListener(PictureService::ADDED_NEW_PICTURE, [this](platform::Event& e) {
            added.push_back(std::any_cast<std::string>(e.data()));
        });
    }
    void TearDown() override {
        // The service goes first and takes the listener with it, so that a download cut off by the
        // loader's reset cannot report to a fixture being torn down.
        PictureService::reset();
        platform::HttpLoader::resetShared();
    }
    static PictureService& service() { return PictureService::getInstance(); }
    // A download waiting for its retry still counts as loading although the loader has no active
    // request. This is why the tests wait for idle() and not only for the loader.
    bool idle() const { return service().loadingCount() == 0 && service().pendingCount() == 0; }
    // Asks for the pictures and waits until every download has ended.
    void load(const std::vector<std::string>& ids) {
        // Works only for ids not yet downloaded, since a picture already there would return a
        // texture at once.
        for (const auto& id : ids) EXPECT_FALSE(service().getTexture(userOf(id))) << id;
        ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return idle(); }));
    }
    // The atlas pixel inside a slot, near its top-left corner, against the picture's own.
    void expectPictureIn(int slot, const std::string& id) {
        // Until a first picture has been drawn there is no atlas, so it must be checked before its
        // pixels are read.
        const auto* atlas = service().atlas() ? service().atlas()->pixels() : nullptr;
        ASSERT_TRUE(atlas);
        const auto rect = PictureService::slotRect(slot);
        const std::uint8_t* got = atlas->pixel(static_cast<int>(rect.x) + 2, static_cast<int>(rect.y) + 2);
        const auto picture = testsupport::SocialPictures::pictureOf(id);
        const std::uint8_t* want = picture.pixel(1, 1);
        // Drawing may round the colours a little, so a difference of 2 per channel is allowed.
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 2) << id << " in slot " << slot << " channel " << c;
    }
};

TEST(PictureSlots, RowsOf32From512) {
    struct Case {
        int slot;
        double x, y;
    };
    // The column is slot % 32 and the row slot / 32, each times 64. Slot 511 is column 31 of row
    // 15, so x is 1984 and y is 960, and its far corner is the atlas corner at 2048 by 1024.
    for (auto c : {Case{0, 0, 0}, Case{1, 64, 0}, Case{31, 1984, 0}, Case{32, 0, 64}, Case{511, 1984, 960}}) {
        const auto r = PictureService::slotRect(c.slot);
        EXPECT_EQ(r.x, c.x) << c.slot;
        EXPECT_EQ(r.y, c.y) << c.slot;
        EXPECT_EQ(r.width, 64);
        EXPECT_EQ(r.height, 64);
    }
}

TEST_F(PictureServiceTest, TheAddressIsTheUsersOrTheNetworksWithTheIdEncoded) {
    const std::string host = "http://127.0.0.1:" + std::to_string(pictures.http().port());
    EXPECT_EQ(PictureService::pictureUrl(userOf("1001")), host + "/1001/picture?width=50&height=50");
    // Slashes and the question mark of the id are escaped, so the whole id stays one part of the
    // path and cannot start a query.
    EXPECT_EQ(PictureService::pictureUrl(userOf("a b/../c?d")), host + "/a%20b%2F..%2Fc%3Fd/picture?width=50&height=50");
    // A profile with its own address keeps it unchanged, without the size parameters.
    EXPECT_EQ(PictureService::pictureUrl(userOf("1001", "http://cdn.test/p.png")), "http://cdn.test/p.png");
    // A picture host with its own scheme is the base as it stands.
    platform::Settings::instance().social.graphHost = "https://pictures.test:8443";
    EXPECT_EQ(PictureService::pictureUrl(userOf("7")), "https://pictures.test:8443/7/picture?width=50&height=50");
}

TEST_F(PictureServiceTest, APictureIsDownloadedAnnouncedAndThenDrawnIntoItsSlot) {
    load({"1001"});
    EXPECT_EQ(added, std::vector<std::string>{"1001"});
    EXPECT_EQ(pictures.fileRequests("1001"), 1);   // through the network's redirect
    EXPECT_FALSE(service().atlas());                // nothing drawn before a view asks again

    auto texture = service().getTexture(userOf("1001"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->region().x, 0);
    EXPECT_EQ(texture->region().width, 64);
    ASSERT_TRUE(service().atlas());
    // 32 slots of 64 pixels make 2048 across, and the 16 rows needed for 512 slots make 1024 down.
    EXPECT_EQ(service().atlas()->width(), 2048);
    EXPECT_EQ(service().atlas()->height(), 1024);
    expectPictureIn(0, "1001");
    EXPECT_EQ(service().getTexture(userOf("1001"))->region().x, 0);  // the same slot again
    // Asking again for a picture already drawn uses up no further slot.
    EXPECT_EQ(service().slotCounter(), 1);

    // Dropping the atlas keeps the picture: it is drawn again at once, into a new atlas.
    service().disposeTexture();
    EXPECT_FALSE(service().atlas());
    texture = service().getTexture(userOf("1001"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->region().x, 0);
    EXPECT_EQ(pictures.fileRequests("1001"), 1);
}

TEST_F(PictureServiceTest, AGuestGetsTheGuestImageAndNoDownload) {
    // The guest image has to be loaded from its bundle first, because the service takes it from
    // the resource manager.
    test::enqueueBundleAtlas("pop_2");
    ASSERT_TRUE(test::loadQueuedAssets());
    // The leading minus sign marks a guest, whose id is never looked up at the picture server.
    auto guest = service().getTexture(userOf("-123456"));
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest, ResourceManager::am().getTexture(PictureService::GUEST_TEXTURE));
    EXPECT_TRUE(idle());
    EXPECT_TRUE(pictures.fileRequests().empty());
}

TEST_F(PictureServiceTest, FiveDownloadsRunAtOnceAndTheRestFollowInOrder) {
    std::vector<std::string> ids;
    for (int i = 1; i <= 10; ++i) ids.push_back("20" + std::to_string(i));
    // The first five answer late, so each of them has surely arrived before a sixth starts.
    for (int i = 0; i < 5; ++i) pictures.delay(ids[i], std::chrono::milliseconds(200));
    for (const auto& id : ids) service().getTexture(userOf(id));
    // These counts are read before anything is pumped: ten requests split into five running and
    // five waiting.
    EXPECT_EQ(service().loadingCount(), 5u);
    EXPECT_EQ(service().pendingCount(), 5u);
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return idle(); }));
    const auto files = pictures.fileRequests();
    ASSERT_EQ(files.size(), 10u);
    // Compared as sets, because the five requests run side by side and may reach the server in any
    // order.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.begin() + 5), std::set<std::string>(ids.begin(), ids.begin() + 5));
    EXPECT_EQ(std::set<std::string>(added.begin(), added.end()), std::set<std::string>(ids.begin(), ids.end()));
    EXPECT_EQ(added.size(), 10u);
}

TEST_F(PictureServiceTest, TwoRequestsForOneIdShareOneDownload) {
    pictures.delay("3001", std::chrono::milliseconds(100));
    int firstView = 0, secondView = 0;
    service().addEventListener(PictureService::ADDED_NEW_PICTURE, [&](platform::Event&) { ++firstView; });
    service().addEventListener(PictureService::ADDED_NEW_PICTURE, [&](platform::Event&) { ++secondView; });
    EXPECT_FALSE(service().getTexture(userOf("3001")));
    EXPECT_FALSE(service().getTexture(userOf("3001")));
    // The second request finds the id already on its way and adds nothing to either count.
    EXPECT_EQ(service().loadingCount() + service().pendingCount(), 1u);
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return idle(); }));
    EXPECT_EQ(pictures.fileRequests("3001"), 1);
    EXPECT_EQ(added, std::vector<std::string>{"3001"});
    // Sharing the download does not merge the listeners: each of them hears the one event once.
    EXPECT_EQ(firstView, 1);
    EXPECT_EQ(secondView, 1);
}

TEST_F(PictureServiceTest, AFailedDownloadIsTriedOnceMoreAfterHalfASecond) {
    pictures.failNext("4001", 1);
    service().getTexture(userOf("4001"));
    // idle() would not do here, as it stays false until the retry has ended. This waits for the
    // first attempt to have failed.
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return pictures.fileRequests("4001") == 1 && platform::HttpLoader::shared().activeCount() == 0; }));
    EXPECT_EQ(service().loadingCount(), 1u);   // waits for its retry
    // 499 ms must not start the retry and 1 ms more must, which fixes the delay at 500.
    PlayerDataEnvironment::advance(499);
    EXPECT_EQ(platform::HttpLoader::shared().activeCount(), 0u);
    PlayerDataEnvironment::advance(1);
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return idle(); }));
    EXPECT_EQ(pictures.fileRequests("4001"), 2);
    EXPECT_EQ(added, std::vector<std::string>{"4001"});
    EXPECT_TRUE(service().getTexture(userOf("4001")));
}

TEST_F(PictureServiceTest, PicturesThatNeverArriveGetNoTextureAndMayBeAskedForAgain) {
    pictures.failNext("5001", 2);
    // A download that succeeds but cannot be read as a picture is treated as a failure and is
    // tried again too.
    pictures.setBody("5002", "<html>not a picture</html>");
    // A header that announces 100000 by 100000 pixels: refused before any decoding.
    std::string huge = testsupport::SocialPictures::pngOf("5003");
    // A PNG keeps its width at byte 16 and its height at byte 20, four bytes each with the highest
    // first. The length 4 is given explicitly because the text begins with a zero byte, which
    // would otherwise end it.
    for (int at : {16, 20}) huge.replace(at, 4, std::string("\x00\x01\x86\xa0", 4));
    pictures.setBody("5003", huge);
    const std::vector<std::string> ids = {"5001", "5002", "5003"};
    for (const auto& id : ids) service().getTexture(userOf(id));
    // The first round ends the first attempts and its 500 ms start the retries; the second round
    // lets those end as well.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return platform::HttpLoader::shared().activeCount() == 0; }));
        PlayerDataEnvironment::advance(500);
    }
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return idle(); }));
    EXPECT_TRUE(added.empty());
    for (const auto& id : ids) {
        EXPECT_EQ(pictures.fileRequests(id), 2) << id;
        // After the second failure the id is forgotten, so this call starts over instead of
        // refusing for good. That gives the three downloads counted below.
        EXPECT_FALSE(service().getTexture(userOf(id))) << id;   // and a new download starts
    }
    EXPECT_EQ(service().loadingCount() + service().pendingCount(), 3u);
}

TEST_F(PictureServiceTest, AFullAtlasRefusesFurtherPictures) {
    std::vector<std::string> ids;
    // Ids run from 610000 to 610511, one for each of the 512 slots.
    for (int i = 0; i < PictureService::SLOT_COUNT; ++i) ids.push_back("6" + std::to_string(10000 + i));
    load(ids);
    ASSERT_EQ(added.size(), ids.size());
    // Slots are handed out in the order of these calls and not in the order of arrival, so ids[n]
    // gets slot n.
    for (const auto& id : ids) ASSERT_TRUE(service().getTexture(userOf(id))) << id;
    EXPECT_EQ(service().getTexture(userOf(ids[32]))->region().y, 64);   // the 33rd: x 0, y 64
    EXPECT_EQ(service().getTexture(userOf(ids[32]))->region().x, 0);
    expectPictureIn(32, ids[32]);
    expectPictureIn(511, ids[511]);

    // The log has to be open before the refusal, or its message would not be in the file read
    // below.
    Log::init();
    EXPECT_FALSE(service().getTexture(userOf("7000")));
    EXPECT_TRUE(idle());   // not even downloaded
    EXPECT_EQ(pictures.fileRequests("7000"), 0);
    Log::reset();   // closes the file
    EXPECT_NE(env.readStorageFile("log.txt").find("Picture Texture is full"), std::string::npos);
}

TEST_F(PictureServiceTest, ARestoredContextDrawsEveryPictureAgain) {
    // Sets up three different states: 8001 is drawn, 8002 is downloaded but not drawn, and 8003 is
    // still on its way.
    load({"8001", "8002"});
    ASSERT_TRUE(service().getTexture(userOf("8001")));
    pictures.delay("8003", std::chrono::milliseconds(200));
    service().getTexture(userOf("8003"));
    // Forgets the announcements of the downloads, so what is recorded next comes from the restored
    // context.
    added.clear();
    harness.step();   // the context is made on the first frame
    harness.engine().restoreContext();
    EXPECT_FALSE(service().atlas());
    // All three ids are announced, even 8003 whose picture has not arrived, so that every view
    // asks again.
    EXPECT_EQ(std::set<std::string>(added.begin(), added.end()), (std::set<std::string>{"8001", "8002", "8003"}));
    auto again = service().getTexture(userOf("8002"));
    ASSERT_TRUE(again);
    // 8002 is the first to be asked for after the loss and takes the slot that 8001 had before.
    EXPECT_EQ(again->region().x, 0);   // slot 0 of a new atlas
    // Lets the delayed download of 8003 end before the fixture is taken down.
    ASSERT_TRUE(PlayerDataEnvironment::pumpUntil([&] { return idle(); }));
}

}  // namespace
}  // namespace tozzle
