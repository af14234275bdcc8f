// The ads in the real gameplay scene, with the program's desktop house-ad SDK: a video shown over
// the driving display pauses the game behind it, the pause card is there when it closes, and the ad
// manager outlives a trip home.
#include "game/ads/AdmobManager.h"
#include "game/flow/canvas_handler.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/time.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

struct AdsInTheGame : game_test::GameplayScene {
    canvas_handler* ch() const { return canvas_handler::instance.get(); }
};

TEST_F(AdsInTheGame, AVideoOverTheDrivingDisplayPausesTheGameBehindIt) {
    ch()->screens().Play();
    seconds(2.1);
    ASSERT_TRUE(ch()->scene().GamePlay->activeInHierarchy());
    StoredKeys::AdForFuel.write(1);
    AdmobManager::instance->ShowRewardBasedVideo();
    frames(1);
    EXPECT_TRUE(shown("HouseAds/Card"));
    EXPECT_TRUE(ch()->screens().Pause_Panel->activeInHierarchy()) << "the game does not drive on under the ad";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // The pause asked for an interstitial too; it cannot show while the video is up.
    seconds(16);
    ASSERT_TRUE(shown("HouseAds/Card/Close"));
    clickObject(*game->find("HouseAds/Card/Close"));
    frames(2);
    EXPECT_FALSE(shown("HouseAds/Card"));
    EXPECT_TRUE(ch()->screens().Pause_Panel->activeInHierarchy());
    EXPECT_TRUE(Log::contains("<color=red>Rewarded Video Show: </color> 0"));
    EXPECT_TRUE(Log::contains("HandleRewardedAdClosed event received"));
    EXPECT_TRUE(Log::contains("ads: the interstitial cannot show"));
}

TEST_F(AdsInTheGame, OneManagerSurvivesGoingHome) {
    AdmobManager* first = AdmobManager::instance.get();
    ASSERT_TRUE(first);
    ch()->screens().Home();
    frames(3);
    EXPECT_EQ(AdmobManager::instance, first);
    EXPECT_EQ(game->findObjectsOfType<AdmobManager>(true).size(), 1u);
    EXPECT_EQ(AdmobManager::intersNo, 2) << "the copy from the reloaded scene requested nothing";
}

}  // namespace
