// The confirmation dialog on the started application.
#include "PopupsTestKit.h"

#include "game/Common/Popups/ConfirmNotification.h"

namespace tozzle::test {
namespace {

// Drives the confirmation dialog with taps on the running application and checks its layout, its
// callbacks and how it leaves the popup layer. showCounting opens a dialog whose callbacks raise
// the fixture's two counters, draws a frame and hands back the static instance, so a test can set
// the counters against the control it tapped. ConfirmNotification::instance() must be empty again
// once the dialog is gone. The tests keep a shared pointer of their own, which lets them ask a
// closed dialog whether it was disposed.
class ConfirmNotificationTest : public PopupsTest {
protected:
    void SetUp() override { startOn(768, 1024); }
    // A test may end with its dialog still open, as the tap on the panel does, and that dialog's
    // callbacks capture this fixture. The static state is therefore reset before the fixture goes.
    ~ConfirmNotificationTest() override { ConfirmNotification::reset(); }

    // Shows a dialog that counts its answers; `withCancel` false: no cancel callback.
    std::shared_ptr<ConfirmNotification> showCounting(bool withCancel = true) {
        // The lambda is wrapped in Callback by hand so that both arms of the conditional have one
        // type; the empty Callback is the dialog without a cancel handler.
        ConfirmNotification::show([this] { ++confirms; }, withCancel ? ConfirmNotification::Callback([this] { ++cancels; })
                                                                     : ConfirmNotification::Callback());
        frame();
        return ConfirmNotification::instance();
    }
    // showCounting does not zero these, so they add up over the dialogs of one test unless the
    // test resets them itself.
    int confirms = 0, cancels = 0;
};

TEST_F(ConfirmNotificationTest, ShowsItsTextsOverADarkVeilCentredAndUnscaledInBothModes) {
    auto dialog = showCounting();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->parent(), Main::getInstance()->popupLayer().get());
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);
    EXPECT_EQ(dialog->message()->text(), Locale::getText("notif_confirm/lb_msg"));
    // Two failed lookups would also compare equal in the line above, so the failure text is ruled
    // out separately.
    EXPECT_NE(dialog->message()->text(), "text not found");
    EXPECT_EQ(dialog->confirmButton()->text(), Locale::getText("notif_confirm/btn_confirm"));
    EXPECT_EQ(dialog->cancelButton()->text(), Locale::getText("notif_confirm/btn_cancel"));
    EXPECT_EQ(dialog->veil()->color(), 0x000000u);
    EXPECT_DOUBLE_EQ(dialog->veil()->alpha(), 0.4);
    EXPECT_DOUBLE_EQ(dialog->message()->width(), 310);  // 620 by 260 design units
    EXPECT_DOUBLE_EQ(dialog->message()->height(), 130);
    // Message, then confirm, then cancel, top to bottom, all centred on the panel.
    auto at = [&](const platform::DisplayObject& o) { return o.getBounds(dialog->content().get()); };
    // Child 0 of the content is the panel. Half its width is the x both buttons must share,
    // measured in the content's own coordinates.
    const double panelMiddle = dialog->content()->getChildAt(0)->width() / 2;
    EXPECT_LE(at(*dialog->message()).y + at(*dialog->message()).height, at(*dialog->confirmButton()).y);
    EXPECT_LE(at(*dialog->confirmButton()).y + at(*dialog->confirmButton()).height, at(*dialog->cancelButton()).y);
    EXPECT_DOUBLE_EQ(dialog->confirmButton()->x(), panelMiddle);
    EXPECT_DOUBLE_EQ(dialog->cancelButton()->x(), panelMiddle);

    // The first pass checks the dialog as it opened, the second the same dialog after a turn, so
    // veil and centre must follow the new stage size without another show.
    for (bool turn : {false, true}) {
        if (turn) {
            ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::RotatedLeft));
            frame();
        }
        EXPECT_DOUBLE_EQ(dialog->veil()->width(), AppConfig::stageWidth());
        EXPECT_DOUBLE_EQ(dialog->veil()->height(), AppConfig::stageHeight());
        auto centre = centreOf(*dialog->content());
        EXPECT_NEAR(centre.x, AppConfig::stageWidth() / 2, 1e-9);
        EXPECT_NEAR(centre.y, AppConfig::stageHeight() / 2, 1e-9);
        EXPECT_DOUBLE_EQ(dialog->content()->scaleX(), 1);
    }
}

// The close button and the veil count as a cancel. Without a cancel callback the cancel button
// still closes the dialog and both counters stay at 0.
TEST_F(ConfirmNotificationTest, EachControlRunsItsOneCallbackOnceAndThenTheDialogGoes) {
    struct Case {
        const char* name;
        bool withCancel;
        int confirms, cancels;
    };
    const std::vector<Case> cases = {
        {"confirm", true, 1, 0},
        {"cancel", true, 0, 1},
        {"close", true, 0, 1},
        {"veil", true, 0, 1},
        {"cancel without a cancel callback", false, 0, 0},
    };
    for (const auto& c : cases) {
        // All cases share one fixture, so counts left from the case before would spoil the exact
        // comparison below.
        confirms = cancels = 0;
        auto dialog = showCounting(c.withCancel);
        ASSERT_TRUE(dialog) << c.name;
        const std::string name = c.name;
        // Worked out before the first tap, because the second tap must strike the same spot after
        // the dialog has gone. The point 5, 5 lies in the stage corner, off the panel, and a name
        // that matches none of the three falls through to the cancel button.
        platform::Point where = name == "confirm" ? centreOf(*dialog->confirmButton())
                                : name == "close" ? centreOf(*dialog->closeButton())
                                : name == "veil"  ? platform::Point{5, 5}
                                                  : centreOf(*dialog->cancelButton());
        tap(where.x, where.y);
        tap(where.x, where.y);  // a dialog answers once
        EXPECT_EQ(confirms, c.confirms) << c.name;
        EXPECT_EQ(cancels, c.cancels) << c.name;
        EXPECT_TRUE(dialog->isDisposed()) << c.name;
        EXPECT_FALSE(ConfirmNotification::instance()) << c.name;
        EXPECT_EQ(PopupsManager::openPopupCount(), 0) << c.name;
    }
}

TEST_F(ConfirmNotificationTest, ATapOnThePanelDoesNothing) {
    auto dialog = showCounting();
    tapOn(*dialog->message());
    auto panel = dialog->content()->getChildAt(0)->getBounds(nullptr);
    // Ten units inside the left edge at half height is still panel, so the veil behind it must not
    // take the tap as a cancel.
    tap(panel.x + 10, panel.y + panel.height / 2);  // beside the buttons
    EXPECT_EQ(confirms + cancels, 0);
    EXPECT_EQ(ConfirmNotification::instance(), dialog);
}

TEST_F(ConfirmNotificationTest, TheCallbackRunsBeforeTheDialogGoes) {
    // Starts false, so the test also fails when the callback never runs.
    bool onLayerDuringCallback = false;
    ConfirmNotification::show([&] { onLayerDuringCallback = PopupsManager::openPopupCount() == 1; });
    frame();
    tapOn(*ConfirmNotification::instance()->confirmButton());
    EXPECT_TRUE(onLayerDuringCallback);
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
}

TEST_F(ConfirmNotificationTest, ASecondShowLeavesOnlyTheNewDialogAndRunsNoCallbackOfTheFirst) {
    auto first = showCounting();
    ConfirmNotification::show([] {});
    frame();
    auto second = ConfirmNotification::instance();
    EXPECT_NE(second, first);
    // The replaced dialog is disposed, yet being replaced does not count as a cancel: the counters
    // are still 0 at the end.
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);
    EXPECT_EQ(Main::getInstance()->popupLayer()->getChildAt(0), second);
    EXPECT_EQ(confirms + cancels, 0);
}

TEST_F(ConfirmNotificationTest, EveryWayOffTheLayerClearsTheOpenDialogAndNoCallbackRuns) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const std::vector<Case> cases = {
        {"back key", [] { EXPECT_FALSE(platform::Runtime::instance().backKeyPressed()); }},
        {"top popup", [] { PopupsManager::killTopPopup(); }},
        {"all popups", [] { PopupsManager::killPopup(); }},
        {"all dialogs", [] { PopupsManager::killPopup(PopupClass::of<ConfirmNotification>()); }},
        {"all dialogs later", [this] {
             // The kill is due after 0.2 seconds; running 0.25 carries the case past it before the
             // checks.
             PopupsManager::killPopup(PopupClass::of<ConfirmNotification>(), 0.2);
             run(0.25);
         }},
    };
    for (const auto& c : cases) {
        auto dialog = showCounting();  // held here, as a late caller could hold it
        c.close();
        EXPECT_TRUE(dialog->isDisposed()) << c.name;
        EXPECT_FALSE(ConfirmNotification::instance()) << c.name;
        EXPECT_EQ(PopupsManager::openPopupCount(), 0) << c.name;
        // Shown while the old dialog is still held in this scope: the new show must give a live
        // dialog, not the disposed one.
        ConfirmNotification::show([] {});
        auto next = ConfirmNotification::instance();
        ASSERT_TRUE(next) << c.name;
        EXPECT_FALSE(next->isDisposed()) << c.name;
        EXPECT_EQ(PopupsManager::openPopupCount(), 1) << c.name;
        // Clears the layer, so that the next case starts with no popup and its count of 0 after
        // closing holds.
        PopupsManager::killPopup();
    }
    EXPECT_EQ(confirms + cancels, 0);
}

}  // namespace
}  // namespace tozzle::test
