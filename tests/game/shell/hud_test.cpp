// The in-game HUD: where the pad's areas lie and which keys a touch on them
// gives, when the pad shows, the OK button's looks, the action and
// inventory buttons, the timer ring, the gauge and the status panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/SensibleRectangle.h"
#include "game/world/cActorMC.h"
#include "game/world/cActorNPC.h"
#include "platform/java_util/java_util_Vector.h"
#include "game/ContentRequirements.h"
#include "runtime/lang/ObjectArray.h"
#include "tests/game/shell/text_kit.h"
#include "tests/game/story/conversation_kit.h"
#include "tests/game/world/world_fixture.h"

namespace {

// Key-to-number table shared by the fixture and the pad-visibility cases; SetUp clears it, so
// nothing one test leaves in it reaches the next. The pad-visibility cases replace it whole, then
// erase each key as they turn it into game state.
std::map<std::string, int32_t>& answers() {
  static std::map<std::string, int32_t> table;
  return table;
}

// Plain copy of a SensibleRectangle's box and id. The defaulted equality lets whole lists of areas
// be compared in one EXPECT_EQ.
struct Area {
  int32_t x, y, w, h, id;
  bool operator==(const Area&) const = default;
};

// Keeps the list's order, so tests can pick areas by position. A null list gives an empty vector,
// because the loop condition checks the list before each read.
std::vector<Area> areasOf(java_util_Vector* list) {
  std::vector<Area> areas;
  for (int32_t i = 0; list != nullptr && i < list->size(); ++i) {
    auto* r = static_cast<SensibleRectangle*>(list->elementAt(i));
    areas.push_back({r->x, r->y, r->width, r->height, r->id});
  }
  return areas;
}

// The HUD sprite's frames as the art draws them: the arrows 70 px out from
// the pad's anchor, the OK button 110 round, the action button 90, the
// square faces 72.
worldkit::TestFrameBox hudFrame(int frame) {
  // Boxes are offsets from the anchor plus a size. For example, left arrow frame 2 spans
  // -102..-38, so its centre lies 70 px left; the right arrow's 38+32 also gives 70. Plain and
  // pressed frames (2/11, 19/20 and so on) share a box. Any other frame gets a 20 px square round
  // the anchor.
  switch (frame) {
    case 2: case 11: return {-102, -32, 64, 64};
    case 3: case 12: return {38, -32, 64, 64};
    case 4: case 13: return {-32, -102, 64, 64};
    case 5: case 14: return {-32, 38, 64, 64};
    // Frames 19 to 24 are the OK button's three looks, each followed by its pressed frame. That
    // pairing is why the OK test paints look + 1 when the button is held.
    case 19: case 20: case 21: case 22: case 23: case 24: return {-55, -55, 110, 110};
    case 25: case 26: return {-45, -45, 90, 90};
    case 66: case 67: return {-36, -36, 72, 72};
    default: return {-10, -10, 20, 20};
  }
}

class HudTest : public WorldFixture {
 protected:
  // The HUD sprite goes into slot 51 with every step offset at zero, so frames paint exactly at
  // their anchors. A partner-0 player is made the focus actor and first partner and is given
  // control, so the pad paints as in plain play.
  void SetUp() override {
    WorldFixture::SetUp();
    answers().clear();
    worldkit::TestSpriteDescription hud;
    hud.animations = 1;
    hud.steps = 70;
    hud.palettes = 1;
    hud.frameBox = hudFrame;
    hud.stepOffset = [](int, int) { return worldkit::TestStepOffset{0, 0}; };
    installSprite(51, hud);
    shell::machine().currentState = GameState::inGame;
    m_player = makePartner(0);
    cGame::setFocusActor(m_player);
    play().firstPartner = m_player;
    play().playerControl = true;
  }
  void TearDown() override { WorldFixture::TearDown(); }

  // Each partner gets eight params because the tests set params 3 to 7. The health value of 100
  // keeps the action button from counting as down.
  static cActorMC* makePartner(int32_t partnerIndex) {
    cActorMC* partner = cActorMC::create(ActorKind::PLAYER, 0, newIntArray(3));
    partner->partnerIndex = partnerIndex;
    partner->hp = 100;
    partner->setParams(newIntArray(8), 8);
    return partner;
  }

  // A fresh screen: both lists empty, then one paint of the pad.
  static void paintPad() {
    // Clearing input and touch state empties both area lists before the paint. Without this, areas
    // from an earlier paint would shift the positions the tests index into.
    cGame::clearInput();
    cGame::clearTouchState();
    cGame::paintHudButtons();
  }
  static std::vector<Area> areas() { return areasOf(shell::touch().touchAreas); }
  static std::vector<Area> overlayAreas() { return areasOf(shell::touch().overlayTouchAreas); }
  static bool hasArea(int32_t id) {
    const std::vector<Area> all = areas();
    return std::any_of(all.begin(), all.end(), [id](const Area& a) { return a.id == id; });
  }
  // The digit key the pad holds down after a press at (x, y), 0 for none.
  static int32_t keyPressedAt(int32_t x, int32_t y) {
    // hudKeyCode is read between press and release, because the release sets it back to -1, as the
    // drag test checks. A -1 is returned as 0, so the cases can write 0 for "no key".
    cGame::applyPointerPressed(x, y);
    const int32_t code = shell::touch().hudKeyCode;
    cGame::applyPointerReleased(x, y);
    return code == -1 ? 0 : code;
  }

  cActorMC* m_player = nullptr;
};

TEST_F(HudTest, ThePadsAreasLieAroundItsArrowsAndGiveTheirDigitKeys) {
  paintPad();
  EXPECT_TRUE(shell::touch().hudActive);
  const std::vector<Area> all = areas();
  // Pad areas come first, in the order up, down, left, right, then the four corners (ids
  // 210..217). Example: up is {100,255,60,80}, covering x 100..159 and y 255..334, so a press at
  // 130,295 gives '2'.
  const std::vector<Area> pad(all.begin(), all.begin() + 8);
  EXPECT_EQ(pad, (std::vector<Area>{{100, 255, 60, 80, 210},
                                    {100, 395, 60, 80, 211},
                                    {20, 335, 80, 60, 212},
                                    {160, 335, 80, 60, 213},
                                    {20, 255, 80, 80, 215},
                                    {160, 255, 80, 80, 214},
                                    {160, 395, 80, 80, 216},
                                    {20, 395, 80, 80, 217}}));
  // OK area: 110 + 30 = 140, centred on 620,390, which gives 620 - 70 = 550 and 390 - 70 = 320.
  EXPECT_EQ(all[8], (Area{550, 320, 140, 140, 218})) << "frame 19 and 30 px more, centred on the OK button";
  EXPECT_TRUE(shell::touch().touchAreasComplete);

  struct Case {
    int32_t x, y, key;
  };
  // 130,365 is the pad's centre. It lies in the 60 by 60 gap none of the eight areas cover, so it
  // gives no key. 400,240 is outside the pad altogether.
  for (const Case& c : {Case{130, 295, '2'}, Case{130, 435, '8'}, Case{60, 365, '4'}, Case{200, 365, '6'},
                        Case{60, 295, '1'}, Case{200, 295, '3'}, Case{200, 435, '9'}, Case{60, 435, '7'},
                        Case{620, 390, '5'}, Case{130, 365, 0}, Case{400, 240, 0}}) {
    EXPECT_EQ(keyPressedAt(c.x, c.y), c.key) << c.x << "," << c.y;
  }
}

TEST_F(HudTest, InTheSideViewChaptersTheStraightArrowsAreWideAndTheDiagonalsDoNothing) {
  // In chapters 1 and 6 the up and down areas widen to x 60..199, and left and right grow to 120
  // px tall. No corner areas are registered, which is why index 4 is already the OK area.
  for (int32_t chapter : {1, 6}) {
    SCOPED_TRACE(chapter);
    shellStatics().cGameProgress.chapter = chapter;
    paintPad();
    const std::vector<Area> all = areas();
    EXPECT_EQ(std::vector<Area>(all.begin(), all.begin() + 4),
              (std::vector<Area>{{60, 255, 140, 80, 210},
                                 {60, 395, 140, 80, 211},
                                 {20, 305, 80, 120, 212},
                                 {160, 305, 80, 120, 213}}));
    EXPECT_EQ(all[4].id, 218) << "no diagonal areas";
    // The corners a diagonal has elsewhere.
    EXPECT_EQ(keyPressedAt(40, 275), 0);
    EXPECT_EQ(keyPressedAt(220, 455), 0);
    EXPECT_EQ(keyPressedAt(190, 295), '2');
    EXPECT_EQ(keyPressedAt(70, 440), '8');
  }
  // Back in chapter 0 the corner area {20,255,80,80} returns, so 40,275 gives '1' again. 190,295
  // now falls in the upper-right corner and gives '3'.
  shellStatics().cGameProgress.chapter = 0;
  paintPad();
  EXPECT_EQ(keyPressedAt(40, 275), '1');
  EXPECT_EQ(keyPressedAt(190, 295), '3');
}

TEST_F(HudTest, PressingAndDraggingOverThePadHoldsOneKeyAtATime) {
  // The digits as the canvas maps them.
  cGame::initKeyMap();
  // Digits '1'..'9' are mapped to game keys 7..15. So '4' maps to 4 - 1 + 7 = 10, and '2' maps to
  // 8.
  for (int32_t code = '1'; code <= '9'; ++code) cGame::setKeyMapping(0, code, code - '1' + 7);
  paintPad();
  cGame::applyPointerPressed(130, 295);
  EXPECT_EQ(shell::touch().hudKeyCode, '2');
  // Dragging onto the left arrow replaces the held key instead of adding one. After latchInput,
  // only key 10 counts as held, and 8 is dropped.
  cGame::applyPointerDragged(60, 365);
  EXPECT_EQ(shell::touch().hudKeyCode, '4');
  cGame::latchInput();
  EXPECT_TRUE(cGame::isKeyHeld(10)) << "key 4 held: the player walks left";
  EXPECT_FALSE(cGame::isKeyHeld(8));
  cGame::applyPointerReleased(60, 365);
  EXPECT_EQ(shell::touch().hudKeyCode, -1);
}

TEST_F(HudTest, TheActionHighlightPressesTheArrowsAndKeepsOnlyTheSideAreasForOnePaint) {
  cGame::clearInput();
  cGame::clearTouchState();
  // With the highlight set, the paint registers only left (212), right (213), OK (218) and the
  // inventory button (1003). The paint also clears the flag, so the next paint is a full pad
  // again.
  play().hudActionHighlight = true;
  cGame::paintHudButtons();
  std::vector<int32_t> ids;
  for (const Area& a : areas()) ids.push_back(a.id);
  EXPECT_EQ(ids, (std::vector<int32_t>{212, 213, 218, 1003}));
  EXPECT_FALSE(play().hudActionHighlight);
}

TEST_F(HudTest, ThePadStaysAwayWhileAnotherPartOwnsThePlayer) {
  struct Case {
    const char* why;
    std::map<std::string, int32_t> answers;
    int32_t cutscene;  // the story's running cutscene, -1 none
    int32_t chapter;
    bool control, suspended, shown;
  };
  const Case cases[] = {
      {"plain play", {}, -1, 0, true, false, true},
      {"cinematic phase 0", {{"cinematicPhase", 0}}, -1, 0, true, false, false},
      {"cinematic phase 1", {{"cinematicPhase", 1}}, -1, 0, true, false, true},
      {"cinematic phase 5", {{"cinematicPhase", 5}}, -1, 0, true, false, false},
      {"no control", {}, -1, 0, false, false, false},
      {"conversation", {{"conversation", 1}}, -1, 0, true, false, false},
      {"cutscene", {}, 5, 0, true, false, false},
      {"cutscene 3", {}, 3, 0, true, false, true},
      {"cutscene 3 in chapter 3", {}, 3, 3, true, false, false},
      {"cutscene 2 in chapter 3", {}, 2, 3, true, false, true},
      {"cutscene 10 in chapter 5", {}, 10, 5, true, false, true},
      {"menu", {}, -1, 0, true, true, false},
      {"choice", {{"choice", 1}}, -1, 0, true, false, false},
      {"interaction", {{"interaction", 1}}, -1, 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case swaps in its own answers, then turns them into state. A conversation line is
    // shown, the cinematic phase is set (or -1 without one), a choice is opened, or interaction
    // mode is set. Erasing each key marks it as used.
    answers() = c.answers;
    storyStatics().cGameCutscene.currentCutscene = c.cutscene;
    cGame::initConversationQueue();
    if (answers().erase("conversation") != 0) conversationkit::showLine();
    const auto phase = answers().find("cinematicPhase");
    storyStatics().cGameCinematic.cinematicPhase = phase != answers().end() ? phase->second : -1;
    if (answers().erase("choice") != 0) cGame::openChoice(nullptr, 2, nullptr, 0);
    storyStatics().cGameInteraction.interactionMode = answers().erase("interaction") != 0 ? 1 : 0;
    shellStatics().cGameProgress.chapter = c.chapter;
    play().playerControl = c.control;
    shellStatics().cGameStates.menuSuspended = c.suspended;
    paintPad();
    // Both the active flag and the OK area (218) must agree with the case. clearChoice closes any
    // choice this case opened, so the next case does not start with one open.
    EXPECT_EQ(shell::touch().hudActive, c.shown);
    EXPECT_EQ(hasArea(218), c.shown);
    cGame::clearChoice();
  }
}

TEST_F(HudTest, TheOkButtonLooksByWhatIsInReach) {
  // Both switched on; the person with a scene left to play.
  cActorNPC* talker = cActorNPC::create(ActorKind::NPC, 0, newIntArray(3));
  talker->setParams(newIntArray(4), 4);
  talker->setParam(0, 1);
  talker->setFlag(ActorFlags::ACTIVE, true);
  talker->talkEvent = 1;
  cActor* object = makeActor(63, 0, 0);
  object->setParams(newIntArray(4), 4);
  object->setFlag(ActorFlags::ACTIVE, true);
  cActor* block = makeActor(15, 0, 0);
  struct Case {
    const char* what;
    bool block, npc, object, marker, creature;
    int32_t talkMode, standAnim, objectKind, chapter, look;
  };
  const Case cases[] = {
      {"nothing", false, false, false, true, false, 0, 0, 0, 0, 19},
      {"a block, marked", true, false, false, true, false, 0, 0, 0, 0, 21},
      // The look is what a touch does: it does not wait for the marker, and
      // a creature near does not keep the touch from what is in reach.
      {"a block, no marker yet", true, false, false, false, false, 0, 0, 0, 0, 21},
      {"a block, creature near", true, false, false, true, true, 0, 0, 0, 0, 21},
      {"a creature near and nothing in reach", false, false, false, true, true, 0, 0, 0, 0, 19},
      {"an object to use", false, false, true, true, false, 0, 0, 2, 0, 21},
      {"an object to look at", false, false, true, true, false, 0, 0, 0, 0, 23},
      {"an object to look at, creature near", false, false, true, true, true, 0, 0, 0, 0, 23},
      {"someone to talk to", false, true, false, true, false, 0, 0, 0, 0, 23},
      {"someone busy", false, true, false, true, false, 3, 5, 0, 0, 21},
      {"someone busy in chapter 4, anim 0", false, true, false, true, false, 3, 0, 0, 4, 23},
      {"someone busy in chapter 5, anim 2", false, true, false, true, false, 3, 2, 0, 5, 23},
      {"someone idle in chapter 5", false, true, false, true, false, 3, -1, 0, 5, 23},
      {"someone idle elsewhere", false, true, false, true, false, 3, -1, 0, 0, 23},
      {"someone standing at 13", false, true, false, true, false, 3, 13, 0, 0, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case sets all three reach fields and the creature flag, so no actor from an earlier
    // case stays in reach. okButtonLook is then read directly, with no paint.
    m_player->pushable = c.block ? block : nullptr;
    m_player->characterInReach = c.npc ? talker : nullptr;
    m_player->objectInReach = c.object ? object : nullptr;
    m_player->enemyNear = c.creature;
    worldStatics().cGameEffects.markerShown = c.marker;
    talker->talkMode = c.talkMode;
    talker->standAnim = c.standAnim;
    object->setParam(1, c.objectKind);
    shellStatics().cGameProgress.chapter = c.chapter;
    EXPECT_EQ(cGame::okButtonLook(), c.look);
  }
}

TEST_F(HudTest, TheActionAreaIsRegisteredOnEveryPadPaintWithTheSizeLastMeasured) {
  // With no action button, the overlay area 1002 takes the OK button's 140 px size.
  paintPad();
  EXPECT_EQ(overlayAreas(), (std::vector<Area>{{680, 210, 140, 140, 1002}})) << "the OK button's size";

  // Enabling the action button and setting the player's param 5 to 3 shrinks the area to 120. Its
  // top-left stays at 680,210, so its centre moves from 750,280 to 740,270.
  play().actionButtonEnabled = true;
  m_player->setParam(5, 3);
  paintPad();
  EXPECT_EQ(overlayAreas(), (std::vector<Area>{{680, 210, 120, 120, 1002}})) << "the action button's size";

  // The second partner gets no action button, but the area stays.
  cActorMC* second = makePartner(1);
  play().secondPartner = second;
  cGame::setFocusActor(second);
  paintPad();
  EXPECT_EQ(overlayAreas(), (std::vector<Area>{{680, 210, 140, 140, 1002}}));
}

// The action button shows frame 25, 26 while its area is touched, and
// nothing where the story holds it back or the character is down; the OK
// button shows its look, the next frame while it is held.
TEST_F(HudTest, TheButtonsShowTheirPressedFramesAndTheActionButtonHidesWhenItMustNot) {
  // The pressed frames a little shorter than the plain ones, so that what
  // is painted tells them apart.
  worldkit::TestSpriteDescription hud;
  hud.animations = 1;
  hud.steps = 70;
  hud.palettes = 1;
  // Pressed frames 20, 22, 24 and 26 lose 2 px of height. This makes their recorded paint differ
  // from the plain frames, and the two ASSERTs below check that before any case relies on it.
  hud.frameBox = [](int frame) {
    worldkit::TestFrameBox box = hudFrame(frame);
    if (frame == 20 || frame == 22 || frame == 24 || frame == 26) box.height -= 2;
    return box;
  };
  hud.stepOffset = [](int, int) { return worldkit::TestStepOffset{0, 0}; };
  installSprite(51, hud);
  // What one frame of the HUD sprite paints at a point.
  const auto framePaint = [this](int32_t frame, int32_t x, int32_t y) {
    worldkit::PaintRecorder paints(screenGraphics());
    shell::spriteAt(51)->paintFrame(shell::loop().graphics, frame, x, y, 0, 0, 0);
    return paints.lines();
  };
  const auto padPaint = [this] {
    worldkit::PaintRecorder paints(screenGraphics());
    cGame::paintHudButtons();
    return paints.lines();
  };
  const auto contains = [](const std::vector<std::string>& all, const std::vector<std::string>& part) {
    // A match needs the frame's calls as one unbroken run. An empty pattern counts as absent, so a
    // frame that paints nothing cannot pass as found.
    return !part.empty() && std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
  };
  ASSERT_NE(framePaint(25, 740, 270), framePaint(26, 740, 270)) << "the frames must tell apart";
  ASSERT_NE(framePaint(19, 620, 390), framePaint(20, 620, 390));
  // One rectangle is reused as the touched area and re-set in each case before it is handed to the
  // touch state.
  SensibleRectangle* area = newObject<SensibleRectangle>();
  struct Case {
    const char* what;
    int32_t chapter, hp;
    bool touched;
    int32_t frame;  // -1: no action button
  };
  // Chapter index 3 is the fourth chapter, where the button is held back. Health 0 counts as down.
  // 740,270 is the centre of the 120 px action area.
  for (const Case& c : {Case{"offered", 0, 100, false, 25}, Case{"touched", 0, 100, true, 26},
                        Case{"held back in chapter 4", 3, 100, false, -1},
                        Case{"the character is down", 0, 0, false, -1}}) {
    SCOPED_TRACE(c.what);
    play().actionButtonEnabled = true;
    m_player->setParam(5, 3);
    m_player->hp = c.hp;
    shellStatics().cGameProgress.chapter = c.chapter;
    cGame::clearInput();
    cGame::clearTouchState();
    area->set(680, 210, 120, 120, 1002);
    shell::touch().touchedOverlayArea = c.touched ? area : nullptr;
    const std::vector<std::string> painted = padPaint();
    EXPECT_EQ(contains(painted, framePaint(25, 740, 270)), c.frame == 25);
    EXPECT_EQ(contains(painted, framePaint(26, 740, 270)), c.frame == 26);
  }
  // Chapter, health and overlay touch are reset so the OK part runs in the plain case.
  shellStatics().cGameProgress.chapter = 0;
  m_player->hp = 100;
  shell::touch().touchedOverlayArea = nullptr;
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "OK held" : "OK free");
    // The screen's areas are in place from its first paint; the press lands
    // on the OK button's.
    paintPad();
    // The OK button counts as held only with both the touched area and pointerIsDown set.
    // 565,335,110,110 is frame 19's box round 620,390.
    area->set(565, 335, 110, 110, 218);
    shell::touch().touchedArea = held ? area : nullptr;
    shell::touch().pointerIsDown = held;
    // The look is taken before the paint, so look + 1 is the pressed frame that should replace it.
    const int32_t look = cGame::okButtonLook();
    const std::vector<std::string> painted = padPaint();
    EXPECT_EQ(contains(painted, framePaint(look + 1, 620, 390)), held);
    EXPECT_EQ(contains(painted, framePaint(look, 620, 390)), !held);
  }
  shell::touch().touchedArea = nullptr;
  shell::touch().pointerIsDown = false;
}

TEST_F(HudTest, TheInventoryButtonLeadsToTheInGameMenuAndOnToTheInventory) {
  paintPad();
  const std::vector<Area> all = areas();
  // The inventory button is the last area registered: frame 66's 72 px square, centred on 662,46.
  ASSERT_EQ(all.back(), (Area{626, 10, 72, 72, 1003}));
  cGame::applyPointerPressed(662, 46);
  EXPECT_NE(shellStatics().cGameStates.nextState, GameState::inGameMenu) << "a press alone does nothing";
  cGame::applyPointerReleased(662, 46);
  // Only the release moves to the in-game menu. It also suspends play and marks the menu button as
  // used. Entering that state then routes the load that follows to the inventory.
  EXPECT_EQ(shellStatics().cGameStates.nextState, GameState::inGameMenu);
  EXPECT_TRUE(shellStatics().cGameStates.menuSuspended);
  EXPECT_TRUE(shell::touch().menuButtonUsed);
  cGame::stateInGameMenu(StateMessage::enter);
  EXPECT_EQ(shellStatics().cGameLoad.stateAfterLoading, GameState::inventory);
}

TEST_F(HudTest, TheItemShortcutIsOfferedForTheFirstCarriedItemWithAnIcon) {
  // Sprite slot 34 is filled before the item table is built. With no items, no shortcut area
  // (1004) is offered and the shown flag stays false.
  installSprite(34, {.animations = 3, .steps = 1});
  cGame::createItemTable();
  paintPad();
  EXPECT_FALSE(hasArea(1004));
  EXPECT_FALSE(shellStatics().cGameHud.itemShortcutShown);

  // One slot set at index 0 is enough for the shortcut to appear. Side-view mode takes the
  // shortcut away again even with the item still carried.
  m_player->items = newObjectArray(15);
  IntArray* slot = newIntArray(2);
  slot->set(0, 2);
  slot->set(1, 1);
  m_player->items->set(0, slot);
  paintPad();
  EXPECT_TRUE(hasArea(1004));
  EXPECT_TRUE(shellStatics().cGameHud.itemShortcutShown);

  shellStatics().cGameProgress.sideViewMode = true;
  paintPad();
  EXPECT_FALSE(hasArea(1004)) << "not in the side view";
}

TEST_F(HudTest, TheSkipStripBlinksOverAnOfferedCutsceneUntilItCloses) {
  cGameCutsceneStatics& cutscene = storyStatics().cGameCutscene;
  cutscene.currentCutscene = 4;
  cutscene.cutsceneSkipOffered = false;
  cGame::clearTouchState();
  // paintHudBackButton registers nothing while the cutscene's skip is not offered.
  cGame::paintHudBackButton();
  EXPECT_TRUE(overlayAreas().empty()) << "not before the skip is offered";

  cutscene.cutsceneSkipOffered = true;
  cGame::clearTouchState();
  cGame::paintHudBackButton();
  // Once offered, the skip strip is one overlay area (id 200) across the top: 796 by 75, starting
  // at x 2.
  EXPECT_EQ(overlayAreas(), (std::vector<Area>{{2, 0, 796, 75, 200}}));
  EXPECT_TRUE(shell::touch().overlayAreasComplete);

  // Transition 2 is the cutscene's closing pause, and in it the strip is gone even though the skip
  // stays offered.
  cutscene.cutsceneTransition = 2;
  cGame::clearTouchState();
  cGame::paintHudBackButton();
  EXPECT_TRUE(overlayAreas().empty()) << "not in the closing pause";

  cutscene.currentCutscene = -1;
  cutscene.cutsceneTransition = -1;
  cutscene.cutsceneSkipOffered = false;
  // An open close-up.
  storyStatics().cGameInteraction.interactionMode = 1;
  storyStatics().cGameInteraction.interactionKind = 0;
  installSprite(50, {.animations = 15, .steps = 2});
  cGame::clearTouchState();
  cGame::paintHudBackButton();
  ASSERT_EQ(overlayAreas().size(), 1u);
  EXPECT_EQ(overlayAreas()[0].id, 1002) << "the close-up's back button";
}

// --- the timer ring

class RingTest : public HudTest {
 protected:
  // The width and height the ring's lines span.
  std::pair<int32_t, int32_t> ringExtent() {
    // Takes the bounding box of both end points of every drawLine in one ring paint. Every line
    // must be yellow. With no lines at all, the result is 0 by 0.
    worldkit::PaintRecorder paints(screenGraphics());
    cGame::paintTimerRing();
    int32_t left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (const worldkit::PaintRecord& r : paints.records()) {
      if (!r.is(GraphicsCallKind::drawLine)) continue;
      EXPECT_EQ(r.colour & 0xFFFFFF, 0xFFFF00);
      for (int i = 0; i < 4; i += 2) {
        left = std::min(left, r.values[i]);
        right = std::max(right, r.values[i]);
        top = std::min(top, r.values[i + 1]);
        bottom = std::max(bottom, r.values[i + 1]);
      }
    }
    if (left == INT_MAX) return {0, 0};
    return {right - left, bottom - top};
  }
};

TEST_F(RingTest, TheRingGrowsAsItOpensAndShrinksAsItCloses) {
  struct Case {
    int32_t mode, elapsed, diameter;
  };
  // Opening, mode 0 grows from 20 px at 0 elapsed to 644 at 800. Closing, mode 2 starts at 800 and
  // shrinks to 410 by 500.
  for (const Case& c : {Case{0, 0, 20}, Case{0, 800, 644}, Case{2, 0, 800}, Case{2, 500, 410}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.elapsed);
    play().ringMode = c.mode;
    play().ringElapsed = c.elapsed;
    play().ringX = 400;
    play().ringY = 240;
    const auto [w, h] = ringExtent();
    // Single-precision points are truncated: a pixel either way.
    EXPECT_NEAR(w, c.diameter, 1);
    EXPECT_NEAR(h, c.diameter, 1);
  }
  // Mode 1 draws no ring lines at all.
  play().ringMode = 1;
  EXPECT_EQ(ringExtent().first, 0) << "a running ring darkens the scene instead";
}

TEST_F(RingTest, StartingTheRingAnchorsItOverTheFocusActor) {
  // A zero duration starts nothing, and the mode stays -1.
  cGame::startTimerRing(0);
  EXPECT_EQ(play().ringMode, -1);
  m_player->screenX = 300;
  m_player->screenY = 200;
  // A real duration starts the opening mode with the focus actor as anchor. The centre is the
  // actor's screen point raised 45 px: 200 - 45 = 155.
  cGame::startTimerRing(1500);
  EXPECT_EQ(play().ringMode, 0);
  EXPECT_EQ(play().ringDuration, 1500);
  EXPECT_EQ(play().ringAnchor, m_player);
  EXPECT_EQ(play().ringX, 300);
  EXPECT_EQ(play().ringY, 155);
  // Without a focus actor the ring centres on 400,240.
  cGame::setFocusActor(nullptr);
  cGame::startTimerRing(10);
  EXPECT_EQ(play().ringX, 400);
  EXPECT_EQ(play().ringY, 240);
}

TEST_F(RingTest, AnArcPastOneTurnIsDrawnAsOneTurn) {
  worldkit::PaintRecorder paints(screenGraphics());
  screenGraphics()->setColor(0xFFFFFF);
  // A sweep of INT_MAX is capped at one turn, drawn as 180 lines, so each line covers 2 degrees. A
  // -90 sweep gives 45 lines, the same 2 degrees per line over a quarter turn.
  cGame::drawArcLines(100, 100, 50, 50, 0, INT_MAX);
  EXPECT_EQ(paints.count([](const worldkit::PaintRecord& r) { return r.is(GraphicsCallKind::drawLine); }), 180);
  paints.clear();
  cGame::drawArcLines(100, 100, 50, 50, 90, -90);
  EXPECT_EQ(paints.count([](const worldkit::PaintRecord& r) { return r.is(GraphicsCallKind::drawLine); }), 45);
  // ellipsePoint returns nothing; its result is left in cGameHud's ellipseX and ellipseY.
  cGame::ellipsePoint(100, 100, 50, 50, 90);
  EXPECT_EQ(shellStatics().cGameHud.ellipseX, 125);
  EXPECT_EQ(shellStatics().cGameHud.ellipseY, 100) << "90 degrees is straight up on the screen";
}

// --- the gauge and the status panel

worldkit::TestFrameBox panelFrame(int frame) {
  // Frame 16 covers only rows 5..9 of its box. So the warning fill lights y 454 but leaves y 448
  // dark, and that difference is how the gauge test tells the two fills apart.
  switch (frame) {
    case 0: case 2: return {0, 0, 200, 20};
    case 3: case 6: return {0, 0, 100, 10};
    case 14: return {0, 0, 100, 10};
    case 16: return {0, 5, 100, 5};  // only the lower half
    default: return {0, 0, 4, 4};
  }
}

class PanelTest : public HudTest {
 protected:
  // The panel sprite goes into slot 11 and the screen is cleared to black, so any lit pixel the
  // tests find was painted by the call under test.
  void SetUp() override {
    HudTest::SetUp();
    worldkit::TestSpriteDescription panel;
    panel.animations = 1;
    panel.steps = 20;
    panel.palettes = 1;
    panel.frameBox = panelFrame;
    panel.stepOffset = [](int, int) { return worldkit::TestStepOffset{0, 0}; };
    installSprite(11, panel);
    fillScreen(0);
  }
};

TEST_F(PanelTest, TheGaugeFillsItsShareAndShowsTheWarningFrameBelowHalf) {
  // At exactly half (50 of 100) the normal fill is used. It runs to x 376 and stops before 380.
  cGame::paintGauge(50, 100, 1);
  EXPECT_NE(pixelAt(340, 448), 0) << "exactly half: the normal fill";
  EXPECT_NE(pixelAt(376, 448), 0);
  EXPECT_EQ(pixelAt(380, 448), 0) << "half of frame 14's width";

  fillScreen(0);
  // At 49 of 100 the warning frame is used, lit only in its lower rows.
  cGame::paintGauge(49, 100, 1);
  EXPECT_EQ(pixelAt(340, 448), 0) << "just below half: the warning frame";
  EXPECT_NE(pixelAt(340, 454), 0);

  fillScreen(0);
  // A maximum of 0 paints no bar, and the call must still return.
  cGame::paintGauge(5, 0, 1);
  EXPECT_EQ(pixelAt(340, 448), 0) << "no maximum: an empty bar, and no exception";
  EXPECT_EQ(pixelAt(340, 454), 0);
}

TEST_F(PanelTest, TheGaugeWaitsForAForegroundCutscene) {
  cGameCutsceneStatics& cutscene = storyStatics().cGameCutscene;
  cutscene.currentCutscene = 4;
  cutscene.cutsceneTransition = -1;
  // A foreground cutscene is one with fullSpeedAnimation off. It hides the gauge, and so does a
  // background cutscene's closing pause (transition 2). A running background cutscene shows the
  // gauge.
  shellStatics().cGameShared.fullSpeedAnimation = false;  // as a foreground start leaves it
  cGame::paintGauge(100, 100, 1);
  EXPECT_EQ(pixelAt(340, 448), 0);
  shellStatics().cGameShared.fullSpeedAnimation = true;
  cutscene.cutsceneTransition = 2;
  cGame::paintGauge(100, 100, 1);
  EXPECT_EQ(pixelAt(340, 448), 0) << "nor a background cutscene's closing pause";
  cutscene.cutsceneTransition = -1;
  cGame::paintGauge(100, 100, 1);
  EXPECT_NE(pixelAt(340, 448), 0) << "a background cutscene shows it";
}

TEST_F(PanelTest, ThePanelShowsHealthAndChargeAndFlashesWhenHealthIsLow) {
  // Param 3 is the health maximum, so 50 health lights the top bar to x 208 and leaves 212 dark.
  // Param 4 at 0 leaves the second bar, at row 53, empty.
  m_player->setParam(3, 100);
  m_player->setParam(4, 0);  // no charge maximum: the second bar stays empty
  m_player->setParam(5, 10);
  m_player->hp = 50;
  cGame::paintStatusPanel();
  EXPECT_NE(pixelAt(111, 21), 0);
  EXPECT_NE(pixelAt(208, 21), 0);
  EXPECT_EQ(pixelAt(212, 21), 0) << "half of the bar";
  EXPECT_EQ(pixelAt(111, 53), 0);
  EXPECT_EQ(shellStatics().cGameHud.damageFlashTime, 0);

  // At 29 of 100 the panel starts a 500 ms damage flash, which 50 health did not.
  m_player->hp = 29;
  cGame::paintStatusPanel();
  EXPECT_EQ(shellStatics().cGameHud.damageFlashTime, 500);

  fillScreen(0);
  storyStatics().cGameCutscene.currentCutscene = 4;
  storyStatics().cGameCutscene.cutsceneTransition = 2;
  // With a cutscene in its closing pause the panel paints nothing.
  cGame::paintStatusPanel();
  EXPECT_EQ(pixelAt(111, 21), 0) << "not while a cutscene closes";
}

// The item shortcut under the portrait is a touch area while the character
// carries one of the supplies; with health low it blinks with the panel,
// 256 ms there and 256 ms gone.
TEST_F(PanelTest, TheItemShortcutsAreaIsThereForASupplyAndBlinksWithLowHealth) {
  m_player->setParam(3, 100);
  cGame::createItemTable();
  m_player->items = newObjectArray(15);
  IntArray* bread = newIntArray(2);
  bread->set(0, 2);
  bread->set(1, 1);
  // The supply sits at item index 4, not 0. The shortcut still finds it there.
  m_player->items->set(4, bread);
  struct Case {
    int32_t hp, tick;
    bool area;
  };
  // At full health the area is there at every tick. At 29 health it follows the blink: there at 0,
  // gone at 256, back at 512.
  for (const Case& c : {Case{100, 0, true}, Case{100, 256, true}, Case{29, 0, true}, Case{29, 256, false},
                        Case{29, 512, true}}) {
    SCOPED_TRACE(testing::Message() << "health " << c.hp << " at " << c.tick << " ms");
    cGame::clearInput();
    cGame::clearTouchState();
    m_player->hp = c.hp;
    shell::loop().paintTick = c.tick;
    cGame::paintStatusPanel();
    EXPECT_EQ(hasArea(1004), c.area);
  }
  // Without an item record the icon is 1. After setItemRecord(record, 2), it is the record's entry
  // 1, which is 19. An empty slot gives -1.
  EXPECT_EQ(cGame::carriedSupplyIcon(m_player), 1) << "without a record, the item's place among the icons";
  IntArray* record = newIntArray(7);
  record->set(1, 19);
  cGame::setItemRecord(record, 2);
  EXPECT_EQ(cGame::carriedSupplyIcon(m_player), 19) << "the bread's own icon, as its record names it";
  m_player->items->set(4, nullptr);
  EXPECT_EQ(cGame::carriedSupplyIcon(m_player), -1);
  shell::loop().paintTick = 0;
  cGame::clearInput();
  cGame::clearTouchState();
  // No supply and no blink phase: the paint registers no shortcut area.
  cGame::paintStatusPanel();
  EXPECT_FALSE(hasArea(1004)) << "no supply, no shortcut";
}

// The top bar's count: the coin's icon left of 458 and, from 462, the
// label and the count the character's collectibles raise (p7; p6 for the
// stand-in variant), one block per character in the test font.
TEST_F(PanelTest, TheCoinCountShowsTheCharactersOwnCounterBehindItsIcon) {
  // The block font is put in the title-font slot, so each character paints as one solid block and
  // the lit runs along row 28 can be counted as characters.
  shell::loop().sprites->set(contentrequirement::titleFontSlot, textkit::blockFont());
  installSprite(34, {.animations = 2, .steps = 1, .frameBox = [](int) { return worldkit::TestFrameBox{0, 0, 16, 16}; }});
  m_player->setParam(3, 100);
  // Blocks of lit pixels along the text's middle row from x to the right.
  const auto blocksFrom = [this](int32_t x) {
    // Counts runs of lit pixels along row 28 from x to the screen's right edge. Each dark-to-lit
    // change starts a new block.
    int32_t blocks = 0;
    bool inBlock = false;
    for (int32_t px = x; px < 800; ++px) {
      const bool lit = pixelAt(px, 28) != 0;
      if (lit && !inBlock) ++blocks;
      inBlock = lit;
    }
    return blocks;
  };
  struct Case {
    const char* name;
    bool variant;
    int32_t p6, p7, characters;
  };
  // Each count is one label block plus its digits. For example, 1 coin gives 1 + 1 = 2, and 120
  // gives 1 + 3 = 4. 0 shows as one digit, so it also gives 2. The variant reads p6 (45), giving 1
  // + 2 = 3.
  for (const Case& c : {Case{"one coin", false, 45, 1, 2}, Case{"none yet", false, 45, 0, 2},
                        Case{"a hundred and twenty", false, 4, 120, 4}, Case{"the variant's own", true, 45, 1, 3}}) {
    SCOPED_TRACE(c.name);
    fillScreen(0);
    m_player->variantFlag = c.variant;
    m_player->setParam(6, c.p6);
    m_player->setParam(7, c.p7);
    cGame::paintStatusPanel();
    EXPECT_EQ(blocksFrom(460), c.characters) << "the label and the digits";
    EXPECT_EQ(pixelAt(460, 28), 0) << "the text starts clear of the icon";
    EXPECT_NE(pixelAt(450, 28), 0) << "the coin's icon";
  }
}

}  // namespace
