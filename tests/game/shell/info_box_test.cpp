// The hint box over play: a translucent panel with a white outline whose
// height follows the wrapped text, the text centred in it, or beside an
// icon when the hint has one.
#include <gtest/gtest.h>

#include "game/GameStatics.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/world/cActor.h"
#include "tests/game/shell/pages_fixture.h"

namespace {

class InfoBox : public PagesFixture {
 protected:
  void SetUp() override {
    PagesFixture::SetUp();
    loop().graphics->setColor(0x000000);
    loop().graphics->fillRect(0, 0, 800, 480);
    loop().sprites->set(5, blockFont());
  }
  static cGameNoticeStatics& notice() { return shellStatics().cGameNotice; }
  int32_t pixel(int32_t x, int32_t y) {
    IntArray* out = newIntArray(1);
    screen->getRGB(out, 0, 1, x, y, 1, 1);
    return out->get(0) & 0xFFFFFF;
  }
};

TEST_F(InfoBox, AHintIsAnOutlinedPanelWithItsTextCentred) {
  notice().noticeText = newString("ab");
  notice().noticeY = 0;
  notice().noticeRemaining = 0;
  cGame::paintInfoBox();
  EXPECT_FALSE(lit(0, 0, 800, 480)) << "nothing once its time is over";

  notice().noticeRemaining = 500;
  cGame::paintInfoBox();
  // One line of 10 px: the box spans (85, 116) to (714, 155), below the top
  // bar's portrait, satchel and menu (which reach down to y 110).
  EXPECT_EQ(pixel(85, 126), 0xFFFFFF) << "left outline";
  EXPECT_EQ(pixel(714, 126), 0xFFFFFF) << "right outline";
  EXPECT_EQ(pixel(400, 116), 0xFFFFFF) << "top outline";
  EXPECT_EQ(pixel(400, 155), 0xFFFFFF) << "bottom outline";
  EXPECT_FALSE(lit(0, 0, 800, 116)) << "the top bar stays clear";
  EXPECT_FALSE(lit(0, 156, 800, 324)) << "nothing below";
  EXPECT_TRUE(lit(388, 126, 24, 20)) << "the text in the middle";
  EXPECT_FALSE(lit(90, 126, 200, 20)) << "not at the left";

  // With an icon the text moves right of it, the icon at x 138.
  CVLibPlayer* icon = newObject<CVLibPlayer>();
  icon->setSprite(blockFont());
  notice().noticeIcon = icon;
  loop().graphics->setColor(0x000000);
  loop().graphics->fillRect(0, 0, 800, 480);
  cGame::paintInfoBox();
  EXPECT_EQ(pixel(85, 126), 0xFFFFFF);
  EXPECT_TRUE(lit(191, 126, 20, 60)) << "the text starts at x 191";
  EXPECT_FALSE(lit(388, 126, 24, 60)) << "not centred";
  EXPECT_FALSE(lit(0, 0, 800, 116)) << "the top bar stays clear";
}

// Two texts never share the screen: while a line is spoken, a cinematic
// shows or a caption is up, the hint is not painted and its time stands.
TEST_F(InfoBox, AHintWaitsWhileAnotherTextHoldsTheScreen) {
  struct Case {
    const char* what;
    void (*hold)();
    void (*release)();
  };
  const Case cases[] = {
      {"a cinematic", [] { cGame::openCinematic(0x7FFFFFFF, 1, 0); }, [] { cGame::closeCinematic(); }},
      {"a caption",
       [] {
         auto& timed = storyStatics().cGameTimedEvents;
         timed.timedPhase = 0;
         timed.timedElapsed = 0;
         timed.timedCaption = newString("caught");
       },
       [] {
         storyStatics().cGameTimedEvents.timedPhase = -1;
         storyStatics().cGameTimedEvents.timedCaption = nullptr;
       }},
  };
  loop().timeStep = 62;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notice().noticeText = newString("ab");
    notice().noticeY = 0;
    notice().noticeRemaining = 500;
    c.hold();
    ASSERT_TRUE(cGame::isNoticeWaiting());
    loop().graphics->setColor(0x000000);
    loop().graphics->fillRect(0, 0, 800, 480);
    cGame::paintInfoBox();
    EXPECT_FALSE(lit(85, 116, 630, 40)) << "the hint waits";
    cGame::updateNotice();
    EXPECT_EQ(notice().noticeRemaining, 500) << "its time stands";
    c.release();
    ASSERT_FALSE(cGame::isNoticeWaiting());
    cGame::paintInfoBox();
    EXPECT_TRUE(lit(388, 126, 24, 20)) << "then it shows";
    cGame::updateNotice();
    EXPECT_LT(notice().noticeRemaining, 500) << "and its time runs";
  }
}


// The hint never hides the hero: where the focus character stands under the
// box below the top bar, the box goes to the foot of the screen between the
// pad and the big button; in the satchel it covers the description whole.
TEST_F(InfoBox, AHintStandsClearOfTheHeroAndCoversTheDescriptionWhole) {
  auto& play = worldStatics().cGamePlay;
  cActor* hero = newObject<cActor>();
  play.focusActor = hero;
  play.cameraPixelX = 100;
  play.cameraPixelY = 50;
  notice().noticeText = newString("ab");
  notice().noticeY = 0;
  notice().noticeRemaining = 500;
  const auto paintWithHeroAt = [&](int32_t screenX, int32_t screenY) {
    hero->x = (screenX + play.cameraPixelX) << 8;
    hero->y = (screenY + play.cameraPixelY) << 8;
    loop().graphics->setColor(0x000000);
    loop().graphics->fillRect(0, 0, 800, 480);
    cGame::paintInfoBox();
  };

  paintWithHeroAt(400, 300);
  EXPECT_EQ(pixel(400, 116), 0xFFFFFF) << "clear of the hero, the box stays under the top bar";
  EXPECT_FALSE(lit(0, 160, 800, 320));

  paintWithHeroAt(400, 140);
  EXPECT_FALSE(lit(0, 0, 800, 300)) << "the hero's place and the top bar stay clear";
  // One line of 10 px: the box spans (240, 386) to (559, 425), above where a
  // fight's gauge stands.
  EXPECT_EQ(pixel(240, 400), 0xFFFFFF) << "left outline, right of the pad";
  EXPECT_EQ(pixel(559, 400), 0xFFFFFF) << "right outline, left of the big button";
  EXPECT_EQ(pixel(400, 425), 0xFFFFFF) << "bottom outline";
  EXPECT_FALSE(lit(0, 300, 240, 180)) << "the pad stays clear";
  EXPECT_FALSE(lit(560, 300, 240, 180)) << "the big button stays clear";
  EXPECT_FALSE(lit(0, 426, 800, 54)) << "the gauge's place stays clear";
  EXPECT_TRUE(lit(388, 396, 24, 20)) << "the text in the middle";
  play.focusActor = nullptr;

  // In the satchel the box is opaque over what was painted under it.
  machine().currentState = GameState::inventory;
  loop().graphics->setColor(0xFFFFFF);
  loop().graphics->fillRect(0, 0, 800, 480);
  cGame::paintInfoBox();
  EXPECT_EQ(pixel(300, 300), 0x000000) << "nothing shows through the box";
  machine().currentState = GameState::inGame;
}

}  // namespace
