// The results screen with results put in by hand: its phases, its rows,
// and the ways on (the next chapter, the main menu, and at the end of the
// game the closing text, the credits and the promotion prompt).
#include <gtest/gtest.h>

#include "game/toolkit/CVLibPlayer.h"
#include "tests/game/shell/pages_fixture.h"

namespace {

// Key codes as the canvas receives them: '5' is OK, '2' moves a box to its first button and -7 is
// back.
constexpr int32_t okKey = '5';
constexpr int32_t upKey = '2';
constexpr int32_t backKey = -7;

// Fixture whose SetUp writes the shared results array by hand, so the screen shows fixed rows and
// a fixed grade without any play.
class Results : public PagesFixture {
 protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // The array must already exist; SetUp writes 13 entries into it, index 12 holding the grade.
    IntArray* results = shellStatics().cGameShared.results;
    ASSERT_NE(results, nullptr);
    // Counts 3, 2, 1, 4; scores from them; the total; grade 3.
    const int32_t values[] = {100, 3, 30, 2, 200, 1, 150, 4, -800, 50, 0, 0, 3};
    for (int32_t i = 0; i < 13; ++i) results->set(i, values[i]);
  }
  // Clears chapterEnding as well, leaving only the chapter number set.
  static void setChapter(int32_t chapter) {
    shellStatics().cGameProgress.chapter = chapter;
    shellStatics().cGameProgress.chapterEnding = false;
  }
  // Updates with no input until the screen waits in phase 5; the count.
  int32_t runToWaiting() {
    // Starts at 1 because enterState already ran one update; the 200 cap ends a screen that never
    // reaches phase 5.
    int32_t updates = 1;  // entering runs the first update
    while (pages().resultsPhase != 5 && updates < 200) {
      cGame::updateState();
      ++updates;
    }
    return updates;
  }
  // The box the screen asked for: it opens, OK (after toggling to the first
  // button when asked) answers it ten painted frames later, and it closes.
  void answerBox(bool firstButton) {
    // Up to 20 updates are given for the requested box to open before any key is sent.
    for (int32_t i = 0; i < 20 && !states().messageBoxShown; ++i) cGame::updateState();
    ASSERT_TRUE(states().messageBoxShown);
    if (firstButton) {
      // '2' moves the choice to the first button before OK answers.
      release(upKey);
      cGame::updateState();
    }
    release(okKey);
    cGame::updateState();
    // Painting in each pass is what lets the answer's frames count; 40 passes cover both that wait
    // and the closing.
    for (int32_t i = 0; i < 40 && states().messageBoxShown; ++i) {
      cGame::paintMessageBox();
      cGame::updateState();
    }
    ASSERT_FALSE(states().messageBoxShown);
  }
};

TEST_F(Results, NoKeyLeavesBeforeTheScreenWaitsAndOkThenStartsTheNextChapter) {
  // Chapter 2 is not the last, so OK at the wait leads into chapter 3.
  setChapter(2);
  enterState(GameState::results);
  EXPECT_EQ(box().rightSoftkey, -1);
  int32_t updates = 1;
  std::vector<int32_t> phases;
  while (pages().resultsPhase != 5) {
    ASSERT_LT(updates, 200);
    if (phases.empty() || phases.back() != pages().resultsPhase) phases.push_back(pages().resultsPhase);
    // Even updates release OK and odd ones back, so both keys are tried in every phase, and
    // neither may start a state change or a box before phase 5.
    release(updates % 2 == 0 ? okKey : backKey);
    cGame::updateState();
    ++updates;
    EXPECT_FALSE(machine().stateChangePending) << "update " << updates;
    EXPECT_EQ(box().pendingAction, PendingAction::none) << "update " << updates;
  }
  // A phase is recorded only when it changes, so each of 0 to 4 appears once and in order.
  EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  // 18 fading in, 13 out, 13 in again, six rows, the grade.
  EXPECT_EQ(updates, 51);
  EXPECT_EQ(pages().resultsRow, 5);
  EXPECT_EQ(pages().resultsFade, 255);
  EXPECT_EQ(box().rightSoftkey, 8);

  // OK at the wait goes through loading with the enterRoom profile into play, and the chapter
  // moves from 2 to 3.
  release(okKey);
  cGame::updateState();
  ASSERT_TRUE(machine().stateChangePending);
  EXPECT_EQ(states().nextState, GameState::loading);
  EXPECT_EQ(loading().loadProfile, LoadProfile::enterRoom);
  EXPECT_EQ(loading().stateAfterLoading, GameState::inGame);
  EXPECT_EQ(shellStatics().cGameProgress.chapter, 3);
}

// The grade's animation takes one step as the rows are complete, then holds
// its picture while the screen waits.
TEST_F(Results, TheGradeAnimationStepsOnceWhenTheRowsAreComplete) {
  tools::SpriteDescription grades;
  tools::SpriteModule block;
  block.width = block.height = 2;
  block.indices.assign(4, 0);
  grades.modules = {block};
  grades.palettes = {{0xFFFFFFFFu}};
  grades.frames.resize(1);
  grades.frames[0].modules = {{0, 0, 0, 0, 0}};
  // Four identical animations, so animation 3 exists for the grade.
  grades.anims.assign(4, tools::SpriteAnim{{{0, 1}, {0, 1}}});
  const std::vector<uint8_t> bytes = tools::writeSprite(grades);
  ByteArray* data = newByteArray(static_cast<int32_t>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) data->set(static_cast<int32_t>(i), static_cast<int8_t>(bytes[i]));
  ASprite* sprite = newObject<ASprite>();
  ASSERT_TRUE(sprite->load(data, 0, 0xFFFFFF, 1));
  loop().sprites->set(3, sprite);
  setChapter(2);
  enterState(GameState::results);
  CVLibPlayer* grade = pages().resultsAnim;
  ASSERT_NE(grade, nullptr);
  // Animation 3 matches the grade 3 that SetUp stored.
  ASSERT_EQ(grade->anim, 3);
  runToWaiting();
  // The single step shows as time 62; five more updates leave time 62 and frame 0.
  EXPECT_EQ(grade->time, 62);
  for (int32_t i = 0; i < 5; ++i) cGame::updateState();
  EXPECT_EQ(grade->time, 62) << "the picture stays on its step";
  EXPECT_EQ(grade->aframe, 0);
}

TEST_F(Results, ATapWhileTheRowsComeInIsNotTakenOnceTheScreenWaits) {
  setChapter(0);
  enterState(GameState::results);
  while (pages().resultsPhase != 3) cGame::updateState();
  // A paint during the rows registers the screen's single touch area, which a tap at the screen
  // centre hits.
  paint();
  ASSERT_EQ(touch().touchAreas->size(), 1);
  // This tap falls in phase 3, before the wait.
  tap(400, 240);
  cGame::updateState();
  runToWaiting();
  // Two more updates at the wait must not act on the earlier tap.
  cGame::updateState();
  cGame::updateState();
  EXPECT_FALSE(machine().stateChangePending);
  // A fresh tap at the same spot, now at the wait, moves on to loading.
  tap(400, 240);
  cGame::updateState();
  ASSERT_TRUE(machine().stateChangePending) << "a tap once it waits goes on";
  EXPECT_EQ(states().nextState, GameState::loading);
}

TEST_F(Results, RowsStandThirtyPixelsApartFromTheMenuTopWithCountsOnTheirRowsButTheTotal) {
  // The block font fills sprite slots 5 and 6, and every row's label text is the same word, so
  // each row paints at a known place.
  ASprite* font = blockFont();
  ASSERT_NE(font, nullptr);
  loop().sprites->set(5, font);
  loop().sprites->set(6, font);
  std::map<int32_t, std::string> labels;
  for (int32_t id : {237, 238, 239, 240, 241, 243}) labels[id] = "Label";
  setTexts(labels);
  setChapter(0);
  enterState(GameState::results);
  // With the menu top at 175, row n lies at y 175 + 30n: row 5, the total, at 325.
  const int32_t top = shellStatics().IMenus.menuTop;
  ASSERT_EQ(top, 175);

  // Two rows shown so far.
  pages().resultsPhase = 3;
  // Phase 3 with row 1 shows rows 0 and 1, so only their label bands, the 12 pixels above each
  // row's y, are lit.
  pages().resultsRow = 1;
  paint();
  for (int32_t row = 0; row < 6; ++row) {
    const int32_t y = top + 30 * row;
    EXPECT_EQ(lit(40, y - 12, 30, 12), row <= 1) << "label of row " << row;
  }

  runToWaiting();
  ASSERT_EQ(pages().resultsPhase, 5);
  paint();
  for (int32_t row = 0; row < 6; ++row) {
    const int32_t y = top + 30 * row;
    EXPECT_TRUE(lit(40, y - 12, 30, 12)) << "label of row " << row;
    EXPECT_FALSE(lit(40, y + 1, 30, 15)) << "below the label of row " << row;
    // Every row but the total has a count, the supplies kept too.
    EXPECT_EQ(lit(380, y - 12, 20, 12), row < 5) << "count of row " << row;
    EXPECT_TRUE(lit(740, y - 12, 20, 12)) << "score of row " << row;
    EXPECT_FALSE(lit(760, y - 12, 20, 12)) << "scores end at 760, row " << row;
  }
  ASSERT_EQ(touch().touchAreas->size(), 1);
  auto* area = static_cast<SensibleRectangle*>(touch().touchAreas->elementAt(0));
  EXPECT_EQ(area->id, 202);
}

TEST_F(Results, BackAsksTextOneHundredAndOneAndYesLeavesForTheMainMenu) {
  setChapter(0);
  enterState(GameState::results);
  runToWaiting();
  // Back at the wait queues a box for text 101 with messageBoxButtons 1.
  release(backKey);
  cGame::updateState();
  EXPECT_EQ(box().messageBoxTextId, 101);
  EXPECT_EQ(box().messageBoxButtons, 1);
  EXPECT_EQ(box().pendingAction, PendingAction::showBox);

  // OK without moving to the first button keeps the screen waiting in phase 5.
  answerBox(false);
  EXPECT_FALSE(machine().stateChangePending) << "no stays";
  EXPECT_EQ(pages().resultsPhase, 5);

  // Asking again and answering on the first button leaves for the main menu.
  release(backKey);
  cGame::updateState();
  answerBox(true);
  ASSERT_TRUE(machine().stateChangePending);
  EXPECT_EQ(states().nextState, GameState::mainMenu);
}

TEST_F(Results, TheLastChapterShowsTheClosingTextOnceThenTheCredits) {
  // Text 265 carries %s0, which the closing text fills with the saved counter.
  setTexts({{265, "Finished with %s0 points"}});
  setChapter(9);
  // With resultsFlag false the end has not been told yet, and the counter 1234 is the number the
  // text shows.
  saved().resultsFlag = false;
  saved().resultsCounter = 1234;
  enterState(GameState::results);
  runToWaiting();
  EXPECT_EQ(box().rightSoftkey, -1) << "no way back before the end is told";
  // Back does nothing here: no box is queued.
  release(backKey);
  cGame::updateState();
  EXPECT_EQ(box().pendingAction, PendingAction::none);

  // OK opens a buttonless box with the closing text, 1234 put in for %s0.
  release(okKey);
  cGame::updateState();
  EXPECT_EQ(box().messageBoxButtons, 0);
  EXPECT_EQ(text(box().messageBoxText), "Finished with 1234 points");
  answerBox(false);
  ASSERT_TRUE(machine().stateChangePending);
  EXPECT_EQ(states().nextState, GameState::textPage);
  // Answering sets resultsFlag, which the second visit below depends on.
  EXPECT_TRUE(saved().resultsFlag);
  EXPECT_FALSE(pages().textPageAutoReturn) << "no promotion news";
  const cGameSoundStatics& sounds = toolkitStatics().cGameSound;
  // Sound 0 is set to resume looping after a delay of 12.
  EXPECT_EQ(sounds.resumeId, 0);
  EXPECT_TRUE(sounds.resumeLoop);
  EXPECT_EQ(sounds.resumeDelay, 12);

  // Seen again, the finished game no longer tells its end: OK does nothing,
  // back asks for the main menu.
  cGame::updateState();
  // The update above carried out the move to the text page; this requests the results screen
  // again, and the next update enters it with resultsFlag set.
  cGame::setNextState(GameState::results);
  cGame::updateState();
  runToWaiting();
  EXPECT_EQ(box().rightSoftkey, 8);
  // OK now has no effect, and back asks the same question 101 as an earlier chapter does.
  release(okKey);
  cGame::updateState();
  EXPECT_EQ(box().pendingAction, PendingAction::none);
  EXPECT_FALSE(machine().stateChangePending);
  release(backKey);
  cGame::updateState();
  EXPECT_EQ(box().messageBoxTextId, 101);
}

TEST_F(Results, WithPromotionNewsTheCreditsRunByThemselvesIntoThePromptAndTheScreen) {
  // With promotion news, the credits page returns by itself.
  promotionHasNews();
  setTexts({{265, "End %s0"}});
  setChapter(9);
  enterState(GameState::results);
  runToWaiting();
  release(okKey);
  cGame::updateState();
  answerBox(false);
  ASSERT_EQ(states().nextState, GameState::textPage);
  EXPECT_TRUE(pages().textPageAutoReturn);

  // Enters the text page, which shows no right softkey and ignores back.
  cGame::updateState();
  ASSERT_EQ(machine().currentState, GameState::textPage);
  EXPECT_EQ(box().rightSoftkey, -1);
  release(backKey);
  cGame::updateState();
  EXPECT_FALSE(machine().stateChangePending) << "auto-return ignores back";
  // Within 200 updates the page ends by itself, asks for the message box state and clears
  // auto-return.
  for (int32_t i = 0; i < 200 && !machine().stateChangePending; ++i) cGame::updateState();
  ASSERT_TRUE(machine().stateChangePending);
  EXPECT_EQ(states().nextState, GameState::messageBox);
  EXPECT_FALSE(pages().textPageAutoReturn);

  cGame::updateState();
  ASSERT_EQ(machine().currentState, GameState::messageBox);
  EXPECT_FALSE(states().messageBoxShown) << "the prompt paints its box itself";
  EXPECT_EQ(box().messageBoxTextId, 87);
  // -6 on the prompt goes on to the promotion screen.
  release(-6);
  cGame::updateState();
  ASSERT_TRUE(machine().stateChangePending);
  EXPECT_EQ(states().nextState, GameState::promotion);

  // The screen never built its pages here: it is done at once, and the
  // main menu comes back on the promotion row.
  Kivra::statics().initialised = false;
  // With the promotion statics marked uninitialised, the screen finishes in its first update, and
  // the remembered menu row 74 becomes 75 on the way back.
  shellStatics().cGameMenu.menuMemory->set(0, 74);
  cGame::updateState();
  ASSERT_EQ(machine().currentState, GameState::promotion);
  ASSERT_TRUE(machine().stateChangePending);
  EXPECT_EQ(states().nextState, GameState::mainMenu);
  EXPECT_EQ(shellStatics().cGameMenu.menuMemory->get(0), 75);
}

}  // namespace
