// The timed captions around the room's leading creature and the room's
// countdown: their phases, pauses and ends, and the countdown's clock.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/cGameStaticsAccess.h"
#include "game/world/cActorEnemy.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Image.h"
#include "tests/game/shell/text_kit.h"
#include "tests/game/story/conversation_kit.h"
#include "tests/game/story/story_fixture.h"

namespace {

// The kind of the cinematic screen that is open, -99 for none.
int32_t openedKind() { return cGame::isCinematicActive() ? cGame::cinematicKind() : -99; }

// Each test starts in chapter 3 with the phase at -1, the four caption texts in place, a creature
// as the room's target actor and a player as the focus actor.
class TimedEventTest : public StoryFixture {
 protected:
  void SetUp() override {
    StoryFixture::SetUp();
    textkit::setTexts({{229, "Spotted"}, {230, "Run"}, {231, "Falls"}, {232, "Defeated"}}, 272);
    leader = makeActor(ActorKind::CREATURE, 300, 200);
    leader->setSprite(sprite(installCreatureSprite()));
    worldStatics().cGameRoom.targetActor = leader;
    focus = makeActor(ActorKind::PLAYER, 100, 200);
    focus->setSprite(sprite(16));
    play().focusActor = focus;
    cGame::setChapter(3);
    cGame::startCaptionPhase(-1);
  }
  static int installCreatureSprite() {
    // Forty animations, so that the leader's alarm animation, 36, and the focus actor's, 17, both
    // exist on sprite 16.
    installSprite(16, {.animations = 40, .steps = 1, .frameBox = [](int) { return worldkit::TestFrameBox{-8, -16, 16, 16}; }});
    return 16;
  }
  static cGameTimedEventStatics& timed() { return storyStatics().cGameTimedEvents; }
  static bool captionIs(const char* text) {
    String* caption = timed().timedCaption;
    return caption != nullptr && caption->equals(newString(text));
  }
  // One frame of the timed events, as the frame of play runs it.
  static bool step(int32_t ms) {
    // updateTimedEvent advances its clock by frameTime; its result is false once the alarm is done
    // and on the frame in which the defeat ends.
    shell::loop().frameTime = ms;
    return cGame::updateTimedEvent();
  }

  cActor* leader = nullptr;
  cActor* focus = nullptr;
};

TEST_F(TimedEventTest, TheAlarmSlidesItsCaptionInThenRunsToItsEndOnce) {
  cGame::startCaptionSequence();
  EXPECT_EQ(cGame::timedPhase(), 0);
  EXPECT_TRUE(captionIs("Spotted"));
  // The caption starts above the screen at y -60 and slides down during the first 1000 ms of phase
  // 0.
  EXPECT_EQ(timed().timedCaptionY, -60);

  EXPECT_TRUE(step(500));
  EXPECT_EQ(timed().timedCaptionX, 400);
  // Halfway through the slide: -60 + 180 * 500 / 1000 gives 30.
  EXPECT_EQ(timed().timedCaptionY, 30) << "halfway down";
  cGame::startCaptionSequence();
  EXPECT_EQ(timed().timedElapsed, 500) << "a running alarm is not restarted";

  EXPECT_TRUE(step(500));
  // At 1000 ms phase 0 ends: the caption rests at y 120 and both actors take their alarm
  // animations.
  EXPECT_EQ(cGame::timedPhase(), 1);
  EXPECT_EQ(timed().timedCaptionY, 120);
  EXPECT_TRUE(captionIs("Spotted"));
  EXPECT_EQ(leader->player->anim, 36);
  EXPECT_EQ(focus->player->anim, 17);

  EXPECT_TRUE(step(1000));
  EXPECT_EQ(cGame::timedPhase(), 2);
  EXPECT_TRUE(captionIs("Run"));
  EXPECT_TRUE(step(1000));
  // Phases 1 and 2 last 1000 ms each; -2 marks a finished alarm, and its caption is dropped.
  EXPECT_EQ(cGame::timedPhase(), -2);
  EXPECT_EQ(timed().timedCaption, nullptr);
  EXPECT_FALSE(step(62)) << "a finished alarm holds nothing";

  // In a fighting chapter a start does not reset -2, so the alarm sounds only once.
  cGame::startCaptionSequence();
  EXPECT_EQ(cGame::timedPhase(), -2) << "the alarm sounds once";
}

TEST_F(TimedEventTest, OutsideTheFightingChaptersTheAlarmOnlyResets) {
  // A finished alarm is reset too, so the next fight's alarm sounds; a
  // running sequence (here the player's defeat) plays out.
  const struct {
    int32_t before, after;
  } phases[] = {{-1, -1}, {-2, -1}, {4, 4}};
  // Chapters 0, 5 and 9 are not fighting chapters: a start there sets -1 or -2 back to -1 and
  // leaves phase 4 running.
  for (int32_t chapter : {0, 5, 9}) {
    for (const auto& p : phases) {
      SCOPED_TRACE(testing::Message() << "chapter " << chapter << ", phase " << p.before);
      cGame::setChapter(chapter);
      cGame::startCaptionPhase(p.before);
      cGame::startCaptionSequence();
      EXPECT_EQ(cGame::timedPhase(), p.after);
      if (p.after == -1) {
        EXPECT_EQ(timed().timedCaption, nullptr);
      }
    }
  }
  // Finished in chapter 5, the alarm is reset to -1, so the start in chapter 7 begins it again at
  // phase 0.
  cGame::startCaptionPhase(-2);
  cGame::setChapter(5);
  cGame::startCaptionSequence();
  cGame::setChapter(7);
  cGame::startCaptionSequence();
  EXPECT_EQ(cGame::timedPhase(), 0) << "re-armed, the alarm sounds in the next fight";
}

TEST_F(TimedEventTest, AForegroundCutsceneHoldsThePhaseButItsClockRuns) {
  ScriptBuilder script;
  script.cutscene(1, 1).track(0, 0).key(600).cmd(56);
  load(script);
  ASSERT_TRUE(cGame::startCutscene(0, 0, false, false, false));
  // With fullSpeedAnimation off, the cutscene counts as foreground, which holds the phase while
  // timedElapsed still grows to 1500.
  shellStatics().cGameShared.fullSpeedAnimation = false;
  cGame::startCaptionPhase(0);
  EXPECT_FALSE(step(1500));
  EXPECT_EQ(cGame::timedPhase(), 0);
  EXPECT_EQ(timed().timedElapsed, 1500);
  shellStatics().cGameShared.fullSpeedAnimation = true;
  // Once the cutscene is in the background, the 1510 ms elapsed are past phase 0's 1000, so a
  // single frame moves it to phase 1.
  EXPECT_TRUE(step(10));
  EXPECT_EQ(cGame::timedPhase(), 1) << "overdue, it ends at once";
}

TEST_F(TimedEventTest, TheLeadersFallEndsTheChapterInRoomThreeOnly) {
  struct Case {
    int32_t chapter;
    int32_t pendingText;
    int32_t cinematic;  // kind opened, -99 none
    int32_t phaseAfter;
  };
  // In chapter 3 the fall opens cinematic 3 and keeps phase 3, with or without a pending text; in
  // chapter 7 nothing opens and the phase goes back to -1.
  for (const Case& c : {Case{3, 12, 3, 3}, Case{3, -1, 3, 3}, Case{7, 12, -99, -1}}) {
    SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << " text " << c.pendingText);
    forget();
    cGame::closeCinematic();
    cGame::setChapter(c.chapter);
    storyStatics().cGameActions.pendingCinematicText = c.pendingText;
    cGame::startCaptionPhase(3);
    EXPECT_TRUE(captionIs("Falls"));
    // 1999 ms and then 1 ms: the fall's 2000 ms run out exactly on the second frame, not before.
    EXPECT_TRUE(step(1999));
    EXPECT_EQ(openedKind(), -99);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(step(1));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(openedKind(), c.cinematic);
    EXPECT_EQ(cGame::timedPhase(), c.phaseAfter);
  }
}

TEST_F(TimedEventTest, ThePlayersDefeatOpensTheGameOverAndGivesTheFrameBack) {
  // Kind 4 is the defeat caption; after its 2000 ms the game-over screen, kind 2, opens.
  cGame::showCaption(400, 120, 4);
  cGame::startTimedCaption(4);
  EXPECT_TRUE(captionIs("Defeated"));
  EXPECT_TRUE(step(1000));
  EXPECT_EQ(openedKind(), -99);
  // The frame in which the defeat ends reports false, so the rest of that frame of play still
  // runs.
  EXPECT_FALSE(step(1000)) << "the frame in which it ends plays on";
  EXPECT_EQ(openedKind(), 2);
}

TEST_F(TimedEventTest, TheCaptionIsPaintedInItsPhasesPaletteWhileThePhaseRuns) {
  ASprite* font = textkit::blockFont();
  shell::setSprite(6, font);
  // Phase 4 paints with palette 3 and phase 0 with palette 0; the font is set to 5 before each
  // paint so the check sees what the paint set.
  for (int32_t phase : {0, 4}) {
    cGame::startCaptionPhase(phase);
    font->setPalette(5);
    cGame::paintTimedEvent();
    EXPECT_EQ(font->getPalette(), phase == 4 ? 3 : 0);
  }
  // 2000 ms ends phase 4, after which painting leaves the palette alone.
  step(2000);
  font->setPalette(5);
  cGame::paintTimedEvent();
  EXPECT_EQ(font->getPalette(), 5) << "nothing once the phase is done";
}

TEST_F(TimedEventTest, BadPhasesAndCaptionsAreRefused) {
  testing::internal::CaptureStdout();
  // Phase 5, timed caption -3 and caption kind 7 are out of range; the log names the refusing
  // method, and no phase or caption is left set.
  cGame::startCaptionPhase(5);
  cGame::startTimedCaption(-3);
  cGame::showCaption(0, 0, 7);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("startCaptionPhase"), std::string::npos);
  EXPECT_NE(log.find("showCaption"), std::string::npos);
  EXPECT_EQ(cGame::timedPhase(), -1);
  EXPECT_EQ(timed().timedCaption, nullptr);
}

// The creature's gauge at the bottom: once the alarm is over in the
// fighting chapters while the leader is awake, and in chapter 9 while the
// creature is out of play.
TEST_F(TimedEventTest, TheOverlayShowsTheLeadersGaugeOnlyWhenTheChapterCallsForIt) {
  installSprite(11, {.animations = 21, .steps = 1});
  cActorEnemy* creature = cActorEnemy::create(ActorKind::CREATURE, 0, newIntArray(3));
  creature->hp = 10;
  creature->setParams(newIntArray(25), 25);
  creature->setParam(22, 20);
  struct Case {
    const char* what;
    int32_t chapter, phase;
    bool enemy, active;
    int32_t state;
    bool gauge;
  };
  const Case cases[] = {
      {"the alarm is over", 3, -2, false, true, 0, true},
      {"the alarm is over in chapter 7", 7, -2, false, true, 0, true},
      {"the alarm still runs", 3, 1, false, true, 0, false},
      {"no alarm yet", 3, -1, false, true, 0, false},
      {"the leader sleeps", 3, -2, false, false, 0, false},
      {"another chapter", 5, -2, false, true, 0, false},
      {"chapter 9, out of play", 9, -1, true, true, 26, true},
      {"chapter 9, in play", 9, -1, true, true, 0, false},
  };
  // Each case sets the chapter, the phase and whether the aimed-at actor is active, with creature
  // state 26 as the out-of-play case in chapter 9.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cGame::setChapter(c.chapter);
    cGame::startTimedCaption(c.phase);
    cActor* aimedAt = c.enemy ? creature : leader;
    aimedAt->setFlag(ActorFlags::ACTIVE, c.active);
    creature->state = c.state;
    worldStatics().cGameRoom.targetActor = aimedAt;
    auto* g = shell::loop().graphics;
    // The screen is cleared to black first, so any lit pixel at (328, 440) was painted by the
    // overlay.
    g->setColor(0);
    g->fillRect(0, 0, 800, 480);
    cGame::paintTimerOverlay();
    IntArray* pixel = newIntArray(1);
    screen()->getRGB(pixel, 0, 1, 328, 440, 1, 1);
    EXPECT_EQ((pixel->get(0) & 0xFFFFFF) != 0, c.gauge) << "the gauge's frame 15 above (328, 447)";
  }
}

// tick advances updateCountdown by timeStep, whereas the timed events above read frameTime.
class CountdownTest : public StoryFixture {
 protected:
  static cGameCountdownStatics& clock() { return storyStatics().cGameCountdown; }
  static void tick(int32_t ms) {
    shell::loop().timeStep = ms;
    cGame::updateCountdown();
  }
  // The cutscene with id 7 in the room's script.
  static void loadCutsceneSeven() {
    ScriptBuilder script;
    // The cutscene's id is 7, but once started currentCutscene reports it as 0.
    script.cutscene(7, 1).track(0, 0).key(600).cmd(56);
    load(script);
  }
};

TEST_F(CountdownTest, SetTimerStartsOrSwitchesOffAndTheRoomStartsWithoutOne) {
  // setTimer takes seconds, so 30 gives 30000 ms; 0 switches the countdown off and sets its action
  // to -1.
  cGame::setTimer(30, 4);
  EXPECT_TRUE(cGame::isCountdownActive());
  EXPECT_EQ(clock().countdownMs, 30000);
  EXPECT_EQ(clock().countdownAction, 4);
  cGame::setTimer(0, 4);
  EXPECT_FALSE(cGame::isCountdownActive());
  EXPECT_EQ(clock().countdownAction, -1);
  cGame::setTimer(30, 4);
  cGame::clearCountdown();
  EXPECT_EQ(clock().countdownMs, 0);
  EXPECT_EQ(clock().countdownAction, -1);
}

TEST_F(CountdownTest, ItWaitsForLinesInteractionsAndForegroundCutscenes) {
  // A 1000 ms tick takes 1000 from the countdown only while no line, interaction or foreground
  // cutscene runs.
  cGame::setCountdown(10000, -1);
  tick(1000);
  EXPECT_EQ(clock().countdownMs, 9000);

  conversationkit::showLine();
  tick(1000);
  EXPECT_EQ(clock().countdownMs, 9000) << "a line is shown";
  cGame::initConversationQueue();

  openCloseUp(80);
  tick(1000);
  EXPECT_EQ(clock().countdownMs, 9000) << "an interaction runs";
  cGame::leaveInteraction();
  tick(1000);
  EXPECT_EQ(clock().countdownMs, 8000) << "and once it is left, the time runs again";

  loadCutsceneSeven();
  ASSERT_TRUE(cGame::startCutscene(0, 0, false, false, false));
  shellStatics().cGameShared.fullSpeedAnimation = false;
  tick(1000);
  EXPECT_EQ(clock().countdownMs, 8000) << "a foreground cutscene";
  shellStatics().cGameShared.fullSpeedAnimation = true;
  tick(1000);
  EXPECT_EQ(clock().countdownMs, 7000) << "a background one lets it run";
}

TEST_F(CountdownTest, AtZeroItsCutsceneStartsOrTheGameIsOver) {
  struct Case {
    const char* what;
    int32_t action;
    bool cutscene;
  };
  for (const Case& c : {Case{"its cutscene", 7, true}, Case{"a cutscene the room lacks", 8, false},
                        Case{"no cutscene", -1, false}}) {
    SCOPED_TRACE(c.what);
    forget();
    cGame::closeCinematic();
    // Any cutscene, cinematic or transition left by the previous case is cleared first.
    cGame::endCutscene(cGame::currentCutscene());
    cutscene().cutsceneTransition = -1;
    loadCutsceneSeven();
    cGame::setCountdown(100, c.action);
    // 99 ms leaves 1 ms, so the countdown still runs; the next 1 ms reaches zero and fires the
    // action.
    tick(99);
    EXPECT_TRUE(cGame::isCountdownActive());
    EXPECT_EQ(cGame::currentCutscene(), -1);
    tick(1);
    EXPECT_FALSE(cGame::isCountdownActive());
    // Action 7 starts the cutscene with that id; a missing id, 8, or no action, -1, opens the
    // game-over screen, kind 2, instead.
    EXPECT_EQ(cGame::currentCutscene(), c.cutscene ? 0 : -1);
    EXPECT_EQ(openedKind(), c.cutscene ? -99 : 2);
    tick(100);
    EXPECT_EQ(openedKind(), c.cutscene ? -99 : 2) << "it ends once";
  }
}

class CountdownClockTest : public CountdownTest {
 protected:
  void SetUp() override {
    CountdownTest::SetUp();
    font = textkit::blockFont();
    shell::setSprite(5, font);
  }
  // The lit columns of the clock's text row: its left and right edge.
  std::pair<int32_t, int32_t> textSpan() {
    auto* g = shell::loop().graphics;
    g->setColor(0);
    g->fillRect(0, 0, 800, 480);
    cGame::paintCountdownClock();
    IntArray* row = newIntArray(800);
    screen()->getRGB(row, 0, 800, 0, 110, 800, 1);
    int32_t left = -1, right = -1;
    for (int32_t x = 0; x < 800; ++x) {
      if ((row->get(x) & 0xFFFFFF) == 0) continue;
      if (left < 0) left = x;
      right = x;
    }
    return {left, right};
  }
  ASprite* font = nullptr;
};

TEST_F(CountdownClockTest, TheClockReadsMinutesAndSecondsWithTwoDigitsEach) {
  struct Case {
    int32_t ms;
    int32_t characters;  // of mm:ss; each a 6-px block, 7 px apart
  };
  // Every case reads as five characters, with minutes padded to two digits: 75000 is 01:15 and
  // 605000 is 10:05.
  for (const Case& c : {Case{75000, 5}, Case{5000, 5}, Case{605000, 5}, Case{59999, 5}}) {
    SCOPED_TRACE(c.ms);
    cGame::setCountdown(c.ms, -1);
    const auto [left, right] = textSpan();
    // Five 6-px blocks 7 px apart span 4 * 7 + 6 = 34 px.
    EXPECT_EQ(right - left + 1, (c.characters - 1) * 7 + 6);
    EXPECT_NEAR((left + right + 1) / 2, 751, 2) << "centred on x 751";
  }
  cGame::clearCountdown();
  EXPECT_EQ(textSpan().first, -1) << "nothing while it is off";
}

TEST_F(CountdownClockTest, TheLastTenSecondsBlinkTwiceASecond) {
  struct Case {
    int32_t ms;
    int32_t palette;
  };
  // Below 10000 ms the palette is 2 while ms % 1000 is under 500 and 1 otherwise (9490 gives 2,
  // 8500 gives 1); 60490 is above ten seconds and stays 1.
  for (const Case& c : {Case{75000, 1}, Case{10000, 1}, Case{9990, 1}, Case{9490, 2}, Case{9000, 2},
                        Case{8500, 1}, Case{490, 2}, Case{60490, 1}}) {
    SCOPED_TRACE(c.ms);
    cGame::setCountdown(c.ms, -1);
    textSpan();
    EXPECT_EQ(font->getPalette(), c.palette);
  }
}

}  // namespace
