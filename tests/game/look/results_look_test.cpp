// How the results screen looks over the game's own content: the start-up
// loads (fonts, texts, the common sprites) from the built data.bar, results
// put in by hand, the screen run to where it waits, one frame painted and
// held against its golden image.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/look/look_fixture.h"

namespace {

class ResultsLook : public LookFixture {
 protected:
  ResultsLook() : LookFixture("results-look") {}
};

TEST_F(ResultsLook, TheResultsOfAChapterWaitingForOk) {
  ASSERT_NE(shellStatics().cGameLoop.sprites->get(3), nullptr) << "the results sprite";
  IntArray* results = shellStatics().cGameShared.results;
  ASSERT_NE(results, nullptr);
  // Counts 3, 2, 1, 4 and one supply; scores from them; the total; grade 3.
  const int32_t values[] = {100, 3, 30, 2, 200, 1, 150, 4, -800, 50, 1, 0, 3};
  for (int32_t i = 0; i < 13; ++i) results->set(i, values[i]);
  shellStatics().cGameProgress.chapter = 2;

  javax_microedition_lcdui_Image* screen = newScreen();
  cGame::setNextState(GameState::results);
  for (int32_t update = 0; update < 200 && shellStatics().cGamePages.resultsPhase != 5; ++update) {
    cGame::updateState();
    shellStatics().cGameStates.screenDirty = true;
    cGame::paintScreen();
  }
  ASSERT_EQ(shellStatics().cGamePages.resultsPhase, 5);
  // A few more frames: the grade's picture holds the step it took.
  for (int32_t i = 0; i < 8; ++i) {
    cGame::updateState();
    shellStatics().cGameStates.screenDirty = true;
    cGame::paintScreen();
  }
  expectLooksLike(screen, "results.png");
}

// After the last chapter the results screen gives way to the game's
// closing words: one box with its text in even lines and one prompt, the
// table no longer showing through.
TEST_F(ResultsLook, TheGameFinishedBoxStandsAloneOverTheResults) {
  IntArray* results = shellStatics().cGameShared.results;
  ASSERT_NE(results, nullptr);
  const int32_t values[] = {200, 0, 0, 0, 0, 0, 0, 0, 0, 200, 4, 0, 0};
  for (int32_t i = 0; i < 13; ++i) results->set(i, values[i]);
  shellStatics().cGameProgress.chapter = 9;
  shellStatics().cGameSave.resultsFlag = false;
  shellStatics().cGameSave.resultsCounter = 200;

  javax_microedition_lcdui_Image* screen = newScreen();
  const auto frame = [] {
    cGame::updateState();
    shellStatics().cGameStates.screenDirty = true;
    cGame::paintScreen();
  };
  cGame::setNextState(GameState::results);
  for (int32_t update = 0; update < 200 && shellStatics().cGamePages.resultsPhase != 5; ++update) frame();
  ASSERT_EQ(shellStatics().cGamePages.resultsPhase, 5);
  frame();
  String* points = newString("200");
  cGame::openTextBox(cGame::formatText1(cGame::getText(265), points));
  shellStatics().cGameBox.pendingAction = PendingAction::showBox;
  for (int32_t i = 0; i < 20; ++i) frame();
  ASSERT_TRUE(shellStatics().cGameStates.messageBoxShown);
  // Even lines: none holds a word alone.
  String* lines = shellStatics().cGameBox.messageBoxLines;
  ASSERT_NE(lines, nullptr);
  std::string text;
  for (int32_t i = 0; i < lines->length(); ++i) text += static_cast<char>(lines->charAt(i));
  size_t start = 0;
  for (size_t end = text.find('\n'); start <= text.size(); end = text.find('\n', start)) {
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    EXPECT_NE(line.find(' '), std::string::npos) << "a word alone: '" << line << "'";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Still lit at the results' first row, left of the box (x 20..29) and
  // at the rank lantern below it: nothing of the table shows.
  shellStatics().cGameLoop.paintTick = 512;
  frame();
  IntArray* rgb = newIntArray(800 * 480);
  screen->getRGB(rgb, 0, 800, 0, 0, 800, 480);
  const auto litIn = [rgb](int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t j = y; j < y + h; ++j)
      for (int32_t i = x; i < x + w; ++i)
        if ((rgb->get(j * 800 + i) & 0xFFFFFF) != 0) return true;
    return false;
  };
  EXPECT_FALSE(litIn(0, 140, 29, 200)) << "the table's panel and labels";
  EXPECT_FALSE(litIn(0, 330, 690, 70)) << "the rank and its lantern";
  expectLooksLike(screen, "results_finished.png");
}

}  // namespace
