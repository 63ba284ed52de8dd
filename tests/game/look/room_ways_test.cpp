// Each chapter's room over the game's own content, as the room load leaves
// its collision map: the people who stand still (their frame boxes stamped
// into the map) never close a way. Every cell the focus character could
// walk to from its start with nobody standing about is still reachable with
// everyone where the level puts them, so nothing the player must reach lies
// behind a person. Doors, barriers and the markers a story opens stay as
// they are in both maps: closing a way is their job.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/ToolkitStatics.h"
#include "game/world/cActor.h"
#include "tests/game/look/look_fixture.h"

namespace roomways {

// What stops a walking character.
constexpr int32_t walkMask = 173;
constexpr int32_t cell = 32;

struct Grid {
  int32_t columns = 0;
  int32_t rows = 0;
  std::vector<int32_t> values;
  size_t index(int32_t cx, int32_t cy) const { return static_cast<size_t>(cx * rows + cy); }
  bool inside(int32_t cx, int32_t cy) const { return cx >= 0 && cy >= 0 && cx < columns && cy < rows; }
  bool walkable(int32_t cx, int32_t cy) const { return inside(cx, cy) && (values[index(cx, cy)] & walkMask) == 0; }
};

Grid collisionGrid() {
  Grid grid;
  ObjectArray* map = toolkitStatics().cGameCollision.collisionMap;
  if (map == nullptr || map->length() == 0) return grid;
  grid.columns = map->length();
  grid.rows = static_cast<ByteArray*>(map->get(0))->length();
  for (int32_t cx = 0; cx < grid.columns; ++cx) {
    auto* column = static_cast<ByteArray*>(map->get(cx));
    for (int32_t cy = 0; cy < grid.rows; ++cy) grid.values.push_back(column->get(cy) & 0xFF);
  }
  return grid;
}

// People who keep a way shut on purpose until the story moves them aside,
// by chapter (from 1) and where they stand: they count as doors.
struct Guard {
  int32_t chapter;
  int32_t x;
  int32_t y;
};
constexpr Guard guards[] = {
    {5, 1152, 638},  // Marrow on the step down to the cold cave, until Bram says the rhyme
};

bool isGuard(int32_t chapter, const cActor* actor) {
  return std::any_of(std::begin(guards), std::end(guards), [&](const Guard& g) {
    return g.chapter == chapter && g.x == actor->getPixelX() && g.y == actor->getPixelY();
  });
}

// The ids of the people in play who stand about, not on guard.
std::vector<int32_t> peopleStanding(int32_t chapter) {
  std::vector<int32_t> ids;
  for (cActor* actor = cActor::layerHead(0); actor != nullptr; actor = actor->nextInLayer)
    if (actor->kind == ActorKind::NPC && !actor->isKilled() && !isGuard(chapter, actor)) ids.push_back(actor->id);
  return ids;
}

// The map as the game stamps it with those people out of play, or back in.
Grid stampedWithPeople(const std::vector<int32_t>& people, bool standing) {
  for (cActor* actor = cActor::layerHead(0); actor != nullptr; actor = actor->nextInLayer)
    if (actor->kind == ActorKind::NPC && std::find(people.begin(), people.end(), actor->id) != people.end())
      actor->setFlag(ActorFlags::KILLED, !standing);
  cGame::clearDynamicBlocking();
  cGame::restampAllFootprints();
  return collisionGrid();
}

// The cells a character walking from cell centre to cell centre reaches
// from (sx, sy).
std::vector<bool> reachable(const Grid& grid, int32_t sx, int32_t sy) {
  std::vector<bool> seen(grid.values.size(), false);
  if (!grid.walkable(sx, sy)) return seen;
  std::deque<std::pair<int32_t, int32_t>> queue{{sx, sy}};
  seen[grid.index(sx, sy)] = true;
  while (!queue.empty()) {
    const auto [cx, cy] = queue.front();
    queue.pop_front();
    const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
      const int32_t nx = cx + step[0];
      const int32_t ny = cy + step[1];
      if (!grid.walkable(nx, ny) || seen[grid.index(nx, ny)]) continue;
      seen[grid.index(nx, ny)] = true;
      queue.emplace_back(nx, ny);
    }
  }
  return seen;
}

// The people standing a few steps from cell (cx, cy), for the message.
std::string peopleNear(int32_t cx, int32_t cy) {
  std::ostringstream out;
  for (cActor* actor = cActor::layerHead(0); actor != nullptr; actor = actor->nextInLayer) {
    if (actor->kind != ActorKind::NPC || actor->isKilled()) continue;
    const int32_t ax = actor->getPixelX() / cell;
    const int32_t ay = (actor->getPixelY() - cell / 2) / cell;
    if (std::abs(ax - cx) + std::abs(ay - cy) <= 3)
      out << " person " << actor->id << " at " << actor->getPixelX() << "," << actor->getPixelY() << ";";
  }
  return out.str();
}

class RoomWays : public LookFixture {
 protected:
  RoomWays() : LookFixture("room-ways") {}
};

TEST_F(RoomWays, NoOneStandingStillClosesAWay) {
  for (int32_t chapter = 0; chapter < 10; ++chapter) {
    SCOPED_TRACE("chapter " + std::to_string(chapter + 1));
    cGame::setChapter(chapter);
    runProfile(LoadProfile::enterRoom);
    cActor* focus = worldStatics().cGamePlay.focusActor;
    ASSERT_NE(focus, nullptr);
    const int32_t sx = focus->getPixelX() / cell;
    const int32_t sy = focus->getPixelY() / cell;
    const std::vector<int32_t> people = peopleStanding(chapter + 1);
    const Grid free = stampedWithPeople(people, false);
    const Grid standing = stampedWithPeople(people, true);
    ASSERT_GT(standing.values.size(), 0u);
    const std::vector<bool> withoutPeople = reachable(free, sx, sy);
    const std::vector<bool> withPeople = reachable(standing, sx, sy);
    std::ostringstream closed;
    int32_t count = 0;
    for (int32_t cx = 0; cx < standing.columns; ++cx) {
      for (int32_t cy = 0; cy < standing.rows; ++cy) {
        const size_t i = standing.index(cx, cy);
        if (!withoutPeople[i] || withPeople[i] || !standing.walkable(cx, cy)) continue;
        ++count;
        // The cells at the edge of what is closed name who stands there.
        if (const std::string near = peopleNear(cx, cy); !near.empty())
          closed << "\n  " << cx * cell + cell / 2 << "," << cy * cell + cell / 2 << " behind" << near;
      }
    }
    EXPECT_EQ(count, 0) << "walkable cells only past someone standing still:" << closed.str();
    runProfile(LoadProfile::leaveWorld);
  }
}

}  // namespace roomways
