// The popup queue and the popup layer of the started application.
#include "PopupsTestKit.h"

namespace tozzle::test {
namespace {

// Queues small popups that record their labels, then compares the labels on the layer, bottom to
// top, with those still waiting. A plain createPopup() only adds an entry, showPopup() moves at
// most one entry to the layer, and the at-once form goes to the layer without touching the queue.
// killPopup() empties only the layer, so a case that leaves entries behind needs reset() as well.
// SetUp() starts the application first, because the layer belongs to its main object.
class PopupsManagerTest : public PopupsTest {
protected:
    void SetUp() override { startOn(1024, 768); }
};

TEST_F(PopupsManagerTest, QueueOpensByPriorityThenArrivalOnePopupPerCall) {
    struct Queued {
        bool b;  // PopB, else PopA
        std::string label;
        int priority;
    };
    struct Call {
        // Empty asks for the head of the queue; a class asks for its first entry, wherever that
        // stands.
        std::optional<PopupClass> c;
        // Whether the call may try further entries when the one it wanted is refused or not
        // queued.
        bool goOn;
    };
    struct Case {
        const char* name;
        std::vector<Queued> queued;
        std::vector<Call> calls;
        std::vector<std::string> opened;  // on the layer afterwards, bottom to top
        std::vector<std::string> left;    // still queued
    };
    const auto A = PopupClass::of<PopA>(), B = PopupClass::of<PopB>();
    // In the first row "early" has the lowest number, -1, and opens, while the three entries of
    // priority 0 keep their arrival order ahead of "late". The second row makes five calls for
    // four entries, so the last one meets an empty queue. In the third, one call drops both
    // refused heads, opens "a" and stops there, leaving "b".
    const std::vector<Case> cases = {
        {"priority, then arrival",
         {{false, "a0", 0}, {false, "a1", 0}, {false, "a2", 0}, {false, "early", -1}, {false, "late", 1}},
         {{{}, true}},
         {"early"},
         {"a0", "a1", "a2", "late"}},
        {"one per call, in that order",
         {{false, "a0", 0}, {false, "late", 1}, {false, "a1", 0}, {false, "early", -1}},
         {{{}, true}, {{}, true}, {{}, true}, {{}, true}, {{}, true}},
         {"early", "a0", "a1", "late"},
         {}},
        {"a refused head is skipped with go-on",
         {{false, "refuse0", 0}, {false, "refuse1", 0}, {false, "a", 0}, {false, "b", 0}},
         {{{}, true}},
         {"a"},
         {"b"}},
        {"a refused head is dropped and nothing opens without go-on",
         {{false, "refuse0", 0}, {false, "a", 0}},
         {{{}, false}},
         {},
         {"a"}},
        {"a class takes its first entry out of turn",
         {{false, "a0", 0}, {true, "b0", 0}, {true, "b1", 0}},
         {{B, true}},
         {"b0"},
         {"a0", "b1"}},
        {"a class that is not queued opens the head with go-on",
         {{false, "a0", 0}, {false, "a1", 0}},
         {{B, true}},
         {"a0"},
         {"a1"}},
        {"a class that is not queued opens nothing without go-on",
         {{false, "a0", 0}},
         {{B, false}},
         {},
         {"a0"}},
        {"an empty queue opens nothing", {}, {{{}, true}, {A, true}}, {}, {}},
    };
    for (const auto& c : cases) {
        for (const auto& q : c.queued) PopupsManager::createPopup(q.b ? B : A, q.label, q.priority);
        EXPECT_TRUE(openLabels().empty()) << c.name;  // queuing shows nothing
        for (const auto& call : c.calls) PopupsManager::showPopup(call.c, call.goOn);
        EXPECT_EQ(openLabels(), c.opened) << c.name;
        EXPECT_EQ(queuedLabels(), c.left) << c.name;
        // The first call clears the layer, the second the entries still queued, such as "a0" in
        // the class rows; otherwise they would show up in the next case.
        PopupsManager::killPopup();
        PopupsManager::reset();
    }
}

TEST_F(PopupsManagerTest, ArrivalNumbersKeepRisingAndTheDataReachesInit) {
    // "x" arrives first and gets number 0, "y" gets 1. The lower priority value of "y" puts it at
    // the front all the same.
    PopupsManager::createPopup<PopA>(std::string("x"), 2);
    PopupsManager::createPopup<PopA>(std::string("y"), 1);
    const auto& queue = PopupsManager::dumpPopups();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].id, 1);
    EXPECT_EQ(queue[0].p, 1);
    EXPECT_EQ(queue[1].id, 0);
    PopupsManager::showPopup();
    // Without a priority the entry gets 0, so it goes ahead of "x" with its 2, although "x" has
    // waited longer.
    PopupsManager::createPopup<PopA>(std::string("z"));
    EXPECT_EQ(PopupsManager::dumpPopups().front().id, 2);  // never reused; p 0 goes first
    auto popup = top<PopA>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(std::any_cast<std::string>(popup->data()), "y");
}

TEST_F(PopupsManagerTest, AtOnceOpensOnTopIgnoringTheQueueAndABackKeyClosesTheNewestFirst) {
    PopupsManager::createPopup<PopA>(std::string("queued"));
    // Priorities 5 and -5 have no effect on popups opened at once: they stack in the order of the
    // calls, so "second" lies on top.
    PopupsManager::createPopup<PopA>(std::string("first"), 5, true);
    PopupsManager::createPopup<PopB>(std::string("second"), -5, true);
    // The label starts with "refuse", so init() returns false and the popup must be disposed once
    // without staying on the layer.
    PopupsManager::createPopup<PopB>(std::string("refused"), 0, true);
    EXPECT_EQ(openLabels(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(queuedLabels(), (std::vector<std::string>{"queued"}));
    EXPECT_EQ(PopupsManager::openPopupCount(), 2);
    EXPECT_EQ(disposes("refused"), 1);  // made, refused and dropped

    run(PopBaseClass::FADE_TIME + 0.05);  // faded in: the back key acts again
    EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());
    EXPECT_EQ(openLabels(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(disposes("second"), 1);
}

TEST_F(PopupsManagerTest, KillPopupClosesEveryItemOrEveryInstanceAtOnceOrAfterItsDelay) {
    ConnectFailedNotification::show();
    PopupsManager::createPopup<PopA>(std::string("a"), 0, true);
    PopupsManager::createPopup<PopB>(std::string("b"), 0, true);
    PopupsManager::createPopup<PopA>(std::string("queued"));
    EXPECT_EQ(PopupsManager::openPopupCount(), 3);  // the notice counts

    // With a delay of 0.5 s both popups are still there after 0.4 s, and "a" is gone after 0.6 s.
    // The queued popup of the same class is left alone.
    PopupsManager::killPopup(PopupClass::of<PopA>(), 0.5);
    run(0.4);
    EXPECT_EQ(openLabels(), (std::vector<std::string>{"a", "b"}));
    run(0.2);
    EXPECT_EQ(openLabels(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(disposes("a"), 1);

    // Without a delay the close takes effect within the call, so no frame is run before the
    // checks. The notice never appears in openLabels(), which lists only the two test classes,
    // hence the check through instance() and the count.
    PopupsManager::killPopup(PopupClass::of<ConnectFailedNotification>());
    EXPECT_FALSE(ConnectFailedNotification::instance());
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);
    PopupsManager::killPopup();
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
    EXPECT_EQ(disposes("b"), 1);
    EXPECT_EQ(queuedLabels(), (std::vector<std::string>{"queued"}));  // the queue is not touched

    PopupsManager::killTopPopup();  // nothing open: nothing happens
    // Naming a class with no instance on the layer is harmless too.
    PopupsManager::killPopup(PopupClass::of<PopB>());
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
}

TEST_F(PopupsManagerTest, ANoticeClassCannotBeMadeByTheQueue) {
    // The refusal comes when the popup is created, not when it would be shown, and no entry is
    // left in the queue.
    EXPECT_THROW(PopupsManager::createPopup(PopupClass::of<ConnectFailedNotification>()), std::invalid_argument);
    EXPECT_TRUE(PopupsManager::dumpPopups().empty());
}

}  // namespace
}  // namespace tozzle::test
