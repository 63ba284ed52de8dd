// Each room walked along its ways as its chapter's playthrough goes, the
// focus character's picture looked for every other frame the player has it
// in hand: it must never meet one of the HUD's controls, where a thumb
// would hide it and a tap meant for it would work the control instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Playthrough.h"

namespace {

struct Box {
  int left, top, right, bottom;
  const char* name;
};

// The controls where play paints them (see the HUD's buttons and the status
// panel): the portrait with its bars, the item shortcut, the satchel, the
// menu, the pad and the big button.
constexpr Box controls[] = {
    {0, 0, 310, 90, "status panel"}, {195, 40, 265, 110, "item shortcut"}, {626, 8, 698, 80, "satchel"},
    {722, 6, 794, 78, "menu"},       {30, 262, 232, 468, "pad"},            {566, 336, 674, 444, "big button"},
};

bool meets(const Box& a, int left, int top, int right, int bottom) {
  return left < a.right && a.left < right && top < a.bottom && a.top < bottom;
}

// The chapter's script with a look at the focus character every other frame
// of the room's play, up to the results screen. A wait for a milestone
// starts a new part, whose frames count from that milestone: each part gets
// its looks up to its own last frame. lookedFrames is the number of frames
// looked at.
std::string withLooks(const std::string& script, int& lookedFrames) {
  const std::string results = "wait state 15";
  const size_t cut = script.find(results);
  const std::string room = script.substr(0, cut == std::string::npos ? script.size() : script.rfind('\n', cut) + 1);
  lookedFrames = 0;
  std::string out;
  std::string part;
  int lastFrame = 0;
  auto endPart = [&] {
    out += part;
    for (int frame = 1; frame < lastFrame; frame += 2) out += std::to_string(frame) + " where\n";
    lookedFrames += lastFrame;
    part.clear();
    lastFrame = 0;
  };
  std::istringstream lines(room);
  for (std::string line; std::getline(lines, line);) {
    const bool comment = line.empty() || line[0] == '#';
    const bool waits =
        !comment && (line.find(" wait ") != std::string::npos || line.find(" until ") != std::string::npos);
    // A milestone's own frame counts from the start of the part it ends.
    int frame = 0;
    if (!comment && std::sscanf(line.c_str(), "%d", &frame) == 1) lastFrame = std::max(lastFrame, frame);
    if (waits) {
      endPart();
      out += line + "\n";
    } else {
      part += line + "\n";
    }
  }
  endPart();
  return out;
}

struct Room {
  int chapter;
  int frames;
  // Rooms whose camera still stops with the hero under a control somewhere
  // along the way: the reason, until the room's camera is mended.
  const char* knownFault = nullptr;
};

class HudClearRun : public ::testing::TestWithParam<Room> {};

TEST_P(HudClearRun, TheFocusCharacterNeverMeetsAControl) {
  const Room room = GetParam();
  if (room.knownFault != nullptr) GTEST_SKIP() << "chapter " << room.chapter << ": " << room.knownFault;
  e2e::Playthrough play("hud-clear-" + std::to_string(room.chapter));
  if (room.chapter > 1) play.openChapters(room.chapter);
  int lookedFrames = 0;
  const std::string script =
      e2e::menusToChapter(room.chapter, room.chapter > 1) + withLooks(e2e::chapterScript(room.chapter), lookedFrames);
  const e2e::ProgramResult run = play.run(script, room.frames);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const std::string marker = "Harness: frame ";
  int looked = 0;
  std::string faults;
  for (size_t at = run.output.find(marker); at != std::string::npos; at = run.output.find(marker, at + 1)) {
    const size_t end = run.output.find('\n', at);
    const std::string line = run.output.substr(at, end - at);
    if (line.find("; in play") == std::string::npos) continue;
    int frame = 0, x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;
    if (std::sscanf(line.c_str() + marker.size(),
                    "%d: the focus character stands at %d,%d; its picture on screen %d,%d to %d,%d", &frame, &x, &y,
                    &left, &top, &right, &bottom) != 7)
      continue;
    ++looked;
    for (const Box& control : controls) {
      if (meets(control, left, top, right, bottom))
        faults += "  " + line.substr(marker.size()) + ": under the " + control.name + "\n";
    }
  }
  EXPECT_GT(looked, 50) << "the player walked the room";
  EXPECT_TRUE(faults.empty()) << "chapter " << room.chapter << ":\n" << faults;
}

INSTANTIATE_TEST_SUITE_P(Rooms, HudClearRun,
                         // Every room: the top-down ones and the two side-view climbs, whose
                         // view scrolls by itself and carries Wren along.
                         ::testing::Values(Room{1, 2400}, Room{2, 2400}, Room{3, 2500}, Room{4, 3000}, Room{5, 2000},
                                           Room{6, 3000}, Room{7, 2000}, Room{8, 3000}, Room{9, 3000}, Room{10, 3000}),
                         [](const ::testing::TestParamInfo<Room>& info) {
                           return "Chapter" + std::to_string(info.param.chapter);
                         });

}  // namespace
