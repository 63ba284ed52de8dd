// What the in-game paint draws over the focus character after the actors:
// the mark while a creature raises the alarm, and partner 1's aiming
// brackets round its target.
#include <gtest/gtest.h>

#include "tests/game/world/creature_fixture.h"
#include "tests/game/world/paint_recorder.h"

namespace {

class PlayerExtrasTest : public CreatureFixture {
 protected:
  static constexpr int32_t alarmState = 25;

  void SetUp() override {
    CreatureFixture::SetUp();
    installSprite(5);  // the font: no character map, so every glyph is its stand-in
    worldkit::TestSpriteDescription effects{.animations = 60, .steps = 1};
    effects.frameBox = [](int) { return worldkit::TestFrameBox{-4, -4, 8, 8}; };
    installSprite(27, effects);
    installTexts({{227, "!"}});
    m_hero = makeHero(400, 300);
    // Standing 40 px tall on its point.
    m_hero->setSprite(sprite(creatureSlot));
    m_hero->setAnim(0, -1);
    m_hero->paint();
  }

  // What paintExtras drew: Graphics calls outside any sprite, and the
  // bracket sprite's animation frames.
  struct Drawn {
    int graphicsCalls = 0;
    int top = 1 << 30, bottom = -(1 << 30);
    std::vector<std::string> brackets;
  };
  Drawn paintExtras() {
    worldkit::PaintRecorder paints(screenGraphics());
    m_hero->paintExtras();
    Drawn drawn;
    for (const worldkit::PaintRecord& record : paints.records()) {
      if (record.isSprite()) {
        drawn.brackets.push_back(record.describe());
      } else if (!record.insideSprite && !record.is(GraphicsCallKind::setColor) &&
                 !record.is(GraphicsCallKind::setClip)) {
        ++drawn.graphicsCalls;
      }
    }
    return drawn;
  }

  cActorMC* m_hero = nullptr;
};

TEST_F(PlayerExtrasTest, TheMarkShowsWhileACreatureRaisesTheAlarm) {
  cActorEnemy* creature = makeCreature(600, 300);
  creature->state = 5;
  EXPECT_EQ(paintExtras().graphicsCalls, 0) << "a chase is no alarm";

  creature->state = alarmState;
  {
    worldkit::PaintRecorder paints(screenGraphics());
    m_hero->paintExtras();
    // Centred 40 px above the 40 px frame standing on (400, 300): the
    // test font's glyphs are blocks of pixels.
    int glyphs = 0;
    for (const worldkit::PaintRecord& record : paints.records()) {
      if (!record.is(GraphicsCallKind::drawRGB)) continue;
      ++glyphs;
      EXPECT_NEAR(record.values[2] + record.values[4] / 2, 400, 2) << record.describe();
      EXPECT_NEAR(record.values[3] + record.values[5] / 2, 300 - 40 - 40, 10) << record.describe();
    }
    EXPECT_EQ(glyphs, 1) << "spotted: the one-character mark shows";
  }

  creature->kill();
  EXPECT_EQ(paintExtras().graphicsCalls, 0) << "an alarm ends with its creature";
  creature->setFlag(ActorFlags::KILLED, false);
  creature->state = alarmState;
  m_hero->setFlag(ActorFlags::HIDDEN, true);
  EXPECT_EQ(paintExtras().graphicsCalls, 0) << "nothing over a hidden character";
}

TEST_F(PlayerExtrasTest, PartnerOneAimingStraightShowsTheBracketsRoundItsTarget) {
  cActorMCStatics& aim = worldStatics().cActorMC;
  cActorEnemy* target = makeCreature(600, 300);
  m_hero->partnerIndex = 1;
  m_hero->state = 6;
  aim.aimCode = 0;
  aim.aimCandidates->set(0, target);
  aim.candidateCount = 1;
  aim.selectedCandidate = 0;
  aim.aimRing->set(0, 48);
  aim.aimRing->set(7, 600);
  aim.aimRing->set(8, 270);
  ASSERT_TRUE(m_hero->isRingShown());
  // The ring of 48 px: corners 24 px round (600, 230), lifted 36 px.
  EXPECT_EQ(paintExtras().brackets,
            (std::vector<std::string>{"aframe slot 27 anim 52 step 0 at 576,170 flags 0 palette 0",
                                      "aframe slot 27 anim 53 step 0 at 624,170 flags 0 palette 0",
                                      "aframe slot 27 anim 54 step 0 at 576,218 flags 0 palette 0",
                                      "aframe slot 27 anim 55 step 0 at 624,218 flags 0 palette 0"}));
  aim.aimRing->set(0, 20);
  const std::vector<std::string> small = paintExtras().brackets;
  ASSERT_EQ(small.size(), 4u);
  EXPECT_EQ(small.front(), "aframe slot 27 anim 48 step 0 at 590,184 flags 0 palette 0") << "a small ring has small corners";

  for (const int32_t state : {0, 3, 22}) {
    SCOPED_TRACE(state);
    m_hero->state = state;
    EXPECT_TRUE(paintExtras().brackets.empty()) << "no ring outside the aiming states";
  }
  m_hero->state = 6;
  aim.aimCode = 1;
  EXPECT_TRUE(paintExtras().brackets.empty()) << "no ring while aiming at a slant";
}

}  // namespace
