// GameState 14: which mode owns a frame and what it steps, the world's time
// step, the timer ring, the way into the in-game menu and the paint order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/SensibleRectangle.h"
#include "game/world/cActorMC.h"
#include "game/world/cActorNPC.h"
#include "tests/game/story/conversation_kit.h"
#include "tests/game/story/script_builder.h"
#include "tests/game/world/world_fixture.h"

namespace {

// The steps and the painters seen, in order, and the modes a case asks
// for.
std::vector<std::string>& heard() {
  // Shared by every test in the file through this function-local static. SetUp and each update()
  // clear it, so it holds only what the last frame or paint recorded: step names pushed by
  // update() and "sprite N" labels pushed by recordSprite.
  static std::vector<std::string> calls;
  return calls;
}
// A case copies its wanted modes in here, and the loop then erases each one as it sets that mode
// up. Because erase() returns the number removed, one call both tests for the mode and consumes
// it.
std::map<std::string, int32_t>& answers() {
  static std::map<std::string, int32_t> table;
  return table;
}
// Linear search of the recorded calls; true as soon as one entry equals the name.
bool wasHeard(const std::string& name) { return std::find(heard().begin(), heard().end(), name) != heard().end(); }

// Fixture for the in-game state. Each test starts from cleared shared records, fresh layer tables
// and one plain actor whose per-frame update can be observed.
class InGameTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    heard().clear();
    answers().clear();
    // 800×480 is the same screen the paint test fills and whose centre (400, 240) the closed
    // anchored panel returns to; 32×32 matches the tile sprites the paint fixture loads.
    CVLibPlayer::initLayerTables(800, 480, 32, 32);
    m_actor = makeActor(63, 100, 100);
    // Cleared so that actorsUpdated() reports only an update made after this point.
    m_actor->updatedThisFrame = false;
  }
  void TearDown() override { WorldFixture::TearDown(); }

  // One update of GameState 14 as the state machine sends it. The camera
  // stop at the blockers is heard by the camera position it records.
  void update() {
    heard().clear();
    m_actor->updatedThisFrame = false;
    // A value no real camera position takes. Any other value after the state call shows that the
    // camera clamp ran in this frame.
    constexpr int32_t unseen = -99999;
    cGameCameraStatics& camera = worldStatics().cGameCamera;
    camera.lastCameraPixelX = unseen;
    // The state is driven the way the state machine drives it, with the update message only;
    // painting is tested separately through the paint message.
    cGame::stateInGame(StateMessage::update);
    // Turns the camera's side effect into a named step, so that the table test can compare it with
    // the other steps by name.
    if (camera.lastCameraPixelX != unseen) heard().push_back("clampCameraAtBlockers");
  }
  bool actorsUpdated() const { return m_actor->updatedThisFrame; }

  // A cutscene that runs for a minute: one plain track with a far keyframe.
  static void runLongCutscene(bool background) {
    ScriptBuilder script;
    script.cutscene(1, 1).track(0, 0).key(600).cmd(56);
    cGame::loadEventScript(script.array());
    ASSERT_TRUE(cGame::startCutscene(0, 0, background, false, false));
  }
  // The skip control offered and its softkey released this frame.
  static void askToSkip() {
    // Both flags are written with the key release so that update() sees a skip offered, not
    // already in skip mode, and its key let go in the same frame.
    storyStatics().cGameCutscene.cutsceneSkipOffered = true;
    storyStatics().cGameCutscene.cutsceneSkipMode = false;
    shell::keys().frameReleased = 1 << 18;
  }
  static void endAnyCutscene() {
    // Ends whatever cutscene is current. Resetting the transition to -1 removes the hold state
    // that case "cutscene hold" sets to 2, so it cannot leak into the next case or test.
    cGame::endCutscene(cGame::currentCutscene());
    storyStatics().cGameCutscene.cutsceneTransition = -1;
  }

  // Builds a player-kind character with an id and a partner index. It has 100 hp so it does not
  // count as defeated, and 8 parameters so that param(6), used for the companion link, can be
  // read.
  cActorMC* makePartner(int32_t id, int32_t partnerIndex) {
    IntArray* position = newIntArray(3);
    cActorMC* partner = cActorMC::create(ActorKind::PLAYER, 0, position);
    partner->id = id;
    partner->partnerIndex = partnerIndex;
    partner->hp = 100;
    partner->setParams(newIntArray(8), 8);
    return partner;
  }

  // The fixture's own actor at (100, 100); update() and actorsUpdated() work on it, and the paint
  // tests give it a sprite.
  cActor* m_actor = nullptr;
};

// Table test of which steps the in-game update runs in each mode. Each case sets up one mode,
// often together with a lower mode, so the expected list also shows which mode wins the frame.
TEST_F(InGameTest, EachModeStepsOnlyWhatItOwns) {
  // The popup's and the cutscene's own steps are real; their tests see them run.
  // The conversation's own step is real too: ConversationTest sees the
  // in-game update dismiss a line.
  const std::vector<std::string> steps = {"updateChoice", "updateCountdown", "clampCameraAtBlockers"};
  // holding runs a background cutscene with its transition set to 2; skipAsked runs one and offers
  // its skip on the same frame.
  enum class Cutscene { none, holding, skipAsked };
  struct Case {
    const char* mode;
    std::map<std::string, int32_t> answers;
    Cutscene cutscene;
    // Set as given before the frame. The ring test shows its cycle: 0 while frozen before opening,
    // 1 while running, 2 while closing and -1 when closed, so -1 here means no ring.
    int32_t ringMode;
    std::vector<std::string> stepped;
    bool actors;
    bool menuBlocked;
  };
  // The higher modes carry a lower one in their answers. For example, "cinematic" also opens a
  // choice and still steps nothing, and "choice" also starts a timed event and steps only the
  // choice.
  const Case cases[] = {
      // The cinematic's own step is real: its clock moves on.
      {"cinematic", {{"cinematic", 1}, {"choice", 1}}, Cutscene::none, -1, {}, false, true},
      {"choice", {{"choice", 1}, {"timed", 1}}, Cutscene::none, -1, {"updateChoice"}, false, false},
      {"timed event", {{"timed", 1}}, Cutscene::holding, -1, {}, true, true},
      {"skip", {}, Cutscene::skipAsked, 1, {}, false, false},
      {"cutscene hold", {}, Cutscene::holding, 0, {"clampCameraAtBlockers"}, false, false},
      {"ring turning", {}, Cutscene::none, 2, {"clampCameraAtBlockers"}, false, false},
      {"normal play", {}, Cutscene::none, -1, {"updateCountdown", "clampCameraAtBlockers"}, true, false},
      // The countdown waits while a line is shown or an interaction runs.
      {"conversation", {{"conversation", 1}}, Cutscene::none, -1, {"clampCameraAtBlockers"}, false, false},
      {"interaction", {{"interaction", 1}}, Cutscene::none, 1, {"clampCameraAtBlockers"}, false, false},
  };
  // The camera stops only with a focus character.
  cGame::setFocusActor(makePartner(1, 0));
  // Every mode is rebuilt for each case from the same cleared starting point; the cleanup at the
  // end of the loop closes the cinematic, the interaction and any cutscene.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    answers() = c.answers;
    // Empties the conversation queue so that a line shown by an earlier case does not stop this
    // case's countdown.
    cGame::initConversationQueue();
    // The choice, the timed events and the countdown are real: their steps
    // are seen in their state.
    cGame::clearChoice();
    if (answers().erase("choice") != 0) cGame::openChoice(nullptr, 2, nullptr, 0);
    // Phase 0 starts a timed event; -1 starts none. The behaviour test shows that negative phases
    // count as not running.
    cGame::startCaptionPhase(answers().erase("timed") != 0 ? 0 : -1);
    constexpr int32_t countdownMs = 60000;
    cGame::setCountdown(countdownMs, -1);
    shell::loop().frameTime = 62;
    if (answers().erase("conversation") != 0) conversationkit::showLine();
    const bool cinematic = answers().erase("cinematic") != 0;
    if (cinematic) cGame::openCinematic(0, 1, -1);
    // An open close-up without its target: its update only marks that it ran.
    cGameInteractionStatics& interaction = storyStatics().cGameInteraction;
    const bool interactionOpen = answers().erase("interaction") != 0;
    interaction.interactionMode = interactionOpen ? 1 : 0;
    interaction.interactionModeSeen = 0;
    interaction.interactionKind = 0;
    // Both cutscene variants need a running scene. It is started in the background so that only
    // the hold or the skip decides what the frame does.
    if (c.cutscene != Cutscene::none) runLongCutscene(true);
    if (c.cutscene == Cutscene::holding) storyStatics().cGameCutscene.cutsceneTransition = 2;
    if (c.cutscene == Cutscene::skipAsked) askToSkip();
    play().ringMode = c.ringMode;
    play().ringElapsed = 0;
    // A duration far beyond one frame keeps a running or closing ring in the same mode for the
    // whole update.
    play().ringDuration = 100000;
    play().menuBlocked = !c.menuBlocked;
    update();
    std::vector<std::string> stepped;
    for (const std::string& step : steps) {
      // choiceState 2 is taken as proof that the choice's own update ran this frame; for the
      // countdown, any drop from its start is the proof.
      const bool ran = step == "updateChoice"      ? storyStatics().cGameChoice.choiceState == 2
                       : step == "updateCountdown" ? storyStatics().cGameCountdown.countdownMs < countdownMs
                                                   : wasHeard(step);
      if (ran) stepped.push_back(step);
    }
    EXPECT_EQ(stepped, c.stepped);
    // The open interaction has no target, so its update leaves only this counter behind.
    EXPECT_EQ(interaction.interactionModeSeen, interactionOpen ? 1 : 0) << "the interaction's update ran";
    // Reset here so that the next case starts with the interaction closed, whatever this case
    // asserted.
    interaction.interactionMode = 0;
    interaction.interactionModeSeen = 0;
    EXPECT_EQ(actorsUpdated(), c.actors);
    EXPECT_EQ(play().menuBlocked, c.menuBlocked);
    // Elapsed time above zero shows that the cinematic's clock moved, which happens only in the
    // cinematic case.
    EXPECT_EQ(storyStatics().cGameCinematic.cinematicElapsed > 0, cinematic);
    cGame::closeCinematic();
    endAnyCutscene();
  }
}

// Checks the two things that block the menu: a cutscene that holds the world, and a focus
// character with no hp left.
TEST_F(InGameTest, AForegroundCutsceneOrADefeatedPlayerBlocksTheMenu) {
  update();
  EXPECT_FALSE(play().menuBlocked);

  runLongCutscene(false);
  update();
  EXPECT_TRUE(play().menuBlocked);
  // The cutscene started as a foreground one is still running. Turning on full-speed animation
  // alone is enough for the update to treat it as background and free the menu.
  shellStatics().cGameShared.fullSpeedAnimation = true;
  update();
  EXPECT_FALSE(play().menuBlocked) << "a background cutscene leaves the menu open";
  endAnyCutscene();

  cActorMC* player = makePartner(1, 0);
  cGame::setFocusActor(player);
  // The partner was made with 100 hp; at 0 the update blocks the menu even with no cutscene.
  player->hp = 0;
  update();
  EXPECT_TRUE(play().menuBlocked);
}

// Behaviours run when no foreground cutscene holds the world and no timed event is running.
// Negative phases (-1, -2) count as idle; 0 and 4 count as running.
TEST_F(InGameTest, BehavioursRunOutsideForegroundCutscenesAndRunningTimedEvents) {
  struct Case {
    bool cutscene, fullSpeed;
    int32_t phase;
    bool enabled;
  };
  // Fields in order: cutscene, fullSpeed, phase, enabled. The last two cases show that a
  // background cutscene still disables behaviours if a timed event runs alongside it.
  for (const Case& c : {Case{false, false, -1, true}, Case{false, false, -2, true}, Case{false, false, 0, false},
                        Case{false, false, 4, false}, Case{true, false, -1, false}, Case{true, true, -1, true},
                        Case{true, true, 2, false}}) {
    SCOPED_TRACE(testing::Message() << "cutscene " << c.cutscene << " full speed " << c.fullSpeed << " phase "
                                    << c.phase);
    cGame::startTimedCaption(c.phase);
    if (c.cutscene) runLongCutscene(c.fullSpeed);
    shellStatics().cGameShared.fullSpeedAnimation = c.fullSpeed;
    update();
    EXPECT_EQ(play().behavioursEnabled, c.enabled);
    // The timed phase is written again by the next case, so only the cutscene needs ending here.
    endAnyCutscene();
  }
}

// Outside the side view the time step equals the frame time at any length. In the side view it is
// capped at 50: 120 gives 50, 50 stays 50 and 49 stays 49.
TEST_F(InGameTest, TheTimeStepIsTheFrameTimeCappedInTheSideView) {
  struct Case {
    bool sideView;
    int32_t frameTime, step;
  };
  for (const Case& c : {Case{false, 62, 62}, Case{false, 120, 120}, Case{false, 1000, 1000}, Case{true, 120, 50},
                        Case{true, 50, 50}, Case{true, 49, 49}, Case{true, 1000, 50}}) {
    SCOPED_TRACE(testing::Message() << "side view " << c.sideView << " frame " << c.frameTime);
    shellStatics().cGameProgress.sideViewMode = c.sideView;
    shellStatics().cGameLoop.frameTime = c.frameTime;
    update();
    EXPECT_EQ(shellStatics().cGameLoop.timeStep, c.step);
  }
}

// The step is the frame time clamped to 333 ms, then times 3/16 with integer truncation. For
// example, 62·3/16 = 11.625 gives 11, 16 gives exactly 3, and 333 gives 62.43, so 62. Anything
// longer is held at 62.
TEST_F(InGameTest, TheRunningRingSlowsTheWorldToThreeSixteenths) {
  struct Case {
    int32_t frameTime, step;
  };
  // 333 ms is the longest frame the slow motion stretches.
  for (const Case& c : {Case{62, 11}, Case{16, 3}, Case{0, 0}, Case{333, 62}, Case{334, 62}, Case{1000, 62}}) {
    SCOPED_TRACE(c.frameTime);
    play().ringMode = 1;
    play().ringElapsed = 0;
    play().ringDuration = 5000;
    shellStatics().cGameLoop.frameTime = c.frameTime;
    update();
    EXPECT_EQ(shellStatics().cGameLoop.timeStep, c.step);
    // The world keeps updating actors while the ring slows it; only the step shrinks.
    EXPECT_TRUE(actorsUpdated());
  }
}

// Walks one anchored ring through its whole cycle, driving updateTimerRing by hand with chosen
// frame times.
TEST_F(InGameTest, TheRingOpensRunsAndClosesAroundItsAnchor) {
  cActor* anchor = makeActor(63, 300, 200);
  // Six parameters so that param(5) exists; it is the gauge the running ring draws down from 1000.
  anchor->setParams(newIntArray(6), 6);
  anchor->setParam(5, 1000);
  anchor->screenX = 300;
  anchor->screenY = 200;
  cGamePlayStatics& ring = play();
  ring.ringMode = 0;
  ring.ringElapsed = 0;
  ring.ringDuration = 200;
  ring.ringAnchor = anchor;
  // Mode 0 with an anchor already counts as an active anchored panel before any update.
  EXPECT_TRUE(cGame::isAnchoredPanelActive());

  shellStatics().cGameLoop.frameTime = 250;
  // After 250 ms the ring is still frozen; the second 250 ms frame reaches 500 and opens it,
  // resetting elapsed to 0.
  cGame::updateTimerRing();
  EXPECT_TRUE(cGame::isRingFrozen());
  cGame::updateTimerRing();
  EXPECT_EQ(ring.ringMode, 1) << "opened at 500 ms";
  EXPECT_EQ(ring.ringElapsed, 0);
  EXPECT_FALSE(cGame::isRingFrozen());

  shellStatics().cGameLoop.frameTime = 100;
  // 100 ms of the 200 ms duration: the gauge loses those 100 ms (1000 → 900) and the ring keeps
  // running.
  cGame::updateTimerRing();
  EXPECT_EQ(anchor->param(5), 900) << "the anchor's gauge runs down by the frame time";
  EXPECT_EQ(ring.ringMode, 1);
  shellStatics().cGameLoop.timeStep = 100;
  cGame::updateTimerRing();
  EXPECT_EQ(ring.ringMode, 2) << "closed at its duration";
  EXPECT_EQ(ring.ringElapsed, 0);
  // The ring takes the anchor's screen x (300) and sits 45 px above its screen y (200 − 45 = 155).
  EXPECT_EQ(ring.ringX, 300);
  EXPECT_EQ(ring.ringY, 155);
  EXPECT_EQ(shellStatics().cGameLoop.timeStep, 100) << "the closing frame is not slowed";

  shellStatics().cGameLoop.frameTime = 499;
  // Closing also takes 500 ms: 499 keeps mode 2, and one more millisecond reaches 500 and gives
  // -1. The panel then no longer counts as active.
  cGame::updateTimerRing();
  EXPECT_EQ(ring.ringMode, 2);
  shellStatics().cGameLoop.frameTime = 1;
  cGame::updateTimerRing();
  EXPECT_EQ(ring.ringMode, -1);
  EXPECT_FALSE(cGame::isAnchoredPanelActive());

  ring.ringAnchor = nullptr;
  // With no anchor, closing puts the ring at the screen centre, half of 800×480.
  cGame::closeAnchoredPanel();
  EXPECT_EQ(ring.ringX, 400);
  EXPECT_EQ(ring.ringY, 240);
}

// Tests of the three ways into the in-game menu. They are observed as a pending change to the menu
// state.
class InGameMenuTest : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    machine().stateChangePending = false;
    shell::states().nextState = GameState::none;
    shell::states().menuSuspended = false;
    // Slot 2 is preset to 74, so a test can tell a menu that opened (reset to -1) from one that
    // did not (still 74).
    shell::menu().menuMemory->set(2, 74);
    m_corner = newObject<SensibleRectangle>();
  }
  static cGameStateStatics& machine() { return toolkitStatics().cGameState; }
  // Both must be true: some state change is pending, and it targets the in-game menu.
  bool menuOpened() const { return machine().stateChangePending && shell::states().nextState == GameState::inGameMenu; }

  SensibleRectangle* m_corner = nullptr;
};

TEST_F(InGameMenuTest, TheLeftSoftkeyOpensTheMenuOnlyAsTheHighestReleasedKey) {
  struct Case {
    int32_t released;
    bool opens;
  };
  // Bit 18 opens the menu alone or with bit 5 or bit 24. Bits 19 or 23 released with it stop it,
  // and bit 17 alone or no release opens nothing.
  for (const Case& c : {Case{1 << 18, true}, Case{(1 << 18) | (1 << 5), true}, Case{(1 << 18) | (1 << 19), false},
                        Case{(1 << 18) | (1 << 23), false}, Case{(1 << 18) | (1 << 24), true}, Case{1 << 17, false},
                        Case{0, false}}) {
    SCOPED_TRACE(c.released);
    // Reset for each case, because an opening case leaves a change pending and the state
    // suspended.
    machine().stateChangePending = false;
    shell::states().menuSuspended = false;
    shell::keys().frameReleased = c.released;
    update();
    EXPECT_EQ(menuOpened(), c.opens);
    if (c.opens) {
      EXPECT_TRUE(shell::states().menuSuspended);
      // Opening also sets menuSuspended, which is what stops the "resumed over the menu" case
      // below from opening it a second time.
      EXPECT_EQ(shell::menu().menuMemory->get(2), -1) << "the menu opens on its first row";
    }
  }
}

TEST_F(InGameMenuTest, AResumeOrATapOnTheMenuCornerOpensTheMenu) {
  struct Case {
    const char* what;
    bool forcePaint, suspended;
    int32_t area;
    bool released, opens;
  };
  // A forced paint (a resume) opens the menu unless it is already suspended. A tap opens it only
  // on the area with id 1001 and only when the pointer was released; area 1002 and a held pointer
  // do nothing.
  for (const Case& c : {Case{"resumed", true, false, 0, false, true},
                        Case{"resumed over the menu", true, true, 0, false, false},
                        Case{"corner tapped", false, false, 1001, true, true},
                        Case{"corner held", false, false, 1001, false, false},
                        Case{"other area tapped", false, false, 1002, true, false}}) {
    SCOPED_TRACE(c.what);
    machine().stateChangePending = false;
    shell::states().menuSuspended = c.suspended;
    shell::loop().forcePaint = c.forcePaint;
    m_corner->set(0, 0, 70, 70, c.area);
    // The overlay is left null when a case names no area, so only the resume path can act.
    shell::touch().touchedOverlayArea = c.area != 0 ? m_corner : nullptr;
    shell::touch().pointerWasReleased = c.released;
    update();
    EXPECT_EQ(menuOpened(), c.opens);
  }
}

// While the menu is blocked, here by a cinematic, the tap on the corner is still cleared. The
// pointer release is cleared too, and neither the suspend flag nor the menu memory changes.
TEST_F(InGameMenuTest, ABlockedMenuStillConsumesTheTap) {
  cGame::openCinematic(0, 1, -1);
  m_corner->set(0, 0, 70, 70, 1001);
  shell::touch().touchedOverlayArea = m_corner;
  shell::touch().pointerWasReleased = true;
  update();
  EXPECT_FALSE(menuOpened());
  EXPECT_EQ(shell::touch().touchedOverlayArea, nullptr);
  EXPECT_FALSE(shell::touch().pointerWasReleased);
  EXPECT_FALSE(shell::states().menuSuspended);
  EXPECT_EQ(shell::menu().menuMemory->get(2), 74);

  // The skip control's frame ends before the menu rule.
  cGame::closeCinematic();
  // A background cutscene with its skip asked for: the skip handling ends the frame, so the key
  // release never reaches the menu rule.
  runLongCutscene(true);
  askToSkip();
  update();
  EXPECT_FALSE(menuOpened());
}

TEST_F(InGameTest, EnteringSetsTheSoftkeysAndTheLoadProfile) {
  // The enter message sets the softkey labels and the load profile, and leaves this state's
  // handler in its own slot.
  cGame::stateInGame(StateMessage::enter);
  EXPECT_EQ(shell::box().leftSoftkey, -2);
  EXPECT_EQ(shell::box().rightSoftkey, -1);
  EXPECT_EQ(shell::loading().loadProfile, LoadProfile::keepCount);
  ASSERT_NE(cGame::stateHandlerSlot(GameState::inGame), nullptr);
  EXPECT_EQ(*cGame::stateHandlerSlot(GameState::inGame), &cGame::stateInGame);
}

// --- the paint order

std::vector<ASprite*>& labelledSprites() {
  static std::vector<ASprite*> sprites;
  return sprites;
}

// Sprites not in the list are labelled "sprite -1", so a painter outside the scene set-up still
// shows up in the order.
void recordSprite(ASprite* sprite) {
  const auto it = std::find(labelledSprites().begin(), labelledSprites().end(), sprite);
  const std::string label =
      "sprite " + std::to_string(it != labelledSprites().end() ? it - labelledSprites().begin() : -1);
  // A layer paints many tiles: one entry per run.
  if (heard().empty() || heard().back() != label) heard().push_back(label);
}

// Replaces the sprite painters with recorders for the duration of each test, and restores the
// saved set in TearDown so other tests paint for real.
class InGamePaintTest : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    m_saved = spritePainterCalls();
    spritePainterCalls().paintFrame = [](ASprite* sprite, javax_microedition_lcdui_Graphics*, int32_t, int32_t,
                                         int32_t, int32_t) { recordSprite(sprite); };
    // paintModule takes the same arguments as paintFrame, so one recorder serves both; paintAFrame
    // needs its own lambda for its extra argument.
    spritePainterCalls().paintModule = spritePainterCalls().paintFrame;
    spritePainterCalls().paintAFrame = [](ASprite* sprite, javax_microedition_lcdui_Graphics*, int32_t, int32_t,
                                          int32_t, int32_t, int32_t) { recordSprite(sprite); };
    // Sprites 0..2 tile map layers 0, 2 and 3; sprite 3 is the actor's.
    labelledSprites().clear();
    // Layer 1 is never loaded, so sprites 0, 1 and 2 stand for layers 0, 2 and 3. The actor's
    // sprite is pushed after them and becomes "sprite 3".
    for (int32_t layer : {0, 2, 3}) {
      ASprite* tiles = makeSprite(7 + layer, {{0, 0, 32, 32}}, {});
      labelledSprites().push_back(tiles);
      CVLibPlayer::loadLayer(layer, layerHeader(), filledTiles(), nullptr, tiles, false, 16, 0, 0);
    }
    ASprite* actorSprite = makeSprite(20, {{-8, -16, 16, 16}}, {{0}});
    labelledSprites().push_back(actorSprite);
    m_actor->setSprite(actorSprite);
    // The actor needs an animation and the ACTIVE flag to paint at all.
    m_actor->setAnim(0, -1);
    m_actor->setFlag(ActorFlags::ACTIVE, true);
  }
  void TearDown() override {
    spritePainterCalls() = m_saved;
    InGameTest::TearDown();
  }
  // An open close-up without a picture: what it paints is its cursor,
  // labelled "sprite 4".
  void openCloseUp(bool overWorld) {
    cGameInteractionStatics& interaction = storyStatics().cGameInteraction;
    interaction.interactionMode = 1;
    interaction.interactionKind = 0;
    interaction.interactionTarget = m_actor;
    interaction.interactionOverWorld = overWorld;
    ASprite* cursorSprite = makeSprite(30, {{-4, -4, 8, 8}}, {{0}});
    labelledSprites().push_back(cursorSprite);
    CVLibPlayer* cursor = newObject<CVLibPlayer>();
    cursor->setSprite(cursorSprite);
    cursor->setAnim(0, -1);
    interaction.closeUpCursor = cursor;
  }
  // Bytes 0 and 2 carry 25 and 15, the two figures whose product sizes filledTiles.
  static ByteArray* layerHeader() {
    ByteArray* header = newByteArray(4);
    header->set(0, 25);
    header->set(2, 15);
    return header;
  }
  // A zero-filled tile array covering every cell.
  static ByteArray* filledTiles() { return newByteArray(25 * 15); }

  // Paints one frame and keeps only entries that start with "paint" or "sprite"; rfind at position
  // 0 is a starts-with test.
  std::vector<std::string> paint() {
    heard().clear();
    cGame::stateInGame(StateMessage::paint);
    std::vector<std::string> painted;
    for (const std::string& call : heard()) {
      if (call.rfind("paint", 0) == 0 || call.rfind("sprite", 0) == 0)
        painted.push_back(call);
    }
    return painted;
  }

  // Copy of the painters in place before the test, restored in TearDown.
  SpritePainterCalls m_saved{};
};

TEST_F(InGamePaintTest, TheSceneIsPaintedLayersActorsOverlaysThenTheModes) {
  // The camera zone and the close-up below both read the focus character.
  cActorMC* player = makePartner(1, 0);
  cGame::setFocusActor(player);
  // The line shown counts one painted frame per pass of the conversation.
  cGame::initConversationQueue();
  conversationkit::showLine();
  // Layer 3 (sprite 2) paints after the actor, so it covers the scene; the conversation line
  // paints no sprite of its own here.
  EXPECT_EQ(paint(), (std::vector<std::string>{"sprite 0", "sprite 1", "sprite 3", "sprite 2"}));
  EXPECT_EQ(conversationkit::talk().conversationFrames, 1);

  // Inside a camera zone the layer over the scene is left out; an open
  // interaction paints over the scene again.
  worldStatics().cGameCamera.outsideZones = false;
  openCloseUp(true);
  // Out of the zones, layer 3 is dropped and the close-up's cursor follows the actor. The
  // conversation count goes from 1 to 3: two more passes, under and over the interaction.
  EXPECT_EQ(paint(), (std::vector<std::string>{"sprite 0", "sprite 1", "sprite 3", "sprite 4"}));
  EXPECT_EQ(conversationkit::talk().conversationFrames, 3) << "under and over the interaction";
}

TEST_F(InGamePaintTest, AnInteractionWithAScreenOfItsOwnHidesTheScene) {
  openCloseUp(false);
  cGame::initConversationQueue();
  conversationkit::showLine();
  // With its own screen, the close-up leaves out the actor and layer 3 while layers 0 and 2 still
  // paint.
  EXPECT_EQ(paint(), (std::vector<std::string>{"sprite 0", "sprite 1", "sprite 4"}));
  EXPECT_EQ(conversationkit::talk().conversationFrames, 1) << "over the interaction's screen";
}

TEST_F(InGamePaintTest, TheRunningRingDarkensTheScene) {
  play().highlightPresent = true;
  play().ringMode = 1;
  auto* g = shell::loop().graphics;
  // The screen is filled white so that any darkening shows in a single pixel read back afterwards.
  g->setColor(0xFFFFFF);
  g->fillRect(0, 0, 800, 480);
  // Layers without tiles painted over the white, so the darkening shows.
  CVLibPlayer::clearLayer(0, true);
  CVLibPlayer::clearLayer(2, true);
  CVLibPlayer::clearLayer(3, true);
  paint();
  // The flag set to true before painting comes back false: paint clears it at the start.
  EXPECT_FALSE(play().highlightPresent) << "each paint starts without a highlight";
  IntArray* pixel = newIntArray(1);
  // (700, 400) lies inside the 800×480 fill, away from the actor at (100, 100).
  screen()->getRGB(pixel, 0, 1, 700, 400, 1, 1);
  // 0x70 of black over white, as near as the screen's colours come.
  const int32_t red = (pixel->get(0) >> 16) & 0xFF;
  EXPECT_GT(red, 0x78);
  EXPECT_LT(red, 0x98);
}

// --- the player's control and the partners

TEST_F(InGameTest, TakingControlAwayStopsThePlayerAndClosesTheRing) {
  cActorMC* player = makePartner(1, 0);
  cGame::setFocusActor(player);
  player->state = 3;
  cActor* carried = makeActor(ActorKind::BLOCKING_OBJECT, 0, 0);
  carried->setParams(newIntArray(14), 14);
  // Param 13 at 1 marks the object as carried and param 4 holds its state; the release is expected
  // to zero both.
  carried->setParam(4, 3);
  carried->setParam(13, 1);
  player->linkedActor = carried;
  player->damageTimeLeft = 300;
  player->damageElapsed = 20;
  player->damageInterval = 100;
  player->damageSource = 2;
  play().ringMode = 1;

  // Giving control first shows that the flag can be turned on with a focus set, before it is taken
  // away.
  cGame::setPlayerControl(true);
  EXPECT_TRUE(cGame::hasPlayerControl());
  cGame::setPlayerControl(false);
  EXPECT_FALSE(cGame::hasPlayerControl());
  EXPECT_EQ(player->state, 0);
  EXPECT_EQ(carried->param(13), 0) << "set down";
  EXPECT_EQ(carried->param(4), 0) << "resting, to be lifted again";
  EXPECT_EQ(player->linkedActor, nullptr);
  EXPECT_EQ(player->damageTimeLeft, 0);
  EXPECT_EQ(player->damageElapsed, 0);
  // The interval is set to the largest int32, not to 0, so it never fires; the other damage fields
  // return to 0.
  EXPECT_EQ(player->damageInterval, 0x7FFFFFFF);
  EXPECT_EQ(player->damageSource, 0);
  // A running ring (1) moves to its closing mode (2) when control is taken.
  EXPECT_EQ(play().ringMode, 2);

  // An object that is only linked, not carried, stays with the character.
  heard().clear();
  // With param 13 at 0 the object is only linked, and losing control leaves both the link and
  // param 4 unchanged.
  carried->setParam(13, 0);
  carried->setParam(4, 4);
  player->linkedActor = carried;
  cGame::setPlayerControl(false);
  EXPECT_EQ(player->linkedActor, carried);
  EXPECT_EQ(carried->param(4), 4) << "not set down";

  cGame::setPlayerControl(true);
  // With the focus removed, control reads false even though it was just given.
  play().focusActor = nullptr;
  EXPECT_FALSE(cGame::hasPlayerControl()) << "control needs someone to control";
}

// selectPlayer finds a character by id, makes it the focus, and re-orders the partner pair around
// it.
TEST_F(InGameTest, SelectingAPlayerMovesTheFocusAndRelinksThePartners) {
  cActorMC* first = makePartner(1, 0);
  cActorMC* second = makePartner(2, 1);
  // Positions are fixed point with 8 fraction bits; lastFocusX/Y hold pixels, so 64 << 8 is read
  // back as 64.
  first->setX(64 << 8);
  first->setY(96 << 8);
  second->attachCompanion(first, 1);
  // The outgoing focus's state 21 is reset to 0, and it keeps the new focus as its companion.
  second->state = 21;
  cGame::setFocusActor(second);

  cGame::selectPlayer(1);
  EXPECT_EQ(play().focusActor, first);
  EXPECT_EQ(play().lastFocusX, 64);
  EXPECT_EQ(play().lastFocusY, 96);
  EXPECT_EQ(second->state, 0);
  EXPECT_EQ(second->companion, first);
  EXPECT_EQ(play().firstPartner, first);
  EXPECT_EQ(play().secondPartner, second);
  EXPECT_EQ(worldStatics().cGameCamera.cameraTarget, first);

  // The companion named is gone: the link goes.
  first->attachCompanion(nullptr, 9);
  cGame::selectPlayer(2);
  EXPECT_EQ(first->companion, nullptr);
  EXPECT_EQ(first->param(6), -1);

  // An id that names no character leaves the focus where it is.
  cGame::selectPlayer(7);
  EXPECT_EQ(play().focusActor, second);
}

// linkPartners finds both characters by id. The first gets the second as companion, param(6) set
// to its id and bit 0 of param(2) set.
TEST_F(InGameTest, LinkingPartnersAttachesOrDetachesTheCompanion) {
  cActorMC* first = makePartner(1, 0);
  cActorMC* second = makePartner(2, 1);
  cGame::linkPartners(1, 2);
  EXPECT_EQ(first->companion, second);
  EXPECT_EQ(first->param(6), 2);
  EXPECT_EQ(first->param(2) & 1, 1);

  first->state = 21;
  // Id 5 names no character, so the first is detached: bit 0 cleared and state 21 reset to 0.
  cGame::linkPartners(1, 5);
  EXPECT_EQ(first->companion, nullptr);
  EXPECT_EQ(first->param(2) & 1, 0);
  EXPECT_EQ(first->state, 0);

  cGame::linkPartners(5, 1);  // no such character: nothing happens
  EXPECT_EQ(second->companion, nullptr);
}

TEST_F(InGameTest, PlacingAnActorMovesItAndTheFocusPosition) {
  cActorMC* player = makePartner(1, 0);
  cGame::setFocusActor(player);
  player->flags = 0;
  // (300 << 8) + 100 gives 300 px once the 8 fraction bits are shifted away; the extra 100/256 px
  // is dropped.
  cGame::placeActor(player, 200 << 8, (300 << 8) + 100);
  EXPECT_EQ(player->x, 200 << 8);
  EXPECT_TRUE(player->hasFlag(ActorFlags::MOVED));
  EXPECT_EQ(play().lastFocusX, 200);
  EXPECT_EQ(play().lastFocusY, 300);

  player->flags = 0;
  // Same spot again: the MOVED flag stays off, so the actor is not sorted again.
  cGame::placeActor(player, 200 << 8, (300 << 8) + 100);
  EXPECT_FALSE(player->hasFlag(ActorFlags::MOVED)) << "no move, no re-sort";

  cActor* other = makeActor(63, 0, 0);
  // Only the focus character moves lastFocusX; placing another actor leaves it at 200.
  cGame::placeActor(other, 10 << 8, 20 << 8);
  EXPECT_EQ(play().lastFocusX, 200);
}

// consumeHotspot walks chainNext from closeUpChain. It skips actors of another kind and those
// whose param(1) is already 1, then activates the first match by id and marks it.
TEST_F(InGameTest, AHotspotIsConsumedOnceAlongTheChain) {
  cActor* head = makeActor(ActorKind::COLLECTIBLE, 0, 0);
  cActor* shown = makeActor(ActorKind::COLLECTIBLE, 0, 0);
  cActor* hidden = makeActor(ActorKind::COLLECTIBLE, 0, 0);
  cActor* other = makeActor(63, 0, 0);
  for (cActor* actor : {head, shown, hidden, other}) actor->setParams(newIntArray(7), 7);
  head->id = 1;
  shown->id = 5;
  shown->setParam(1, 1);
  hidden->id = 5;
  other->id = 6;
  head->chainNext = shown;
  shown->chainNext = other;
  other->chainNext = hidden;
  // Chain: head(1) → shown(5, used) → other(6, not a collectible) → hidden(5).
  storyStatics().cGameInteraction.closeUpChain = head;

  EXPECT_EQ(cGame::consumeHotspot(5), hidden);
  EXPECT_TRUE(hidden->isActive());
  EXPECT_EQ(hidden->param(1), 1);
  // hidden now has param(1) = 1 as well, so no unused id 5 is left.
  EXPECT_EQ(cGame::consumeHotspot(5), nullptr) << "used up";
  EXPECT_EQ(cGame::consumeHotspot(6), nullptr) << "not a hotspot";

  // A chain the data closed into a loop ends.
  hidden->chainNext = head;
  // The chain now loops back to head. The search still returns null for an id it never finds
  // instead of walking forever.
  EXPECT_EQ(cGame::consumeHotspot(9), nullptr);
}

// --- the action marker

// The marker is shown afresh when its position is written again.
constexpr int32_t markerUnset = -12345;
void forgetMarkerPosition() { worldStatics().cGameEffects.markerX = markerUnset; }
// The icon is the marker player's animation; -1 if there is no player.
int32_t markerIcon() {
  const CVLibPlayer* player = worldStatics().cGameEffects.markerPlayer;
  return player != nullptr ? player->anim : -1;
}

TEST_F(InGameTest, TheMarkerGoesOverWhatThePlayerCanActOn) {
  cActorMC* player = makePartner(1, 0);
  cGame::setFocusActor(player);
  cActor* object = makeActor(63, 200, 300);
  object->setFlag(ActorFlags::ACTIVE, true);
  player->objectInReach = object;
  cGame::updateActionMarker();
  const cGameEffectsStatics& marker = worldStatics().cGameEffects;
  // The object is at (200, 300) and the marker lands at x 200, y 200.
  EXPECT_TRUE(marker.markerShown);
  EXPECT_EQ(marker.markerActor, object);
  EXPECT_EQ(marker.markerX, 200);
  EXPECT_EQ(marker.markerY, 200) << "100 px above what paints nothing to measure";

  // Already marked: placed again, so that it follows what it marks.
  object->setX(220 << 8);
  // Without a new placement markerX would stay at the sentinel; reading 220 shows that every
  // update re-places a marked actor.
  forgetMarkerPosition();
  cGame::updateActionMarker();
  EXPECT_EQ(marker.markerX, 220);

  // A block is marked while handled too: a touch lets go of it.
  player->objectInReach = nullptr;
  cActor* block = makeActor(15, 50, 50);
  player->pushable = block;
  // The block is pushable and the player is in state 10; the marker is forced onto it.
  player->state = 10;
  cGame::updateActionMarker();
  EXPECT_EQ(marker.markerActor, block);
  EXPECT_TRUE(marker.markerForced);

  // A person is marked when a touch would talk to them: switched off, by
  // their own line; switched on in talk mode 3, while a scene is left.
  player->pushable = nullptr;
  IntArray* position = newIntArray(3);
  cActorNPC* npc = cActorNPC::create(ActorKind::NPC, 0, position);
  npc->setParams(newIntArray(4), 4);
  // param(3) at -1 with the ACTIVE flag off gives no marker; setting it to 1 marks the NPC.
  npc->setParam(3, -1);
  npc->talkMode = 3;
  npc->talkEvent = 1;
  player->characterInReach = npc;
  cGame::updateActionMarker();
  EXPECT_FALSE(marker.markerShown) << "switched off without a line";
  npc->setParam(3, 1);
  cGame::updateActionMarker();
  EXPECT_EQ(marker.markerActor, npc);
  npc->setFlag(ActorFlags::ACTIVE, true);
  cGame::updateActionMarker();
  EXPECT_FALSE(marker.markerShown) << "no scene left";
  // Once the NPC is active, param(0) at 0 hides the marker and 1 brings it back.
  npc->setParam(0, 1);
  cGame::updateActionMarker();
  EXPECT_EQ(marker.markerActor, npc);

  // Without a focus character, all three marker fields are cleared.
  play().focusActor = nullptr;
  cGame::updateActionMarker();
  EXPECT_FALSE(marker.markerShown);
  EXPECT_EQ(marker.markerActor, nullptr);
  EXPECT_FALSE(marker.markerForced);
}

// The marker leaves with what is in reach: walked away from, or gone (a sunk
// block, a picked-up hotspot), nothing is marked over the empty ground.
TEST_F(InGameTest, TheMarkerLeavesWithWhatIsInReach) {
  cActorMC* player = makePartner(1, 0);
  cGame::setFocusActor(player);
  cActor* block = makeActor(15, 50, 50);
  player->pushable = block;
  cGame::updateActionMarker();
  const cGameEffectsStatics& marker = worldStatics().cGameEffects;
  ASSERT_EQ(marker.markerActor, block);

  // Nothing in reach on the next update clears both the shown flag and the marked actor.
  player->pushable = nullptr;
  cGame::updateActionMarker();
  EXPECT_FALSE(marker.markerShown) << "walked away";
  EXPECT_EQ(marker.markerActor, nullptr);

  cActor* hotspot = makeActor(16, 200, 300);
  player->hotspotInReach = hotspot;
  cGame::updateActionMarker();
  ASSERT_EQ(marker.markerActor, hotspot);
  // Taken in this frame: still the scan's, but gone.
  hotspot->setFlag(ActorFlags::KILLED, true);
  cGame::updateActionMarker();
  EXPECT_FALSE(marker.markerShown) << "picked up";
  EXPECT_EQ(cGame::okButtonLook(), 19);

  // The next thing in reach is marked as usual.
  cActor* object = makeActor(63, 200, 300);
  object->setFlag(ActorFlags::ACTIVE, true);
  // The marker is free again and takes the next object in reach at once.
  player->objectInReach = object;
  cGame::updateActionMarker();
  EXPECT_TRUE(marker.markerShown);
  EXPECT_EQ(marker.markerActor, object);
}

// In a side-view chapter the stances 115 and 116 point up (icon 6); every
// other reason takes the icon of what the player has in reach.
TEST_F(InGameTest, TheSideViewMarkerShowsThePlayersStance) {
  // Chapter 1 in side view. The player is both the stance source and the marked actor, since there
  // is no side-view target.
  shellStatics().cGameProgress.chapter = 1;
  shellStatics().cGameProgress.sideViewMode = true;
  cActorMC* player = makePartner(1, 0);
  cGame::setFocusActor(player);
  player->state = 115;
  player->behaviourMode = 2;
  // hitMarked overrides the raised stance: icon 0 instead of 6.
  player->hitMarked = true;
  cGame::updateActionMarker();
  EXPECT_EQ(worldStatics().cGameEffects.markerActor, player) << "the player itself without a side-view target";
  EXPECT_EQ(markerIcon(), 0) << "the machine's hit replaces the raised stance";

  // Already marked: the reasons are applied again as the stance changes.
  player->hitMarked = false;
  cGame::updateActionMarker();
  // With the hit gone the stance gives icon 6; state 114 is outside 115–116 and gives 0.
  EXPECT_EQ(markerIcon(), 6);
  player->state = 114;
  cGame::updateActionMarker();
  EXPECT_EQ(markerIcon(), 0);

  // Outside the side view the reason is the plain one: an object of mode 0
  // in reach shows the talk icon.
  shellStatics().cGameProgress.sideViewMode = false;
  cActor* object = makeActor(63, 10, 10);
  object->setFlag(ActorFlags::ACTIVE, true);
  player->objectInReach = object;
  cGame::updateActionMarker();
  EXPECT_EQ(worldStatics().cGameEffects.markerActor, object);
  EXPECT_EQ(markerIcon(), 1);
}

// --- the partners' carried items

class PartnerItemsTest : public InGameTest {
 protected:
  void SetUp() override {
    InGameTest::SetUp();
    cGame::createItemTable();
    IntArray* record = newIntArray(7);
    // Only field 5 is set, to mark the item as counted; the same record is stored for all three
    // items.
    record->set(5, 1);  // counted
    for (int32_t item = 1; item <= 3; ++item) cGame::setItemRecord(record, item);
    m_first = makePartner(1, 0);
    m_second = makePartner(2, 1);
    for (cActorMC* partner : {m_first, m_second}) partner->items = newObjectArray(15);
  }
  // Six counts, three per partner: index = partnerIndex·3 + (item − 1).
  static IntArray* counts() { return shellStatics().cGameSave.partnerItemCounts; }
  static int32_t carried(cActorMC* partner, int32_t item) {
    const int32_t slot = partner->findInventorySlot(item);
    // Field 1 of the slot's record is the count carried; -1 means the item is not in the
    // inventory.
    return slot < 0 ? -1 : static_cast<IntArray*>(partner->items->get(slot))->get(1);
  }

  cActorMC* m_first = nullptr;
  cActorMC* m_second = nullptr;
};

TEST_F(PartnerItemsTest, CountsGoToEachPartnersHalfAndComeBack) {
  m_first->addItem(1, 4, false);
  m_first->addItem(3, 2, false);
  m_second->addItem(2, 7, false);
  // Prefilled with 100–105 so that unchanged entries can be told apart from written ones.
  for (int32_t i = 0; i < 6; ++i) counts()->set(i, 100 + i);
  // The first partner writes 4 to index 0 and 2 to index 2, the second writes 7 to index 4, and 1,
  // 3 and 5 keep 101, 103 and 105.
  cGame::storeAllPartnerItemCounts();
  // An item a partner does not carry keeps its count.
  EXPECT_EQ((std::vector<int32_t>{counts()->get(0), counts()->get(1), counts()->get(2), counts()->get(3),
                                  counts()->get(4), counts()->get(5)}),
            (std::vector<int32_t>{4, 101, 2, 103, 7, 105}));

  // A new room's partners get them back.
  for (cActorMC* partner : {m_first, m_second}) partner->items = newObjectArray(15);
  // i % 3 == 1 gives 0 for item 2 of each partner, so the table reads [1, 0, 3, 4, 0, 6].
  for (int32_t i = 0; i < 6; ++i) counts()->set(i, i % 3 == 1 ? 0 : i + 1);
  // The first partner gets items 1 and 3 back with counts 1 and 3, the second gets counts 4 and 6,
  // and the zeros add nothing.
  cGame::restorePartners();
  EXPECT_EQ(carried(m_first, 1), 1);
  EXPECT_EQ(carried(m_first, 2), -1) << "a count of 0 gives nothing";
  EXPECT_EQ(carried(m_first, 3), 3);
  EXPECT_EQ(carried(m_second, 1), 4);
  EXPECT_EQ(carried(m_second, 2), -1);
  EXPECT_EQ(carried(m_second, 3), 6);

  // Called with null partners; this test needs only that they return.
  cGame::storePartnerItemCounts(nullptr);
  cGame::restorePartnerItemCounts(nullptr);
}

TEST_F(PartnerItemsTest, OnlyASixEntryTableReplacesTheCounts) {
  IntArray* before = counts();
  // A null table and a three-entry table both leave the counts array in place.
  cGame::setCounterTable(nullptr);
  cGame::setCounterTable(newIntArray(3));
  EXPECT_EQ(counts(), before);
  IntArray* table = newIntArray(6);
  cGame::setCounterTable(table);
  // A six-entry table is adopted as the very same array, not copied.
  EXPECT_EQ(counts(), table);
}

}  // namespace
