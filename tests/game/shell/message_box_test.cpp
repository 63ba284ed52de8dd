// The screen transition, the message box's answers, the softkeys, the panel
// fill and the snapshot slots.
#include <gtest/gtest.h>

#include <utility>

#include "game/toolkit/cGameSnapshotStatics.h"
#include "game/toolkit/ASprite.h"
#include "platform/java_util/java_util_Vector.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Graphics.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Image.h"
#include "runtime/lang/Arrays.h"
#include "tests/game/shell/shell_fixture.h"
#include "tools/writers/SpriteWriter.h"

namespace {

using Image = javax_microedition_lcdui_Image;

// Fixture whose screen is an 800 by 480 image the loop paints into, with a fixed 100 ms frame time
// that the transition tests count in.
class MessageBox : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // The canvas has to exist before the helpers below post key and pointer events to it.
    canvas = makeCanvas();
    screen = Image::createImage(800, 480);
    loop().graphics = screen->getGraphics();
    loop().frameTime = 100;
  }
  // One update of the box with this key code released in its frame.
  void updateWithKey(int32_t code) {
    // A zero code posts no key, so the call is an idle frame that still latches input and updates
    // the box; the tests use it to let painted frames count and transitions run.
    if (code != 0) {
      canvas->keyPressed(code);
      // Latching between press and release puts them in separate frames, so the update below sees
      // the key let go.
      cGame::latchInput();
      canvas->keyReleased(code);
    }
    cGame::latchInput();
    cGame::updateMessageBox();
  }
  // A two-button box shown and fully open, as the menus show it.
  void showQuestion(bool backAllowed) {
    // Text 12 is opened, then the show action is queued so the transition below has something to
    // open.
    cGame::openTextBox(12, 0, backAllowed);
    box().pendingAction = PendingAction::showBox;
    // At most eight updates, so a box that never shows fails the assertion instead of looping
    // forever; the loop after it then runs the opening until the direction settles at 0.
    for (int i = 0; i < 8 && !states().messageBoxShown; ++i) cGame::updateMessageBoxTransition(true);
    ASSERT_TRUE(states().messageBoxShown);
    while (box().transitionDirection != 0) cGame::updateMessageBoxTransition(true);
  }
  // Paints the shown box afresh and registers its buttons' areas.
  void paintAreas() {
    // Emptying the list and clearing the complete flag makes the paint register the areas again;
    // exactly two areas, one per button, are expected.
    touch().touchAreas->removeAllElements();
    touch().touchAreasComplete = false;
    cGame::paintMessageBox();
    ASSERT_EQ(touch().touchAreas->size(), 2);
  }
  // The centres of "Yes" and "No" of a question asked from spotY (-1: by a
  // key).
  std::pair<int32_t, int32_t> buttonCentres(int32_t spotY) {
    showQuestion(true);
    // The guard Y is the spot the question was asked from; it is set after the box opens and
    // before the paint that lays out the buttons.
    box().messageBoxGuardY = spotY;
    paintAreas();
    std::pair<int32_t, int32_t> centres{-1, -1};
    // The area with id 1 gives the first value and any other id the second; each value is the
    // area's top plus half its height.
    for (int32_t i = 0; i < touch().touchAreas->size(); ++i) {
      auto* area = static_cast<SensibleRectangle*>(touch().touchAreas->elementAt(i));
      (area->id == 1 ? centres.first : centres.second) = area->y + area->height / 2;
    }
    // Hides the box so the next showQuestion, which loops only while the box is not shown, goes
    // through the whole opening again.
    states().messageBoxShown = false;
    return centres;
  }
  // Reads one pixel of the screen image and drops the alpha byte, so results compare as 0xRRGGBB.
  int32_t pixel(int32_t x, int32_t y) {
    IntArray* out = newIntArray(1);
    screen->getRGB(out, 0, 1, x, y, 1, 1);
    return out->get(0) & 0xFFFFFF;
  }

  cGame* canvas = nullptr;
  Image* screen = nullptr;
};

// A transition reports true only on the update where it finishes, and a queued action runs only
// once the closing has brought the clock back to 0.
TEST_F(MessageBox, TransitionOpensOverThreeHundredMillisecondsAndActsOnceClosed) {
  box().transitionDirection = 1;
  box().transitionClock = 0;
  // 100 ms frames: 100, 200, 300 are not past the end; 400 is, clamped.
  const bool opened[] = {false, false, false, true};
  for (bool expected : opened) EXPECT_EQ(cGame::updateMessageBoxTransition(true), expected);
  // The fourth update would reach 400, but the clock is held at the 300 ms end.
  EXPECT_EQ(box().transitionClock, 300);
  EXPECT_FALSE(cGame::updateMessageBoxTransition(true)) << "still";

  // With the box open, a pending action starts the closing: 300 to 200 to 100 to 0 over three
  // updates, the third returning true, clearing the action and requesting the loading state.
  box().pendingAction = PendingAction::startLoading;
  const bool closed[] = {false, false, true};
  for (bool expected : closed) EXPECT_EQ(cGame::updateMessageBoxTransition(true), expected);
  EXPECT_EQ(box().transitionClock, 0);
  EXPECT_EQ(box().pendingAction, PendingAction::none);
  EXPECT_TRUE(machine().stateChangePending);
  EXPECT_EQ(states().nextState, GameState::loading);
}

TEST_F(MessageBox, AQuestionOpensOnTheSecondButtonTogglesAndAnswersAfterTenPaintedFrames) {
  showQuestion(false);
  EXPECT_EQ(states().messageBoxChoice, 0);
  // Key '8' moves the choice from 0 to 1 and key '2' brings it back to 0; each call is one whole
  // frame ending in the key's release.
  updateWithKey('8');
  EXPECT_EQ(states().messageBoxChoice, 1);
  updateWithKey('2');
  EXPECT_EQ(states().messageBoxChoice, 0);
  updateWithKey(-7);
  EXPECT_EQ(states().messageBoxChoice, 0) << "back is not allowed";
  EXPECT_FALSE(box().messageBoxAnswered);

  // -6 only requests the confirm; the answer itself waits for frames that each paint the box
  // before updating.
  updateWithKey(-6);
  ASSERT_TRUE(box().confirmRequested);
  // Nine painted frames leave it unanswered; the tenth pair below is the first to set
  // messageBoxAnswered and queue hideBox.
  for (int frame = 0; frame < 9; ++frame) {
    cGame::paintMessageBox();
    updateWithKey(0);
    EXPECT_FALSE(box().messageBoxAnswered) << "frame " << frame;
  }
  cGame::paintMessageBox();
  updateWithKey(0);
  EXPECT_TRUE(box().messageBoxAnswered);
  EXPECT_EQ(box().pendingAction, PendingAction::hideBox);

  // Closing: neither a toggle nor back changes the answer any more.
  updateWithKey('8');
  // Once answered, the choice stays 0 whatever keys come while the box closes.
  updateWithKey(-7);
  EXPECT_EQ(states().messageBoxChoice, 0);
  // At most four idle frames are given for the closing transition to hide the box.
  for (int i = 0; i < 4 && states().messageBoxShown; ++i) updateWithKey(0);
  EXPECT_FALSE(states().messageBoxShown);
  EXPECT_EQ(states().messageBoxChoice, 0);
}

// With back allowed, -7 answers in a single update with choice 2 and queues the hide, with no wait
// for painted frames.
TEST_F(MessageBox, BackDismissesOnlyAQuestionThatAllowsIt) {
  showQuestion(true);
  updateWithKey(-7);
  EXPECT_EQ(states().messageBoxChoice, 2);
  EXPECT_TRUE(box().messageBoxAnswered);
  EXPECT_EQ(box().pendingAction, PendingAction::hideBox);
}

TEST_F(MessageBox, ATouchedButtonBecomesTheChoiceAndItsReleaseConfirms) {
  showQuestion(false);
  touch().touchAreas->removeAllElements();
  touch().touchAreasComplete = false;
  cGame::paintMessageBox();
  ASSERT_EQ(touch().touchAreas->size(), 2);
  auto* first = static_cast<SensibleRectangle*>(touch().touchAreas->elementAt(0));
  ASSERT_EQ(first->id, 1);
  // x 400 is the screen's middle column and y lies 10 pixels inside the top of the first button's
  // area, id 1.
  const int32_t x = 400, y = first->y + 10;
  canvas->pointerPressed(x, y);
  canvas->pointerReleased(x, y);
  // A single latch takes both pointer events: the touched button becomes choice 1 and its release
  // requests the confirm in the same update.
  cGame::latchInput();
  cGame::updateMessageBox();
  EXPECT_EQ(states().messageBoxChoice, 1);
  EXPECT_TRUE(box().confirmRequested);
}

// The second tap of a quick double tap, or a finger still down when the box
// comes, was meant for the screen beneath: only a press begun once the box
// is drawn answers it.
TEST_F(MessageBox, OnlyAPressBegunAfterTheBoxIsDrawnAnswersIt) {
  // Centres are measured once from a question asked by a key, so no guard spot moves the buttons.
  const int32_t yesY = buttonCentres(-1).first;
  // Each pass opens the box again; in the early pass the press is latched before the first paint
  // registers any area, so it began under the old screen.
  for (const bool pressedBeforeTheFirstPaint : {true, false}) {
    SCOPED_TRACE(pressedBeforeTheFirstPaint ? "pressed before" : "pressed after");
    showQuestion(false);
    if (pressedBeforeTheFirstPaint) {
      canvas->pointerPressed(400, yesY);
      cGame::latchInput();
    }
    paintAreas();
    if (!pressedBeforeTheFirstPaint) canvas->pointerPressed(400, yesY);
    canvas->pointerReleased(400, yesY);
    cGame::latchInput();
    cGame::updateMessageBox();
    // Only the press begun after the paint confirms and picks choice 1; the early one leaves
    // choice 0 and no confirm.
    EXPECT_EQ(box().confirmRequested, !pressedBeforeTheFirstPaint);
    EXPECT_EQ(states().messageBoxChoice, pressedBeforeTheFirstPaint ? 0 : 1);
    // Clears the confirm and hides the box so the second pass starts from a closed box.
    cGame::clearConfirm();
    states().messageBoxShown = false;
  }
}

// A question opened by a touched row never lays "Yes" under that spot: a
// second tap there lands on "No".
TEST_F(MessageBox, YesKeepsClearOfTheSpotThatAskedTheQuestion) {
  // Yes and No as laid out with no guard spot; No lies below Yes, noY minus yesY apart.
  const auto [yesY, noY] = buttonCentres(-1);
  // With the spot on Yes's centre, the pair shifts by one spacing: if Yes sat at Y and No at Y+d,
  // No now sits at Y and Yes at Y-d.
  const auto [movedYes, movedNo] = buttonCentres(yesY);
  EXPECT_EQ(movedNo, yesY) << "No lies under the spot";
  EXPECT_EQ(movedYes, yesY - (noY - yesY)) << "Yes moved up by a button";
  // A spot on No's centre, or at y 20, leaves both where they were.
  EXPECT_EQ(buttonCentres(noY), std::make_pair(yesY, noY)) << "a spot on No leaves them alone";
  EXPECT_EQ(buttonCentres(20), std::make_pair(yesY, noY));
}

TEST_F(MessageBox, OpeningATextBoxClearsTheScreensTouchAreas) {
  // Area id 55 covers the whole screen; the one-argument open must remove it along with any other
  // area.
  cGame::addTouchArea(0, 0, 800, 480, 55);
  cGame::openTextBox(3);
  EXPECT_EQ(touch().touchAreas->size(), 0);
  // The one-argument form opens a box with no buttons.
  EXPECT_EQ(box().messageBoxButtons, 0);
  EXPECT_EQ(box().messageBoxTextId, 3);
}

TEST_F(MessageBox, TheBoxGrowsFromTheCentreLine) {
  cGame::openTextBox(3);
  box().messageBoxTextHeight = 40;
  const struct {
    int64_t clock;
    int32_t clipX, clipWidth;
  } cases[] = {{0, 400, 0}, {150, 200, 400}, {300, 0, 800}};
  for (const auto& c : cases) {
    box().transitionClock = c.clock;
    cGame::paintMessageBox();
    EXPECT_EQ(loop().graphics->getClipX(), c.clipX) << c.clock;
    EXPECT_EQ(loop().graphics->getClipWidth(), c.clipWidth) << c.clock;
  }
}

TEST_F(MessageBox, SoftkeyCodesAndTheirAreas) {
  // The first screens (splash, loading) show no softkey until one is set.
  EXPECT_EQ(box().rightSoftkey, -1);
  EXPECT_EQ(box().leftSoftkey, -1);
  cGame::paintSoftkeys();
  EXPECT_EQ(touch().overlayTouchAreas->size(), 0);
  // Clears the touch state so the later paint counts only its own areas.
  cGame::clearTouchState();

  const struct {
    int32_t right, left, storedRight, storedLeft;
  } cases[] = {{0, 4, -1, -1}, {6, 11, -1, -1}, {2, -2, 2, -2}, {8, -1, 8, -1}};
  for (const auto& c : cases) {
    cGame::setSoftkeys(c.right, c.left);
    EXPECT_EQ(box().rightSoftkey, c.storedRight);
    EXPECT_EQ(box().leftSoftkey, c.storedLeft);
  }
  cGame::setSoftkeys(8, -1);
  // Right softkey 8 alone gives one overlay area, id 1002, and marks the overlay list complete.
  cGame::paintSoftkeys();
  ASSERT_EQ(touch().overlayTouchAreas->size(), 1);
  EXPECT_EQ(static_cast<SensibleRectangle*>(touch().overlayTouchAreas->elementAt(0))->id, 1002);
  EXPECT_TRUE(touch().overlayAreasComplete);

  // A question hides both softkeys while it is up.
  cGame::clearTouchState();
  // The continue prompt registers no area while the question is up, yet the stored right softkey
  // keeps the screen's 8.
  showQuestion(false);
  cGame::paintContinuePrompt();
  EXPECT_EQ(touch().overlayTouchAreas->size(), 0);
  EXPECT_EQ(box().rightSoftkey, 8) << "the screen's own softkeys come back";
}

TEST_F(MessageBox, ThePanelFillStaysInsideTheClipAndRestoresIt) {
  auto* g = loop().graphics;
  g->setColor(0x000000);
  g->fillRect(0, 0, 800, 480);
  // The clip spans x and y 100 to 299 and the rectangle x 50 to 449, y 150 to 249, so only x 100
  // to 299, y 150 to 249 may turn red.
  g->setClip(100, 100, 200, 200);
  cGame::fillRectWithColourTile(50, 150, 400, 100, static_cast<int32_t>(0xFFFF0000u));
  EXPECT_EQ(g->getClipX(), 100);
  EXPECT_EQ(g->getClipWidth(), 200);
  // Only the top five bits of red are compared; (150, 200) and the far corner (299, 249) lie
  // inside both.
  EXPECT_EQ(pixel(150, 200) & 0xF80000, 0xF80000) << "inside rectangle and clip";
  EXPECT_EQ(pixel(299, 249) & 0xF80000, 0xF80000);
  // (60, 200) lies left of the clip, (150, 120) above the rectangle and (300, 200) one column
  // right of the clip.
  EXPECT_EQ(pixel(60, 200), 0) << "outside the clip";
  EXPECT_EQ(pixel(150, 120), 0) << "outside the rectangle";
  EXPECT_EQ(pixel(300, 200), 0);
}

TEST_F(MessageBox, SnapshotsKeyOutMagentaAreReusedAndASixthFindsNoSlot) {
  tools::SpriteDescription description;
  description.flags = 0x1000000;
  // Palette entry 0 is magenta and entry 1 green; the 4 by 2 module below starts with entries 0
  // and 1, which the checks on pixels 0 and 1 rely on.
  description.palettes = {{0xFFFF00FFu, 0xFF00FF00u}};
  tools::SpriteModule image;
  image.width = 4;
  image.height = 2;
  image.indices = {0, 1, 1, 0, 1, 0, 0, 1};
  description.modules = {image};
  description.frames.resize(1);
  description.frames[0].modules = {{0, -2, -1, 0, 0}};
  ASprite* sprite = newObject<ASprite>();
  // The description is written to bytes and copied one by one into a ByteArray for load.
  const std::vector<uint8_t> bytes = tools::writeSprite(description);
  ByteArray* data = newByteArray(static_cast<int32_t>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) data->set(static_cast<int32_t>(i), static_cast<int8_t>(bytes[i]));
  ASSERT_TRUE(sprite->load(data, 0, 0xFFFFFF, 1));

  const int32_t slot = cGame::renderFrameToImage(sprite, 0);
  ASSERT_GE(slot, 0);
  auto& slots = toolkitStatics().cGameSnapshots;
  auto* record = static_cast<IntArray*>(slots.records->get(slot));
  // The record holds the width 4, the height 2 and the -2, -1 offset taken from the frame's module
  // entry, then 0.
  const int32_t expected[] = {4, 2, -2, -1, 0};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(record->get(i), expected[i]) << i;
  auto* pixels = static_cast<IntArray*>(slots.pixels->get(slot));
  // Pixel 0 uses the magenta entry and comes out fully transparent; pixel 1, green, stays opaque.
  EXPECT_EQ(uint32_t(pixels->get(0)) >> 24, 0u) << "magenta is keyed out";
  EXPECT_EQ(uint32_t(pixels->get(1)) >> 24, 0xFFu);
  // A second render of the same frame finds its key and returns the same slot.
  EXPECT_EQ(cGame::renderFrameToImage(sprite, 0), slot) << "made once";

  // Filling every empty key with a dummy array leaves no free slot: a new frame gets -1, while
  // frame 0, already stored, is still found.
  for (int32_t i = 0; i < snapshotSlotCount; ++i)
    if (slots.keys->get(i) == nullptr) slots.keys->set(i, newIntArray(1));
  EXPECT_EQ(cGame::renderFrameToImage(sprite, 1), -1);
  EXPECT_EQ(cGame::renderFrameToImage(sprite, 0), slot);
}

TEST_F(MessageBox, TheRotatedCopyTurnsTheLandscapeTilesOntoAnUprightScreen) {
  Image* landscape = Image::createImage(800, 480);
  auto* source = landscape->getGraphics();
  source->setColor(0x000000);
  source->fillRect(0, 0, 800, 480);
  // Red fills the landscape's bottom-left corner, x 0 to 79, y 420 to 479; green fills its
  // top-right, x 720 to 799, y 0 to 59.
  source->setColor(0xFF0000);
  source->fillRect(0, 420, 80, 60);
  source->setColor(0x00FF00);
  source->fillRect(720, 0, 80, 60);
  Image* upright = Image::createImage(480, 800);
  // Upright pixel (x, y) shows landscape pixel (y, 479 - x), so red lands at x 0 to 59, y 0 to 79
  // and green at x 420 to 479, y 720 to 799.
  cGame::paintDimOverlay(upright->getGraphics(), landscape);
  IntArray* out = newIntArray(1);
  const auto at = [&](int32_t x, int32_t y) {
    upright->getRGB(out, 0, 1, x, y, 1, 1);
    return out->get(0) & 0xFFFFFF;
  };
  EXPECT_EQ(at(10, 10), 0xFF0000);
  EXPECT_EQ(at(59, 79), 0xFF0000);
  EXPECT_EQ(at(450, 760), 0x00FF00);
  // (100, 100) comes from landscape (100, 379), which is black.
  EXPECT_EQ(at(100, 100), 0);
}

}  // namespace

namespace {

// Opening a question and answering it reset the whole touch state, the
// overlay areas and a pending choice included.
TEST_F(MessageBox, AQuestionOpensAndClosesWithTheWholeTouchStateReset) {
  // Adds overlay area 1001 and opens a choice before each step, so each step's reset has something
  // to clear.
  const auto overlayAreaAndChoice = [] {
    cGame::addOverlayTouchArea(0, 0, 70, 70, 1001);
    cGame::openChoice(nullptr, 2, nullptr, 0);
  };
  overlayAreaAndChoice();
  showQuestion(true);
  EXPECT_EQ(touch().overlayTouchAreas->size(), 0);
  EXPECT_EQ(storyStatics().cGameChoice.choiceState, 3);

  overlayAreaAndChoice();
  updateWithKey(-7);
  EXPECT_TRUE(box().messageBoxAnswered);
  EXPECT_EQ(touch().overlayTouchAreas->size(), 0);
  EXPECT_EQ(storyStatics().cGameChoice.choiceState, 3);
  // Clears the choice that the second call of the lambda opened.
  cGame::clearChoice();
}

}  // namespace
