// The no-connection and forced-update notices on the started application.
#include "FlowTestKit.h"

#include "game/Common/Popups/ForceUpdateNotification.h"
#include "game/Common/Popups/PopupsManager.h"

namespace tozzle::test {
namespace {

class NoticesTest : public FlowTest {
protected:
    void SetUp() override {
        useScreen(768, 1024);  // portrait, so that a quarter turn makes it landscape
        startWithServer(false);
    }
};

TEST_F(NoticesTest, ShowsOneNoticeAndItsCloseRunsEveryQueuedCallbackOnceInOrder) {
    std::vector<std::string> closed;
    ConnectFailedNotification::show([&] { closed.push_back("first"); });
    // Shown while the first notice is open and without a callback, so it adds no entry to the list
    // expected after the close.
    ConnectFailedNotification::show();
    ConnectFailedNotification::show([&] { closed.push_back("third"); });
    frame();
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);
    // Holding a shared pointer keeps the object alive after the close, so isDisposed can still be
    // read on it.
    auto notice = ConnectFailedNotification::instance();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->parent(), Main::getInstance()->popupLayer().get());

    tapOn(*notice->panel());  // the panel itself does nothing
    EXPECT_EQ(ConnectFailedNotification::instance(), notice);
    EXPECT_TRUE(closed.empty());

    tapOn(*notice->closeButton());
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "third"}));
    EXPECT_FALSE(ConnectFailedNotification::instance());
    EXPECT_TRUE(notice->isDisposed());
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);

    ConnectFailedNotification::hide();  // nothing open: nothing happens
    // A second run of the queue would bring the size to 4, so 2 shows that the close also dropped
    // the callbacks it ran.
    EXPECT_EQ(closed.size(), 2u);
}

TEST_F(NoticesTest, EveryWayOffTheLayerClosesItOnce) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    // For the back key, false means that the open notice took the key and the platform's default
    // does not follow.
    const std::vector<Case> cases = {
        {"veil", [this] { tap(5, 5); }},
        {"back key", [] { EXPECT_FALSE(platform::Runtime::instance().backKeyPressed()); }},
        {"top popup", [] { PopupsManager::killTopPopup(); }},
        {"all popups", [] { PopupsManager::killPopup(); }},
        {"hide", [] { ConnectFailedNotification::hide(); }},
    };
    for (const auto& c : cases) {
        // The callback refers to this local, so it has to run before the pass ends. The count is
        // read straight after the close, with no frame between, so the callback must run within
        // the closing call.
        int calls = 0;
        ConnectFailedNotification::show([&] { ++calls; });
        frame();
        auto notice = ConnectFailedNotification::instance();
        ASSERT_TRUE(notice) << c.name;
        c.close();
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_TRUE(notice->isDisposed()) << c.name;
        EXPECT_EQ(PopupsManager::openPopupCount(), 0) << c.name;
        // The next show opens a new one.
        ConnectFailedNotification::show();
        // The old notice is still held here, so its address cannot be reused and unequal pointers
        // do mean a new object.
        EXPECT_NE(ConnectFailedNotification::instance(), notice) << c.name;
        ConnectFailedNotification::hide();
    }
}

TEST_F(NoticesTest, ATurnRecentresThePanelAndStretchesTheVeil) {
    ConnectFailedNotification::show();
    frame();
    auto notice = ConnectFailedNotification::instance();
    ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::RotatedLeft));
    frame();
    EXPECT_DOUBLE_EQ(AppConfig::stageWidth(), 1024);
    EXPECT_DOUBLE_EQ(notice->veil()->width(), AppConfig::stageWidth());
    EXPECT_DOUBLE_EQ(notice->veil()->height(), AppConfig::stageHeight());
    // Measured in the notice's own space. With the stage 1024 wide after the turn, the panel's
    // centre has to be at x 512, whatever the panel's width.
    auto panelBounds = notice->content()->getBounds(notice.get());
    EXPECT_NEAR(panelBounds.x + panelBounds.width / 2, AppConfig::stageWidth() / 2, 1e-6);
    EXPECT_NEAR(panelBounds.y + panelBounds.height / 2, AppConfig::stageHeight() / 2, 1e-6);
    EXPECT_DOUBLE_EQ(notice->content()->scaleX(), 1);  // never scaled
}

TEST_F(NoticesTest, ForcedUpdateButtonRunsItsActionOnEveryRelease) {
    int updates = 0;
    // Added to the root directly and not to the popup layer, so the popup count is still 0 at the
    // end.
    auto notice = std::make_shared<ForceUpdateNotification>([&] { ++updates; });
    Main::getInstance()->addChild(notice);
    frame();
    tap(5, 5);  // the veil: nothing
    tapOn(*notice->content()->getChildAt(0));  // the panel: nothing
    EXPECT_EQ(updates, 0);
    // Two taps give 2, so the button stays live after a release, unlike the close button of the
    // other notice.
    tapOn(*notice->updateButton());
    tapOn(*notice->updateButton());
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
}


class SmallScreenNoticesTest : public FlowTest {
protected:
    void SetUp() override {
        useScreen(480, 800);
        startWithServer(false);
    }
};

TEST_F(SmallScreenNoticesTest, TheForcedUpdateMessageEndsAboveItsButton) {
    auto notice = std::make_shared<ForceUpdateNotification>([] {});
    Main::getInstance()->addChild(notice);
    frame();
    const auto text = notice->message()->textBounds();
    ASSERT_FALSE(text.isEmpty());
    // The text's rectangle is in the message's own space, so it is converted to the content's
    // space, where the button's bounds are taken. Only then can the two edges be compared.
    const auto message = notice->message()->getTransformationMatrix(notice->content().get()).transformRect(text);
    const auto button = notice->updateButton()->getBounds(notice->content().get());
    EXPECT_LE(message.bottom(), button.top()) << "message ends at " << message.bottom() << ", button starts at " << button.top();
    EXPECT_TRUE(notice->message()->layout().fits);
}

}  // namespace
}  // namespace tozzle::test
