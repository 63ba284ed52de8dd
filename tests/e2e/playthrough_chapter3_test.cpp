// Chapter 3, Tilda's mill, played from the play menu to its results: the
// opening sets the goal, Ode's wager is taken and the race won for his
// hook, Marrow tells of the last time the wheel stopped and gives the rope
// for the right answer to his question, the rope is tied to the hook in the
// satchel, the grapple opens the loft's door and takes Bram through it, the
// sack the Murklings tip onto him is caught (the key prompt), the Murklings
// come out, Tilda's question is answered, and the ending opens chapter 4.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Playthrough.h"

namespace {

TEST(Playthrough, Chapter3) {
  e2e::Playthrough play("chapter3");
  play.openChapters(3);
  const e2e::ProgramResult run = play.run(e2e::menusToChapter(3, true) + e2e::chapterScript(3), 2500);
  EXPECT_EQ(run.exitStatus, 0) << run.output;

  EXPECT_TRUE(e2e::inOrder(run.output, {
                                           "chapter 3 is chosen",
                                           "GameState 6 -> 4",
                                           "cutscene 0 starts",  // the opening
                                           "GameState 4 -> 14",
                                           "line 2",  // Tilda: the Murklings have the loft
                                           "line 5",   // ... a rope and a hook
                                           "line 31",  // ... Marrow has the rope, Ode the hook
                                           "cutscene 0 ends",
                                           "cutscene 2 starts",  // Ode's wager
                                           "line 7",
                                           "line 9",
                                           "line 32",  // how the race is run
                                           "race won",
                                           "cutscene 4 starts",  // Ode pays up
                                           "item 5: 1 held",     // the hook
                                           "line 11",
                                           "cutscene 3 starts",  // Marrow: the wheel was jammed before
                                           "line 13",
                                           "line 36",  // an oak wedge in its teeth
                                           "line 15",
                                           "line 40",            // his question
                                           "answer 1 (right)",   // the oak wedge
                                           "cutscene 10 starts",
                                           "item 4: 1 held",  // the rope
                                           "line 49",         // Wren: a grapple
                                           "item 4 used",     // tied together in the satchel
                                           "item 5 used",
                                           "item 6: 1 held",  // the grappling rope
                                           "choice 0",        // used on the loft door
                                           "item 6 used",
                                           "door 10 opens",
                                           "cutscene 6 starts",  // a sack tipped onto Bram
                                           "line 50",
                                           "cutscene 13 starts",  // caught
                                           "line 51",
                                           "cutscene 15 starts",  // the Murklings come down
                                           "line 20",             // Tilda's question
                                           "answer 0 (right)",   // grain
                                           "cutscene 7 starts",
                                           "cutscene 9 starts",  // the ending
                                           "line 26",            // the orchard under water
                                           "line 48",            // Marrow: the same as fifty years back
                                           "line 28",
                                           "chapter 3 done; 4 open",
                                           "GameState 14 -> 4",
                                           "GameState 4 -> 15",
                                           "chapter 4 is chosen",  // the results screen goes on
                                       }));
  // The grapple's notice is still up when the back button is touched: that
  // one touch leaves the satchel (GameState 11).
  const std::vector<std::string> seen = e2e::milestones(run.output);
  const auto made = std::find(seen.begin(), seen.end(), "item 6: 1 held");
  const auto left = std::find_if(made, seen.end(), [](const std::string& line) {
    return line.rfind("GameState 11 -> ", 0) == 0;
  });
  ASSERT_NE(left, seen.end()) << "the satchel never closed";
  EXPECT_EQ(std::count(made, left, "pen released at 745,436"), 1);

  e2e::expectMatchesGolden(play.shot("race"), "chapter3_race.png");
  e2e::expectMatchesGolden(play.shot("marrow"), "chapter3_marrow.png");
  e2e::expectMatchesGolden(play.shot("satchel"), "chapter3_satchel.png");
  e2e::expectMatchesGolden(play.shot("sack"), "chapter3_sack.png");
  e2e::expectMatchesGolden(play.shot("question"), "chapter3_question.png");
  e2e::expectMatchesGolden(play.shot("results"), "chapter3_results.png");
}

// The race lost: nobody presses, the sides drift apart and the Murkling gets
// up and goes for Bram; the race post is still there, and a rematch while
// he is being chased is won for Ode's hook all the same.
TEST(Playthrough, Chapter3LostRaceIsRunAgain) {
  e2e::Playthrough play("chapter3-rematch");
  play.openChapters(3);
  // The chapter's own way up to the post, from the room's first frame.
  std::string script = e2e::menusToChapter(3, true);
  std::istringstream lines(e2e::chapterScript(3));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#' || line.find("screenshot") != std::string::npos) continue;
    if (std::stoi(line) > 407) break;
    script += line + "\n";
  }
  // The race opened at 407 and runs out by itself; the rematch at 790.
  script += "790 tap 620 390\n";
  for (int frame = 793; frame < 833; frame += 3) script += std::to_string(frame) + " tap 400 275\n";
  script += "860 tap 297 280\n888 tap 503 280\n";
  const e2e::ProgramResult run = play.run(script, 1450);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(e2e::inOrder(run.output, {"cutscene 2 starts", "race lost", "race won", "cutscene 4 starts",
                                        "item 5: 1 held"}));
}

// Marrow's question answered wrong: he grumbles and keeps the rope; asked
// again he tells the story again, and the right answer gets the rope.
TEST(Playthrough, Chapter3MarrowTellsItAgainAfterAWrongAnswer) {
  e2e::Playthrough play("chapter3-marrow");
  play.openChapters(3);
  std::string script = e2e::menusToChapter(3, true);
  std::istringstream lines(e2e::chapterScript(3));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#' || line.find("screenshot") != std::string::npos) continue;
    if (std::stoi(line) >= 930) break;  // his question is up
    script += line + "\n";
  }
  script += "930 tap 392 225\n960 tap 400 400\n990 tap 620 390\n";  // a drowned cat; his grumble; again
  for (int frame = 1020; frame < 1270; frame += 25) script += std::to_string(frame) + " tap 400 400\n";
  script += "1275 tap 392 322\n1305 tap 400 400\n";  // an oak wedge; the rope
  const e2e::ProgramResult run = play.run(script, 1800);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(e2e::inOrder(run.output, {"cutscene 3 starts", "line 40", "answer 0 (wrong)", "cutscene 11 starts",
                                        "line 45", "cutscene 3 starts", "line 12", "line 40", "answer 1 (right)",
                                        "cutscene 10 starts", "item 4: 1 held"}));
  EXPECT_EQ(run.output.find("item 4: 1 held"), run.output.rfind("item 4: 1 held")) << "the rope is given once";
}

// The sack missed: nobody taps the signs, it lands on Bram's head and hurts
// him a little, and the Murklings come out all the same.
TEST(Playthrough, Chapter3MissedSackStillBringsTheMurklingsOut) {
  e2e::Playthrough play("chapter3-sack");
  play.openChapters(3);
  std::string script = e2e::menusToChapter(3, true);
  std::istringstream lines(e2e::chapterScript(3));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#' || line.find("screenshot") != std::string::npos) continue;
    if (std::stoi(line) > 1235) break;  // Wren's warning read; the signs are up
    script += line + "\n";
  }
  script += "1300 tap 400 400\n1360 tap 400 400\n1380 tap 400 400\n";
  const e2e::ProgramResult run = play.run(script, 1900);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_TRUE(e2e::inOrder(run.output, {"cutscene 6 starts", "line 50", "cutscene 14 starts", "line 52",
                                        "cutscene 15 starts", "line 18", "line 20"}));
  EXPECT_EQ(run.output.find("cutscene 13 starts"), std::string::npos) << "not caught";
}

}  // namespace
