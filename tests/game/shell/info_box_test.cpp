// The hint box over play: a translucent panel with a white outline whose
// height follows the wrapped text, the text centred in it, or beside an
// icon when the hint has one.
#include <gtest/gtest.h>

#include "game/GameStatics.h"
#include "game/toolkit/CVLibPlayer.h"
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

}  // namespace
