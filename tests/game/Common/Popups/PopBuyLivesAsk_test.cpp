// The buy-lives popup's Ask online: a player logged in to the social network asks friends
// for lives through the invite popup, a guest connects first.
#include "SocialPopupsKit.h"
#include "game/Common/Popups/PopBuyLives.h"
#include "game/Common/Popups/PopInviteFriends.h"
#include "game/Common/Utils/CustomButtonForFacebook.h"
#include "platform/native/SocialNetwork.h"

namespace tozzle::test {
namespace {

class PopBuyLivesAskTest : public SocialPopupsTest {
protected:
    std::shared_ptr<PopBuyLives> open() {
        PopupsManager::createPopup<PopBuyLives>({}, 0, true);
        run(0.4);
        return top<PopBuyLives>();
    }
};

TEST_F(PopBuyLivesAskTest, ALoggedInPlayerAsksFriendsForLives) {
    begin(1024, 768, true);
    logIn();
    auto pop = open();
    ASSERT_NE(pop, nullptr);
    const auto logins = network().argsOf("authenticate").size();
    tapOn(*pop->btnAsk());
    auto invite = top<PopInviteFriends>();
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->type(), PopInviteFriends::ASK_LIVES);
    EXPECT_EQ(network().argsOf("authenticate").size(), logins);  // no second login
}

TEST_F(PopBuyLivesAskTest, AGuestOnlineConnectsFirst) {
    begin(1024, 768, true);
    auto pop = open();
    ASSERT_NE(pop, nullptr);
    tapOn(*pop->btnAsk());
    EXPECT_EQ(network().argsOf("authenticate").size(), 1u);  // the guest's social login
    EXPECT_EQ(top<PopInviteFriends>(), nullptr);
}

}  // namespace
}  // namespace tozzle::test
