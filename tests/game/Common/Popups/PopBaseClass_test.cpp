// The popup base on the started application: chrome, fitting, fades and closing once.
#include "PopupsTestKit.h"

#include "game/Common/Preloader/SceneTexture.h"
#include "platform/display/TouchEvent.h"

namespace tozzle::test {
namespace {

// Opens popups through PopupsManager, steps time with frame and run, and reads back layout, alpha,
// sounds, touches and dispose counts. A popup starts at alpha 0 with the stage closed to touches
// and is opaque about 0.3 seconds later. Its close button fades it out before it is disposed,
// while closePopup(true) and a kill without delay remove it at once. Whether touches are taken is
// one state of the whole stage, shared by overlapping popups. Each PopA is named by its data
// string, under which disposes counts it.
class PopBaseClassTest : public PopupsTest {};

// A popup the way the game's popups are written: a button of its own in the content, and one
// onTouch that tells its controls apart by the event's current target.
class ButtonPopup : public PopBaseClass {
public:
    // The base init runs before anything is added. The button goes into content() because addChild
    // on the popup itself throws, and listenToTouches is what brings its touches to onTouch.
    bool init(std::any data) override {
        PopBaseClass::init(data);
        play = std::make_shared<CustomButton>(SceneTexture::get("pop/btn_1"), "Play");
        content()->addChild(play);
        listenToTouches(*play);
        return true;
    }
    // Acts only on the Ended phase, so a tap counts once and not again for its press. The close
    // button arrives here too although this init registers only play, so the override has to close
    // the popup itself.
    void onTouch(platform::TouchEvent& event) override {
        if (!event.getTouch(this, platform::TouchPhase::Ended)) return;
        if (event.currentTarget() == play.get()) ++plays;
        if (event.currentTarget() == _btnClose.get()) closePopup();
    }
    const std::shared_ptr<CustomButton>& closeButton() const { return _btnClose; }

    std::shared_ptr<CustomButton> play;
    int plays = 0;
};

TEST_F(PopBaseClassTest, ATurnRefitsTheContentToTheExampleBoxWhileTheChromeKeepsItsScale) {
    startOn(576, 1024);  // a phone upright; turned, its stage is 1024 by 576
    PopA::box = 1400;    // set again at every layout
    PopupsManager::createPopup<PopA>(std::string("fit"), 0, true);
    auto popup = top<PopA>();
    ASSERT_TRUE(popup);
    frame();
    // 576 / 768 = 0.75. A turn swaps the sides but leaves 576 the shorter one, so the same scale
    // is expected in both modes.
    const double chrome = 576.0 / 768;  // the shorter sides' ratio, made once by init
    auto checkChrome = [&](double w, double h) {
        EXPECT_DOUBLE_EQ(popup->leftCloud()->scaleX(), chrome);
        EXPECT_DOUBLE_EQ(popup->rightCloud()->scaleX(), chrome);
        EXPECT_DOUBLE_EQ(popup->closeButton()->scaleX(), chrome);
        EXPECT_DOUBLE_EQ(popup->bg()->width(), 1074);  // as init made it
        EXPECT_DOUBLE_EQ(popup->bg()->height(), 1074);
        auto bg = popup->bg()->getBounds(popup.get());
        // The backdrop is centred on whole units, while the content below is compared with the
        // plain half. Here the halves are 288 and 512, so both come to the same point.
        EXPECT_DOUBLE_EQ(bg.x + bg.width / 2, std::floor(w / 2));
        EXPECT_DOUBLE_EQ(bg.y + bg.height / 2, std::floor(h / 2));
        auto left = popup->leftCloud()->getBounds(popup.get());
        EXPECT_DOUBLE_EQ(left.x, 0);
        EXPECT_DOUBLE_EQ(left.y, 0);
        auto right = popup->rightCloud()->getBounds(popup.get());
        EXPECT_DOUBLE_EQ(right.x + right.width, w);
        EXPECT_DOUBLE_EQ(right.y, 0);
        // The button hangs on the right cloud: in from the stage's right edge by 0.4 of the
        // cloud's width and down by half its height. With a cloud 200 wide on a stage of 576, x
        // would be 576 - 80 = 496.
        EXPECT_DOUBLE_EQ(popup->closeButton()->x(), w - 0.4 * right.width);
        EXPECT_DOUBLE_EQ(popup->closeButton()->y(), 0.5 * right.height);
    };
    // The scale is the smaller of the two ratios of box to content. Upright, 547.2 / 700 = 0.782
    // is below 972.8 / 900 = 1.081, so the width decides; turned, 547.2 / 900 = 0.608 is below
    // 972.8 / 700 = 1.390, so the height does.
    auto checkContent = [&](double w, double h, double boxW, double boxH, double scale) {
        EXPECT_NEAR(popup->contentWidth(), boxW, 1e-9);
        EXPECT_NEAR(popup->contentHeight(), boxH, 1e-9);
        EXPECT_NEAR(popup->content()->scaleX(), scale, 1e-12);
        EXPECT_NEAR(popup->content()->scaleY(), scale, 1e-12);
        auto placed = popup->content()->getBounds(popup.get());
        EXPECT_NEAR(placed.x + placed.width / 2, w / 2, 1e-9);
        EXPECT_NEAR(placed.y + placed.height / 2, h / 2, 1e-9);
    };
    // Upright: 576 x 0.95 = 547.2 wide, 1024 x 0.95 = 972.8 high; the width decides.
    checkContent(576, 1024, 547.2, 972.8, 547.2 / 700);
    checkChrome(576, 1024);
    run(0.5);
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
    // Taken after the opening sound, so the turn must add exactly one more.
    const auto soundsBefore = sounds.size();

    ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::RotatedLeft));
    frame();
    ASSERT_DOUBLE_EQ(AppConfig::stageWidth(), 1024);
    ASSERT_DOUBLE_EQ(AppConfig::stageHeight(), 576);
    // The example: the box of 1400 becomes 972.8 by 547.2, 700 by 900 is scaled by 0.608.
    checkContent(1024, 576, 972.8, 547.2, 0.608);
    checkChrome(1024, 576);
    // Faded in again, and its sound again.
    EXPECT_LT(popup->alpha(), 1);
    EXPECT_FALSE(stageTouchable());
    EXPECT_EQ(sounds.size(), soundsBefore + 1);
    EXPECT_EQ(sounds.back(), "snd_click_v1");
    run(0.35);
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
    EXPECT_TRUE(stageTouchable());
}

TEST_F(PopBaseClassTest, ContentIsNeverEnlargedAndABoxThatFitsIsKept) {
    startOn(1024, 768);
    // The content would fit the box of 600 two times across and three times down, yet the scale
    // stays 1. The box itself is below 0.95 of both sides, 972.8 and 729.6, so it is not cut. Both
    // statics are set before the popup is created, since its layout uses them.
    PopA::contentSize = {300, 200};
    PopA::box = 600;
    PopupsManager::createPopup<PopA>(std::string("small"), 0, true);
    auto popup = top<PopA>();
    frame();
    EXPECT_DOUBLE_EQ(popup->contentWidth(), 600);
    EXPECT_DOUBLE_EQ(popup->contentHeight(), 600);
    EXPECT_DOUBLE_EQ(popup->content()->scaleX(), 1);
}

TEST_F(PopBaseClassTest, OpensWithItsChromeLogAndSoundFadingInWhileTheStageTakesNoTouches) {
    startOn(1024, 768);
    PopupsManager::createPopup<PopA>(std::string("open"), 0, true);
    auto popup = top<PopA>();
    ASSERT_TRUE(popup);
    // Bottom to top: backdrop, content, clouds, close button.
    ASSERT_EQ(popup->numChildren(), 5);
    EXPECT_EQ(popup->getChildAt(0), popup->bg());
    EXPECT_EQ(popup->getChildAt(1), popup->content());
    EXPECT_EQ(popup->getChildAt(2), popup->leftCloud());
    EXPECT_EQ(popup->getChildAt(3), popup->rightCloud());
    EXPECT_EQ(popup->getChildAt(4), popup->closeButton());
    EXPECT_EQ(popup->closeButton()->sound(), SoundService::SND_CLICK_V2);
    EXPECT_EQ(sounds, (std::vector<std::string>{"snd_click_v1"}));
    EXPECT_TRUE(logHas("INFOPopup update view"));
    // No frame has run since the popup was created, so the fade still stands exactly at its start.
    EXPECT_DOUBLE_EQ(popup->alpha(), 0);
    EXPECT_FALSE(stageTouchable());

    // The backdrop swallows a tap meant for the splash below.
    auto splash = ActionsFlow::getInstance().splashMenu();
    ASSERT_TRUE(splash);
    // Half of the fade's 0.3 seconds puts alpha near 0.5; the wide bounds leave room for the frame
    // steps.
    run(0.15);
    EXPECT_GT(popup->alpha(), 0.3);
    EXPECT_LT(popup->alpha(), 0.7);
    EXPECT_FALSE(stageTouchable());
    run(0.2);
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
    EXPECT_TRUE(stageTouchable());
    // A point low on the left edge, clear of the clouds in the top corners and of the centred
    // content, so only the backdrop can answer before the splash.
    auto* hit = Main::getInstance()->stage()->hitTest({5, 700});
    EXPECT_EQ(hit, popup->bg().get());

    // The inner catch checks the message and throws again, because EXPECT_THROW sees only what
    // leaves the block.
    EXPECT_THROW(
        {
            try {
                popup->addChild(std::make_shared<platform::Quad>(1, 1));
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "add items to content container");
                throw;
            }
        },
        std::logic_error);
    auto title = std::make_shared<platform::Quad>(10, 10);
    // addChildAt is the way past that ban: index 1 moves the content and the chrome up by one.
    popup->addChildAt(title, 1);  // above the backdrop, under the content
    EXPECT_EQ(popup->getChildAt(1), title);
}

TEST_F(PopBaseClassTest, TheCloseButtonFadesThePopupOutAndItCountsUntilItIsGone) {
    startOn(1024, 768);
    PopupsManager::createPopup<PopA>(std::string("close"), 0, true);
    auto popup = top<PopA>();
    run(0.35);
    tapOn(*popup->closeButton());
    EXPECT_EQ(sounds.back(), "snd_click_v2");
    EXPECT_LT(popup->alpha(), 1);
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);  // still counted while it fades out
    EXPECT_FALSE(popup->isDisposed());
    run(0.35);
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
    EXPECT_TRUE(popup->isDisposed());
    EXPECT_EQ(disposes("close"), 1);
}

TEST_F(PopBaseClassTest, EveryWayOffTheLayerDisposesOnceAndLateFadesOrRemovalsDoNothing) {
    startOn(1024, 768);
    struct Case {
        const char* name;
        std::function<void(PopA&)> close;
    };
    // Each case brings two ways of closing into conflict, so that the later one, or a fade or
    // timer still running, meets a popup already gone. It must not dispose a second time.
    const std::vector<Case> cases = {
        {"close button, then the back key within 0.3 s",
         [this](PopA& p) {
             tapOn(*p.closeButton());
             EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());
             EXPECT_TRUE(p.isDisposed());
         }},
        {"killPopup during the fade out", [](PopA& p) { p.closePopup(); PopupsManager::killPopup(); }},
        {"killTopPopup during the fade out", [](PopA& p) { p.closePopup(); PopupsManager::killTopPopup(); }},
        {"closed at once during the fade out", [](PopA& p) { p.closePopup(); p.closePopup(true); }},
        {"closed at once twice", [](PopA& p) { p.closePopup(true); p.closePopup(true); }},
        {"a delayed kill, then the close at once", [](PopA& p) {
             PopupsManager::killPopup(std::nullopt, 0.1);
             p.closePopup(true);
         }},
        {"a delayed kill, then an at-once kill", [](PopA&) {
             PopupsManager::killPopup(std::nullopt, 0.1);
             PopupsManager::killPopup();
         }},
        {"two delayed kills", [](PopA&) {
             PopupsManager::killPopup(std::nullopt, 0.1);
             PopupsManager::killPopup(std::nullopt, 0.2);
         }},
    };
    for (const auto& c : cases) {
        // The case's name is also the popup's data, so disposes(c.name) counts this popup alone
        // and not those of earlier cases.
        PopupsManager::createPopup<PopA>(std::string(c.name), 0, true);
        auto popup = top<PopA>();  // held, as a late callback could find it
        ASSERT_TRUE(popup) << c.name;
        // Lets the fade in finish, so only the closing is under test.
        run(0.35);
        c.close(*popup);
        // Outlasts the 0.3 second fade out and the kills delayed by 0.1 and 0.2, so every late
        // callback has had its turn before the disposes are counted.
        run(0.5);
        EXPECT_TRUE(popup->isDisposed()) << c.name;
        EXPECT_EQ(disposes(c.name), 1) << c.name;
        EXPECT_EQ(PopupsManager::openPopupCount(), 0) << c.name;
        EXPECT_TRUE(stageTouchable()) << c.name;
    }
}

TEST_F(PopBaseClassTest, ClosedAtOnceDuringItsFadeInTheStageTakesTouchesWhenTheFadesTimeIsOver) {
    startOn(1024, 768);
    PopupsManager::createPopup<PopA>(std::string("quick"), 0, true);
    auto popup = top<PopA>();
    run(0.1);
    PopupsManager::killTopPopup();
    EXPECT_TRUE(popup->isDisposed());
    // The popup is gone, but touches come back by the fade's time and not by the popup's removal.
    // The runs add up to 0.25 seconds, still closed, and then 0.35, past the fade's 0.3.
    EXPECT_FALSE(stageTouchable());
    run(0.15);
    EXPECT_FALSE(stageTouchable());
    run(0.1);
    EXPECT_TRUE(stageTouchable());
    EXPECT_EQ(disposes("quick"), 1);
}

TEST_F(PopBaseClassTest, TwoOverlappingFadesInGiveTouchesBackWhenTheFirstEnds) {
    startOn(1024, 768);
    PopupsManager::createPopup<PopA>(std::string("one"), 0, true);
    // The second popup opens 0.2 seconds into the first one's fade. After 0.12 more the first fade
    // has passed 0.3 and gives touches back, although the second is not yet half faded in: the
    // fades are not counted against each other.
    run(0.2);
    PopupsManager::createPopup<PopB>(std::string("two"), 0, true);
    frame();
    EXPECT_FALSE(stageTouchable());
    run(0.12);
    EXPECT_TRUE(stageTouchable());
    EXPECT_LT(top<PopB>()->alpha(), 1);
}

TEST_F(PopBaseClassTest, ASubclassHandsItsOwnControlsAndTheCloseButtonToOneOnTouch) {
    startOn(768, 1024);
    PopupsManager::createPopup<ButtonPopup>({}, 0, true);
    auto popup = top<ButtonPopup>();
    ASSERT_TRUE(popup);
    run(0.35);
    tapOn(*popup->play);
    // Unlike a closing control, play answers every tap, and the full alpha afterwards shows that
    // neither tap began to close the popup.
    tapOn(*popup->play);
    EXPECT_EQ(popup->plays, 2);
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
    tapOn(*popup->closeButton());
    run(0.35);
    EXPECT_TRUE(popup->isDisposed());
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
}

}  // namespace
}  // namespace tozzle::test
