// What each command does when a track runs it, one row per command, and
// which of them a fast-forward passes over.
#include <gtest/gtest.h>

#include <functional>

#include "game/story/EventScriptFormat.h"
#include "game/toolkit/ASprite.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/world/cActorEnemy.h"
#include "game/world/cActorMC.h"
#include "tests/game/story/story_fixture.h"

namespace {

// Each test first calls freshRoom, which rebuilds the actors and camera on every pass, so one
// row's command cannot leave state behind for the next row.
class EventCommandsTest : public StoryFixture {
 protected:
  void SetUp() override {
    StoryFixture::SetUp();
    // Sprite 20 is made once per test, so freshRoom can give it to actor 42 on every pass and
    // command 75 has a sprite to open.
    makeSprite(20, {{-8, -16, 16, 16}}, {{0}, {0}, {0}, {0}}, 3);
  }

  // A fresh room: the driven actor 42 (with a sprite), actor 43, and the
  // focus character 44.
  void freshRoom() {
    // Layer 0, the script actor list and the conversation queue are cleared first, so a lookup by
    // id 42 or 43 finds only this pass's actors.
    cActor::releaseLayer(0);
    cGame::clearScriptActors();
    cGame::initConversationQueue();
    // Actor 42 stands at pixel 100,100, the value that rows for commands 21, 25 and 56 compare
    // against to see whether x was kept.
    driven = scriptActor(42, 100, 100);
    driven->setSprite(sprite(20));
    other = scriptActor(43, 300, 300);
    // Actor 43 starts at 50 hp, so row 70 with -5 expects 45.
    other->setParams(newIntArray(8), 8);
    other->hp = 50;
    // The focus character gets 15 item slots for command 67 and id 44, which row 69 names.
    focus = cActorMC::create(ActorKind::PLAYER, 0, newIntArray(3));
    focus->id = 44;
    focus->hp = 100;
    focus->items = newObjectArray(15);
    focus->setParams(newIntArray(8), 8);
    // Actor 45 is a second player-kind actor with partnerIndex 1, the one that rows 68 and 69
    // name.
    partner = cActorMC::create(ActorKind::PLAYER, 0, newIntArray(3));
    partner->id = 45;
    partner->hp = 100;
    partner->partnerIndex = 1;
    partner->setParams(newIntArray(8), 8);
    cGame::setFocusActor(focus);
    // Camera coordinates are in 1/256 pixel: 10 << 8 is pixel 10, and 20 << 8 is the y value that
    // row 11 expects to stay unchanged.
    camera().cameraX = 10 << 8;
    camera().cameraY = 20 << 8;
    camera().cameraTarget = focus;
    cGame::resetPopup();
    forget();
  }

  // A key prompt that timed out and waits for the script to take its
  // result.
  static void failedPopup() {
    cGame::openPopup(5, 0, 0, 0, -1, -1, false);
    cGame::updatePopup();
    // One update is enough to move the prompt to mode 4 with its result still untaken; the handoff
    // test depends on this state for command 73.
    ASSERT_EQ(shellStatics().cGamePopup.popupMode, 4);
    ASSERT_FALSE(shellStatics().cGamePopup.popupResultTaken);
  }

  // Runs the one command at time 0 of a type-2 track on actor 42.
  static bool runOne(uint8_t op, std::initializer_list<int32_t> operands, bool fastForward = false) {
    ScriptBuilder builder;
    // The track is cutscene 1's only track, of type 2 on actor 42. Its command sits in the
    // keyframe at time 0, and a second keyframe at 100 follows it.
    builder.cutscene(1, 1).track(2, 0, 42).key(0).cmd(op, operands).key(100);
    load(builder);
    cGame::startEventTrack(0, false);
    // Fast-forward is on only for this one step and is cleared at once, so later calls start
    // without it.
    cutscene().cutsceneFastForward = fastForward;
    // The returned value is true when a command handed control on and stopped the track; the
    // handoff test shows this case.
    const bool stopped = cGame::stepEventTrack(0, 0);
    cutscene().cutsceneFastForward = false;
    return stopped;
  }


 public:
  cActor* driven = nullptr;
  cActor* other = nullptr;
  cActorMC* focus = nullptr;
  cActorMC* partner = nullptr;
};

TEST_F(EventCommandsTest, EachCommandActsAsItsRowSays) {
  // Row 37 uses operand 9, which runs this action.
  addAction(67, {9, 43});  // kills actor 43
  // Item 1 is counted (amount 1) and has no name to announce.
  IntArray* item = newIntArray(7);
  item->set(2, 1);
  item->set(3, -1);
  item->set(5, 1);
  cGame::setItemRecord(item, 1);
  // Script text 0 is the pack's text 272.
  cGameTextStatics& texts = toolkitStatics().cGameText;
  // With 273 texts, only text 272 has a byte. Script text n reads as pack text n + 272, so balloon
  // text 3 becomes 275.
  texts.count = 273;
  texts.offsets = newIntArray(274);
  texts.offsets->set(273, 1);
  texts.bytes = newByteArray(1);
  texts.bytes->set(0, 'A');
  struct Case {
    uint8_t op;
    std::initializer_list<int32_t> operands;
    std::function<void(EventCommandsTest&)> check;
  };
  // Each row is a command, its operands, and a check run after freshRoom and a single step.
  const Case cases[] = {
      {11, {120, -5}, [](EventCommandsTest&) {
         // The x operand 120 becomes 120 << 8 = 30720. Setting the camera also clears its target
         // and updates the cached pixel position.
         EXPECT_EQ(camera().cameraX, 120 << 8);
         EXPECT_EQ(camera().cameraY, 20 << 8) << "a negative value keeps the axis";
         EXPECT_EQ(camera().cameraTarget, nullptr);
         EXPECT_EQ(worldStatics().cGamePlay.cameraPixelX, 120);
         EXPECT_EQ(worldStatics().cGamePlay.cameraPixelY, 20);
       }},
      {12, {500, -1}, [](EventCommandsTest&) {
         EXPECT_EQ(camera().cameraX, 100 << 8);
         EXPECT_EQ(camera().cameraY, 20 << 8) << "the centre kept on y";
         EXPECT_EQ(camera().cameraTarget, nullptr);
       }},
      {21, {-1, 77}, [](EventCommandsTest& t) {
         // For command 21, -1 keeps the x axis at 100 while y moves to 77.
         EXPECT_EQ(t.driven->getPixelX(), 100);
         EXPECT_EQ(t.driven->getPixelY(), 77);
       }},
      {41, {-1, 6}, [](EventCommandsTest& t) {
         // Command 41 takes -1 as a coordinate, so x becomes -1 << 8 = -256.
         EXPECT_EQ(t.driven->x, -256) << "no keep rule";
         EXPECT_EQ(t.driven->getPixelY(), 6);
       }},
      {22, {2}, [](EventCommandsTest& t) { EXPECT_EQ(t.driven->player->anim, 2); }},
      {42, {3}, [](EventCommandsTest& t) { EXPECT_EQ(t.driven->player->anim, 3); }},
      {23, {0x800000}, [](EventCommandsTest& t) { EXPECT_TRUE(t.driven->hasFlag(ActorFlags::HIDDEN)); }},
      {43, {0x7FFFFF}, [](EventCommandsTest& t) { EXPECT_FALSE(t.driven->hasFlag(ActorFlags::HIDDEN)); }},
      {24, {0x800000}, [](EventCommandsTest& t) { EXPECT_FALSE(t.driven->hasFlag(ActorFlags::HIDDEN)); }},
      {43, {0x800000}, [](EventCommandsTest& t) { EXPECT_TRUE(t.driven->hasFlag(ActorFlags::HIDDEN)); }},
      {44, {0x800000}, [](EventCommandsTest& t) { EXPECT_FALSE(t.driven->hasFlag(ActorFlags::HIDDEN)); }},
      {44, {0x7FFFFF}, [](EventCommandsTest& t) { EXPECT_TRUE(t.driven->hasFlag(ActorFlags::HIDDEN)); }},
      {26, {5}, [](EventCommandsTest& t) {
         // z is stored as 5 << 8 = 1280. MOVED is cleared before each step, so the flag seen here
         // was set by the command.
         EXPECT_EQ(t.driven->z, 5 << 8);
         EXPECT_TRUE(t.driven->hasFlag(ActorFlags::MOVED));
       }},
      {27, {2}, [](EventCommandsTest& t) { EXPECT_EQ(t.driven->palette, 2); }},
      {28, {3, 1000, 1, 0}, [](EventCommandsTest& t) {
         ASSERT_TRUE(t.driven->hasBalloon());
         EXPECT_EQ(t.driven->balloon->get(0), 275);
       }},
      {37, {9}, [](EventCommandsTest& t) { EXPECT_TRUE(t.other->isKilled()); }},
      {45, {2}, [](EventCommandsTest& t) { EXPECT_EQ(t.driven->player->sprite->currentPalette, 2); }},
      {50, {43}, [](EventCommandsTest& t) { EXPECT_TRUE(t.other->isActive()); }},
      {51, {43}, [](EventCommandsTest& t) { EXPECT_TRUE(t.other->isKilled()); }},
      {52, {0, 1500}, [](EventCommandsTest&) { EXPECT_EQ(shellStatics().cGameNotice.noticeRemaining, 1500); }},
      {53, {5, 2, 43}, [](EventCommandsTest&) {
         // Command 53 shows text 5 as given, without the 272 shift that balloons and answers get.
         EXPECT_EQ(conversationkit::shownText(), 5);
         EXPECT_EQ(conversationkit::talk().conversationSpeakers->get(0), 2);
         EXPECT_EQ(conversationkit::talk().conversationBalloonActors->get(0), 43);
       }},
      {54, {0}, [](EventCommandsTest&) { EXPECT_FALSE(cGame::hasPlayerControl()); }},
      {55, {-1, 0}, [](EventCommandsTest&) { EXPECT_EQ(toolkitStatics().cGameSound.currentB, -1); }},
      {57, {300}, [](EventCommandsTest&) { EXPECT_EQ(camera().shakeTimeLeft, 300); }},
      {58, {0, 4, 10, 20, 1}, [](EventCommandsTest&) { EXPECT_EQ(cGame::cinematicKind(), 4); }},
      {58, {0, 4, 10, 20, 0}, [](EventCommandsTest&) { EXPECT_EQ(cGame::cinematicKind(), 1); }},
      // Answers 1 and 3 are not given: the right one, written as 2, is the
      // second of those that are.
      {61, {1, 2, 43, 10, -1, 12, -1, 14, 2, 5, 6}, [](EventCommandsTest&) {
         ASSERT_NE(conversationkit::talk().answerTexts, nullptr);
         // Of 10, -1, 12, -1, 14, the three that are not -1 remain. Entry 1 is therefore 12 + 272
         // = 284, and the right answer moves from written index 2 to index 1.
         EXPECT_EQ(conversationkit::talk().answerTexts->length(), 3);
         EXPECT_EQ(conversationkit::talk().answerTexts->get(1), 12 + 272);
         EXPECT_EQ(conversationkit::talk().answerRight, 1);
       }},
      {61, {1, 2, 43, -1, -1, -1, -1, -1, 0, 5, 6}, [](EventCommandsTest&) {
         EXPECT_EQ(conversationkit::shownText(), -1) << "no answers, no question";
       }},
      {62, {}, [](EventCommandsTest&) {
         EXPECT_EQ(cutscene().cutsceneTransition, 1);
         EXPECT_EQ(cutscene().cutsceneTransitionTime, 500);
       }},
      // Set to a closing pause first (below): 63 takes it back.
      {63, {}, [](EventCommandsTest&) {
         // Before this row, transition is 1 and time is 0; command 63 turns it to -1 and sets the
         // time to 500.
         EXPECT_EQ(cutscene().cutsceneTransition, -1);
         EXPECT_EQ(cutscene().cutsceneTransitionTime, 500);
       }},
      {65, {43, 42, 1, 2, 3, 4}, [](EventCommandsTest& t) { EXPECT_EQ(t.other->boundActor, t.driven); }},
      {66, {0}, [](EventCommandsTest&) {
         // Command 66 only offers a skip; skip mode itself stays off.
         EXPECT_TRUE(cutscene().cutsceneSkipOffered);
         EXPECT_FALSE(cutscene().cutsceneSkipMode);
       }},
      {67, {0, 1, 3}, [](EventCommandsTest& t) {
         // Operands {0, 1, 3} put item 1 into the focus character's first slot, and the 3 lands at
         // index 1 of that slot's record.
         ASSERT_EQ(t.focus->findInventorySlot(1), 0) << "the focus character carries item 1";
         EXPECT_EQ(static_cast<IntArray*>(t.focus->items->get(0))->get(1), 3);
       }},
      {68, {45}, [](EventCommandsTest& t) { EXPECT_EQ(worldStatics().cGamePlay.focusActor, t.partner); }},
      {69, {44, 45}, [](EventCommandsTest& t) { EXPECT_EQ(t.focus->companion, t.partner); }},
      {25, {7}, [](EventCommandsTest& t) { EXPECT_EQ(t.driven->getPixelX(), 100) << "no effect"; }},
      {56, {}, [](EventCommandsTest& t) { EXPECT_EQ(t.driven->getPixelX(), 100) << "no effect"; }},
      {70, {43, -5}, [](EventCommandsTest& t) { EXPECT_EQ(t.other->hp, 45); }},
      {71, {43, 200, -1, 50, 0}, [](EventCommandsTest& t) {
         ASSERT_NE(t.other->moveRecord, nullptr);
         // The move record stores x in 1/256 pixel, so 200 becomes 51200. The cutscene then waits
         // on actor 43 until that move ends.
         EXPECT_EQ(t.other->moveRecord->get(0), 200 << 8);
         EXPECT_EQ(cutscene().cutsceneWaitActor, t.other);
       }},
      {72, {1, 2, 3, 900}, [](EventCommandsTest&) {
         const cGamePopupStatics& popup = shellStatics().cGamePopup;
         ASSERT_TRUE(cGame::isPopupActive());
         // The prompt takes operands 1, 2, 3 as its icons and 900 as its time limit, and has no
         // success or failure action.
         EXPECT_EQ(popup.popupTimeLimit, 900);
         EXPECT_EQ(popup.popupIcons->get(0), 1);
         EXPECT_EQ(popup.popupIcons->get(1), 2);
         EXPECT_EQ(popup.popupIcons->get(2), 3);
         EXPECT_EQ(popup.popupSuccessAction, -1);
         EXPECT_EQ(popup.popupFailureAction, -1);
       }},
      // An open prompt's result is taken; no cutscene 1 or 2 to start here.
      {73, {1, 0, 2, 0}, [](EventCommandsTest&) {
         EXPECT_TRUE(shellStatics().cGamePopup.popupResultTaken);
         EXPECT_EQ(cGame::currentCutscene(), -1);
       }},
      {74, {2}, [](EventCommandsTest&) { EXPECT_NE(worldStatics().cGameEffects.particleX, nullptr); }},
      {75, {4, 0, 500, 100, 1}, [](EventCommandsTest&) {
         // The effect player can open only because SetUp made sprite 20.
         ASSERT_NE(worldStatics().cGameEffects.effectPlayers, nullptr);
         EXPECT_NE(worldStatics().cGameEffects.effectPlayers->get(0), nullptr) << "sprite 4 + 16";
       }},
      {76, {30, 4}, [](EventCommandsTest&) {
         // The 30 is multiplied by 1000 to give 30000 ms, and 4 is the action the countdown will
         // run.
         EXPECT_EQ(storyStatics().cGameCountdown.countdownMs, 30000);
         EXPECT_EQ(storyStatics().cGameCountdown.countdownAction, 4);
       }},
      {77, {}, [](EventCommandsTest&) { EXPECT_EQ(cGame::cinematicKind(), 2); }},
      {78, {1}, [](EventCommandsTest&) { EXPECT_TRUE(worldStatics().cGamePlay.actionButtonEnabled); }},
  };
  // A failing expectation inside a check names the row's opcode through the trace.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "opcode " << int(c.op));
    freshRoom();
    // Commands 24 and 44 are tested on an actor that is already hidden. 24 shows it. 44 shows it
    // for 0x800000 and keeps it hidden for 0x7FFFFF, the reverse of what 43 does.
    if (c.op == 24 || c.op == 44) driven->setFlag(ActorFlags::HIDDEN, true);
    if (c.op == 73) cGame::openPopup(5, 0, 0, 1000, -1, -1, false);
    // Row 63 needs a closing pause already running so it has something to take back.
    if (c.op == 63) {
      cutscene().cutsceneTransition = 1;
      cutscene().cutsceneTransitionTime = 0;
    }
    // MOVED, the action button and player control are reset here, so rows 26, 78 and 54 can only
    // pass if their command changed them.
    driven->setFlag(ActorFlags::MOVED, false);
    worldStatics().cGamePlay.actionButtonEnabled = false;
    cGame::setPlayerControl(true);
    // No command in the table hands control on, so each single step returns false.
    EXPECT_FALSE(runOne(c.op, c.operands));
    c.check(*this);
  }
}

// A caption of 58 shows at once (phase 2) when its track has used no time
// before it; later in the track it opens as any cinematic does.
TEST_F(EventCommandsTest, ACaptionShowsAtOnceOnlyBeforeItsTrackHasUsedTime) {
  struct Case {
    const char* when;
    int32_t tenths, firstStep;
    bool atOnce;
  };
  // tenths is the keyframe time in tenths of a second, and firstStep is the length of the first
  // step in ms. A first step of 50 stops short of 0.1, so the caption is reached only after the
  // track has used time.
  for (const Case& c : {Case{"at 0", 0, 50, true}, Case{"at 0.1, reached in one step", 1, 100, true},
                        Case{"at 0.1, reached in the second step", 1, 50, false}}) {
    SCOPED_TRACE(c.when);
    freshRoom();
    cGame::closeCinematic();
    ScriptBuilder builder;
    builder.cutscene(1, 1).track(2, 0, 42);
    // The keyframe at 0 comes first, so a caption at 0.1 sits in the track's second keyframe.
    if (c.tenths > 0) builder.key(0);
    builder.key(c.tenths).cmd(58, {0, -1, 10, 20, 0}).key(100);
    load(builder);
    cGame::startEventTrack(0, false);
    setTimeStep(c.firstStep);
    cGame::stepEventTrack(0, 0);
    setTimeStep(50);
    // A second 50 ms step runs only when the first step did not reach the caption.
    if (!cGame::isCinematicActive()) cGame::stepEventTrack(0, 0);
    setTimeStep(framePeriod);
    ASSERT_TRUE(cGame::isCinematicActive());
    // As in the rows for 58 above, a last operand of 0 gives kind 1.
    EXPECT_EQ(cGame::cinematicKind(), 1);
    EXPECT_EQ(cGame::cinematicPhase() == 2, c.atOnce) << "phase " << cGame::cinematicPhase();
  }
  // Closing the cinematic at the end keeps the last pass's cinematic out of later tests.
  cGame::closeCinematic();
}

TEST_F(EventCommandsTest, CommandsThatHandControlOnStopTheTrackAtItsKeyframe) {
  freshRoom();
  addAction(62, {5, 2, 0, 0, 0});  // starts cutscene 2
  struct Case {
    uint8_t op;
    std::initializer_list<int32_t> operands;
  };
  // Each of these three starts cutscene 2, which is index 1: 37 through action 5, 64 directly, and
  // 73 from the timed-out prompt, naming cutscene 2 in both places.
  for (const Case& c : {Case{37, {5}}, Case{64, {2, 0, false, false}}, Case{73, {2, 0, 2, 0}}}) {
    SCOPED_TRACE(int(c.op));
    // In a running cutscene: the command comes 100 ms in, after a start
    // that closes any key prompt, so the one for 73 times out in between.
    ScriptBuilder later;
    // The command sits at 0.1 s behind command 78, so a 100 ms step reaches it. The action button
    // then shows whether 78 also ran.
    later.cutscene(1, 1).track(0, 0).key(0).key(1).cmd(c.op, c.operands).cmd(78, {1}).key(100);
    later.cutscene(2, 1).track(0, 0).key(50);
    load(later);
    worldStatics().cGamePlay.actionButtonEnabled = false;
    ASSERT_TRUE(cGame::startCutscene(0, -1, true, false, false));
    // The prompt is opened after the start, since the start closes any key prompt.
    if (c.op == 73) failedPopup();
    setTimeStep(100);
    cGame::stepCutscene();
    setTimeStep(framePeriod);
    EXPECT_FALSE(worldStatics().cGamePlay.actionButtonEnabled) << "the command after it did not run";
    EXPECT_EQ(cGame::currentCutscene(), 1);
    // Cutscene 2 is ended so the second half begins with no cutscene running.
    cGame::endCutscene(cGame::currentCutscene());

    // The track stepped on its own, outside a running cutscene, keeps its
    // place: the start of the keyframe that handed control on.
    ScriptBuilder builder;
    builder.cutscene(1, 1).track(0, 0).key(0).cmd(c.op, c.operands).cmd(78, {1}).key(100);
    builder.cutscene(2, 1).track(0, 0).key(50);
    load(builder);
    if (c.op == 73) failedPopup();
    worldStatics().cGamePlay.actionButtonEnabled = false;
    cGame::startEventTrack(0, false);
    // True means the track stopped at the command that handed control on.
    EXPECT_TRUE(cGame::stepEventTrack(0, 0));
    EXPECT_FALSE(worldStatics().cGamePlay.actionButtonEnabled) << "the command after it did not run";
    EXPECT_EQ(cGame::currentCutscene(), 1);
    // A type-0 track stands at offset + 4 when started, as the loader test shows. The read
    // position is left there rather than moved past the command.
    EXPECT_EQ(events().trackReadPos->get(0), events().trackOffset->get(0) + 4) << "the keyframe's start is kept";
    cGame::endCutscene(cGame::currentCutscene());
  }
}

TEST_F(EventCommandsTest, ACutsceneThatStartsItselfAtOnceIsHeldOff) {
  freshRoom();
  ScriptBuilder builder;
  builder.cutscene(1, 1).track(0, 0).key(0).cmd(64, {1, 0, false, false}).key(100);
  load(builder);
  testing::internal::CaptureStdout();
  cGame::playCutscene(0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("starts nested"), std::string::npos);
  // The nested start is refused and logged, and cutscene 1 (index 0) stays current.
  EXPECT_EQ(cGame::currentCutscene(), 0);

  // Two fast-forwarded cutscenes that start each other: each start is
  // deferred and taken up after the other's fast-forward.
  ScriptBuilder ring;
  // Cutscenes 1 and 2 each start the other at time 0, and both are started with operand 5.
  ring.cutscene(1, 1).track(0, 0).key(0).cmd(64, {2, 5, false, false}).key(100);
  ring.cutscene(2, 1).track(0, 0).key(0).cmd(64, {1, 5, false, false}).key(100);
  load(ring);
  testing::internal::CaptureStdout();
  cGame::startCutscene(0, 5, false, false, false);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("starts nested"), std::string::npos);
  EXPECT_GE(cGame::currentCutscene(), 0);
  // No start is left deferred once both fast-forwards are done.
  EXPECT_EQ(cutscene().deferredCutscene, -1);
}

TEST_F(EventCommandsTest, TracksOfTypes0And1ActOnNoActor) {
  freshRoom();
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    ScriptBuilder builder;
    builder.cutscene(1, 1).track(type, 0).key(0).cmd(21, {5, 5}).cmd(23, {0x800000}).cmd(26, {9}).cmd(22, {1});
    load(builder);
    cGame::startEventTrack(0, false);
    cGame::stepEventTrack(0, 0);
    // Actor 42 holds slot 0, so a track that took the first actor would have moved, hidden, raised
    // or animated it.
    auto* first = static_cast<cActor*>(events().scriptActors->get(0));
    EXPECT_EQ(first, driven);
    EXPECT_EQ(driven->getPixelX(), 100);
    EXPECT_FALSE(driven->hasFlag(ActorFlags::HIDDEN));
    EXPECT_EQ(driven->z, 0);
  }
}

TEST_F(EventCommandsTest, TheCameraFollowsTheActorOfATrackOfTheRunningCutsceneOnly) {
  freshRoom();
  ScriptBuilder builder;
  // Cutscene 1 has two tracks, and command 13's first operand 1 names its track 1, the type-2
  // track on actor 43. Cutscene 2 has one track, so the same operand there names no track.
  builder.cutscene(1, 2).track(0, 0).key(0).cmd(13, {1, 0, 0}).track(2, 0, 43).key(50);
  builder.cutscene(2, 1).track(0, 0).key(0).cmd(13, {1, 0, 0});
  load(builder);
  ASSERT_TRUE(cGame::playCutscene(0));
  EXPECT_EQ(camera().cameraTarget, other);
  EXPECT_EQ(camera().panDuration, 500);
  EXPECT_EQ(camera().cameraMode, 0);
  // The target is put back on the focus character, so a leftover target of 43 cannot make the
  // second check fail.
  camera().cameraTarget = focus;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(cGame::playCutscene(1));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("does not have"), std::string::npos);
  EXPECT_NE(camera().cameraTarget, other) << "track 1 of a one-track cutscene is no track of it";
}

TEST_F(EventCommandsTest, AnimationsFromScriptsOpenSwitchesAndTurnCreatures) {
  freshRoom();
  cActor* lever = makeActor(ActorKind::BARRIER_SWITCH, 0, 0);
  IntArray* params = newIntArray(8);
  params->set(1, 4);
  params->set(2, 5);
  lever->setParams(params, 8);
  lever->setSprite(sprite(20));
  lever->player->setAnim(1, -1);
  // The switch was set to animation 1 beforehand; the scripted animation 2 leaves it there.
  cGame::setActorAnimFromScript(lever, 2);
  EXPECT_EQ(lever->player->anim, 1) << "a switch takes no animation";
  // A null actor is passed as well; the test only needs the call to return.
  cGame::setActorAnimFromScript(nullptr, 2);

  cActorEnemy* creature = cActorEnemy::create(ActorKind::CREATURE, 0, newIntArray(3));
  creature->setSprite(sprite(20));
  // Animations 0 to 3 turn a creature up, left, down and right in that order.
  const int32_t facing[] = {DirectionMask::UP, DirectionMask::LEFT, DirectionMask::DOWN, DirectionMask::RIGHT};
  for (int32_t anim = 0; anim < 4; ++anim) {
    cGame::setActorAnimFromScript(creature, anim);
    EXPECT_EQ(creature->player->anim, anim);
    EXPECT_EQ(creature->direction, facing[anim]);
  }
}

TEST_F(EventCommandsTest, AFastForwardPassesOverWhatDependsOnRealTime) {
  struct Case {
    uint8_t op;
    std::initializer_list<int32_t> operands;
  };
  // These commands show a balloon, queue a line, shake the camera, ask a question, start a
  // transition or open a prompt. Each row is checked against all of those effects.
  const Case skipped[] = {
      {28, {3, 1000, 1, 0}}, {53, {5, 2, 43}}, {57, {300}}, {61, {1, 2, 43, 10, -1, 12, -1, 14, 2, 5, 6}},
      {62, {}},              {72, {1, 2, 3, 900}},
  };
  for (const Case& c : skipped) {
    SCOPED_TRACE(int(c.op));
    freshRoom();
    // Transition is set to -1 first, so a transition started by 62 would show as a change.
    cutscene().cutsceneTransition = -1;
    cGame::initConversationQueue();
    runOne(c.op, c.operands, true);
    EXPECT_EQ(conversationkit::shownText(), -1) << "no line queued";
    EXPECT_FALSE(driven->hasBalloon());
    EXPECT_EQ(camera().shakeTimeLeft, 0);
    EXPECT_EQ(cutscene().cutsceneTransition, -1);
    EXPECT_FALSE(cGame::isPopupActive()) << "no key prompt opens";
  }
  // Positions, animations and music still run.
  freshRoom();
  runOne(21, {5, 6}, true);
  EXPECT_EQ(driven->getPixelX(), 5);
  // currentB is set by hand to 7, so clearing it to -1 can be seen.
  toolkitStatics().cGameSound.currentB = 7;
  runOne(55, {-1, 0}, true);
  EXPECT_EQ(toolkitStatics().cGameSound.currentB, -1) << "stopping the music is no sound effect";
}

TEST_F(EventCommandsTest, SoundsUpToTenPlayAsToldAndLaterOnesOnceUnlessFastForwarding) {
  cSoundServer* server = listenToSounds();
  struct Case {
    int32_t sound;
    bool loop, fastForward;
    int32_t requested, loopCount;  // -1, 0: nothing asked for
  };
  // Sounds up to 10 keep their loop operand (-1 to loop, 1 once) even under fast-forward. Above
  // 10, a loop plays once, and under fast-forward nothing is requested.
  const Case cases[] = {
      {0, true, false, 0, -1},   {0, false, false, 0, 1},   {10, true, false, 10, -1},
      {10, true, true, 10, -1},  {4, false, true, 4, 1},    {11, true, false, 11, 1},
      {11, false, false, 11, 1}, {20, true, false, 20, 1},  {11, false, true, -1, 0},
      {30, true, true, -1, 0},   {6, true, false, 5, -1},   {13, false, false, 12, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.sound << (c.loop ? " looping" : "")
                                    << (c.fastForward ? " fast-forwarding" : ""));
    freshRoom();
    // Past requests are dropped, so each row sees only its own request.
    forgetSounds();
    runOne(55, {c.sound, c.loop ? 1 : 0}, c.fastForward);
    EXPECT_EQ(server->requestA, c.requested);
    EXPECT_EQ(server->loopCountA, c.loopCount);
  }
  // -1 stops both channels, fast-forwarding or not.
  for (bool fastForward : {false, true}) {
    // Sound 3 is played looping first, so channel A has something for -1 to stop.
    runOne(55, {3, 1});
    toolkitStatics().cGameSound.currentB = 7;
    runOne(55, {-1, 0}, fastForward);
    EXPECT_EQ(toolkitStatics().cGameSound.currentA, -1);
    EXPECT_EQ(toolkitStatics().cGameSound.currentB, -1);
  }
}

}  // namespace
