// What a creature sees and throws: the sight test, the view cone traced
// against the walls and drawn, the caller's volley and its projectiles,
// and the painter's health bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "game/toolkit/CVLibPlayer.h"
#include "platform/java_util/java_util_Random.h"
#include "tests/game/world/creature_fixture.h"

namespace {

// Helpers shared by the sight tests. Each builds a creature or target at a fixed pixel place on
// the installed map, and cells are 32 px wide, so a reach of 5 cells is 160 px.
class CreatureSightTest : public CreatureFixture {
 protected:
  // A creature at (400, 320) looking right with that half angle (degrees)
  // and reach (cells).
  static cActorEnemy* makeWatcher(int32_t halfAngle, int32_t reach, int32_t options = 0) {
    cActorEnemy* creature = makeCreature(400, 320, cActorEnemy::ORDINARY, options);
    // Facing a point 100 px to the right points the view along +x, so each angle in the cases is
    // measured from the horizontal through (400, 320).
    creature->faceToward(500, 320, 0);
    creature->setParam(23, halfAngle);
    creature->setParam(24, reach);
    return creature;
  }
  static cActor* makeTarget(int32_t x, int32_t y) {
    cActor* target = makeActor(ActorKind::NPC, x, y);
    // A target needs hit points to be seen at all: the first test shows that a target with hp 0 is
    // never seen.
    target->hp = 10;
    return target;
  }
  // Collects the thrown objects in layer order. That order need not match the order of the throws,
  // so the volley test sorts before it compares.
  static std::vector<cActor*> projectiles() {
    std::vector<cActor*> found;
    for (cActor* actor : layerOrder()) {
      if (actor->kind == ActorKind::THROWN_OBJECT) found.push_back(actor);
    }
    return found;
  }
};

TEST_F(CreatureSightTest, ACreatureSeesWithinItsAngleAndReachWithAClearLine) {
  struct Case {
    const char* name;
    bool walled;
    int32_t x, y, halfAngle, options;
    bool bound, seen;
  };
  // With a reach of 5 cells (160 px): "ahead" is 100 px away and "beyond" is 200 px away. "Above"
  // is straight up, 90 degrees off the view. The bound rows lie outside both limits (about 79
  // degrees, or 170 px) and are still seen. The low point at (500, 470) is about 56 degrees down
  // and about 180 px away, so only the cone option brings it into sight.
  const Case cases[] = {
      {"ahead", false, 500, 320, 30, 0, false, true},
      {"above, outside the angle", false, 400, 220, 30, 0, false, false},
      {"beyond the reach", false, 600, 320, 30, 0, false, false},
      {"behind a wall", true, 500, 320, 30, 0, false, false},
      {"bound, seen wider", false, 420, 220, 30, 0, true, true},
      {"bound, seen farther", false, 570, 320, 30, 0, true, true},
      {"low, with a cone", false, 500, 470, 60, cActorEnemy::OPTION_VIEW_CONE, false, true},
      {"low, without a cone", false, 500, 470, 60, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> map(20, std::string(40, '.'));
    // Row 10 spans y 320 to 351 and column 14 spans x 448 to 479, so the wall sits on the straight
    // line from the creature to the target.
    if (c.walled) map[10][14] = '#';  // between (400, 320) and (500, 320)
    installMap(map);
    cActorEnemy* creature = makeWatcher(c.halfAngle, 5, c.options);
    cActor* target = makeTarget(c.x, c.y);
    if (c.bound) target->boundActor = creature;
    EXPECT_EQ(creature->sees(target), c.seen);
    // The same target is reused after it is defeated, so the second check differs from the first
    // only in its hit points.
    target->hp = 0;
    EXPECT_FALSE(creature->sees(target)) << "nothing is seen of a defeated actor";
  }
}

// The traced fan: coneWork holds the ray count, whether the fan goes all
// round, then each ray's end from the feet; the ray along the view is the
// one a fan of a zero half angle has in its middle.
std::pair<int32_t, int32_t> middleRay(cActorEnemy* creature) {
  // With a zero half angle there are 3 rays, so middle = 2 + 2 * 1 = 4. Entries 4 and 5 are the
  // end of the second ray, which is the one along the view.
  const int32_t count = creature->coneWork->get(0);
  const int32_t middle = 2 + 2 * (count / 2);
  return {creature->coneWork->get(middle), creature->coneWork->get(middle + 1)};
}

TEST_F(CreatureSightTest, AConeRayStopsAtTheFirstWall) {
  std::vector<std::string> map(20, std::string(40, '.'));
  // Two walls on the same row: column 16 spans x 512 to 543 and column 20 spans x 640 to 671. The
  // ray must stop in the nearer one and not reach the farther.
  map[10][16] = '#';
  map[10][20] = '#';
  installMap(map);
  cActorEnemy* creature = makeWatcher(0, 10, cActorEnemy::OPTION_VIEW_CONE);
  creature->traceCone(nullptr);
  ASSERT_EQ(creature->coneWork->get(0), 3) << "the view and one 256th of a turn each side";
  const auto [dx, dy] = middleRay(creature);
  EXPECT_GE(400 + dx, 16 * 32) << "into the first wall's cell";
  EXPECT_LT(400 + dx, 17 * 32);
  // The view points straight right, so the middle ray has no vertical part.
  EXPECT_EQ(dy, 0);

  // The same creature is traced again on an empty map. Its previous fan is overwritten, not added
  // to.
  installMap(std::vector<std::string>(20, std::string(40, '.')));
  creature->traceCone(nullptr);
  // Ten cells of 32 px give 320 px, and the ray end lies one pixel past that.
  EXPECT_EQ(middleRay(creature).first, 321) << "no wall: a pixel beyond the reach";
}

TEST_F(CreatureSightTest, AConeRayPointingDownGoesOnFiftyPixelsButNeverPastItsLength) {
  struct Case {
    int32_t y, wallRow, reached;
  };
  // Straight down a cone carrier sees 50 px farther (370 px for ten cells).
  for (const Case& c : {Case{320, 13, 158}, Case{100, 19, 371}}) {
    SCOPED_TRACE(c.wallRow);
    std::vector<std::string> map(20, std::string(40, '.'));
    map[c.wallRow][12] = '#';
    installMap(map);
    // Column 12 spans x 384 to 415, so the wall cell lies straight below the creature at x 400.
    cActorEnemy* creature = makeCreature(400, c.y, cActorEnemy::ORDINARY, cActorEnemy::OPTION_VIEW_CONE);
    creature->setParam(23, 0);
    creature->setParam(24, 10);
    creature->faceToward(400, c.y + 100, 0);
    creature->traceCone(nullptr);
    EXPECT_EQ(middleRay(creature), std::make_pair(0, c.reached));
    // The creature is killed so that the next case's cone is the only one traced and painted.
    creature->kill();
  }
}

// The cone as drawn: its light lines, each once (the edges from the feet
// are drawn two pixels wide, the second a pixel to the right).
struct Segment {
  double x0, y0, x1, y1;
};

// Records what paintCones draws and keeps only the light-coloured lines. It drops each line that
// starts one pixel right of the apex, the second stroke of a doubled edge, so every outline edge
// is counted once.
std::vector<Segment> drawnCone(javax_microedition_lcdui_Graphics* screen, int32_t apexX, int32_t apexY) {
  worldkit::PaintRecorder paints(screen);
  cActorEnemy::paintCones();
  std::vector<Segment> outline;
  for (const worldkit::PaintRecord& record : paints.records()) {
    if (!record.is(GraphicsCallKind::drawLine) || (record.colour & 0xFFFFFF) != 0xFFF07A) continue;
    if (record.values[0] == apexX + 1 && record.values[1] == apexY) continue;
    outline.push_back({double(record.values[0]), double(record.values[1]), double(record.values[2]),
                       double(record.values[3])});
  }
  return outline;
}

// Even-odd test: a ray is cast from the point toward +x and flips the answer for each outline edge
// it crosses. An edge counts only if it straddles py under a half-open rule. That rule counts a
// shared vertex once and skips horizontal edges, so the division never has a zero denominator.
bool insideOutline(const std::vector<Segment>& outline, double px, double py) {
  bool inside = false;
  for (const Segment& s : outline) {
    if ((s.y0 > py) == (s.y1 > py)) continue;
    if (s.x0 + (py - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0) > px) inside = !inside;
  }
  return inside;
}

// Projects the point onto each segment and clamps the projection to the segment's ends. A
// zero-length segment falls back to its start point. An empty outline gives 1e9.
double distanceToOutline(const std::vector<Segment>& outline, double px, double py) {
  double nearest = 1e9;
  for (const Segment& s : outline) {
    const double ex = s.x1 - s.x0, ey = s.y1 - s.y0;
    const double length = ex * ex + ey * ey;
    const double t = length == 0 ? 0 : std::clamp(((px - s.x0) * ex + (py - s.y0) * ey) / length, 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(s.x0 + t * ex - px, s.y0 + t * ey - py));
  }
  return nearest;
}

// Standing in the drawn cone is being seen and outside it is not: over a
// grid round the creature, for several views, widths and reaches, every
// place the sight test sees lies inside the outline or on its stroke, and
// every place well inside it (the width of the rounding of a direction to
// 256ths of a turn, at the far edge) is seen.
TEST_F(CreatureSightTest, TheDrawnConeHoldsEveryPlaceTheSightTestSees) {
  struct Config {
    const char* name;
    int32_t halfAngle, cells;
    bool bound;
  };
  // Half angles and reaches to sweep. 180 degrees makes the fan go all round, and the bound row
  // widens the sight test.
  const Config configs[] = {
      {"the tower's leader", 30, 6, false}, {"narrow", 20, 5, false}, {"wide", 50, 5, false},
      {"all round", 180, 4, false},         {"bound, wider", 30, 6, true},
  };
  // Looks include the four axes, the two diagonals and two off-axis directions, so the rounding of
  // a direction to 256ths of a turn is exercised.
  const std::pair<int32_t, int32_t> looks[] = {{500, 320}, {300, 320}, {400, 220}, {400, 420},
                                               {470, 390}, {330, 250}, {500, 283}, {371, 420}};
  for (const Config& config : configs) {
    for (const auto& [lookX, lookY] : looks) {
      SCOPED_TRACE(::testing::Message() << config.name << ", looking toward " << lookX << "," << lookY);
      cActorEnemy* creature = makeWatcher(config.halfAngle, config.cells, cActorEnemy::OPTION_VIEW_CONE);
      creature->faceToward(lookX, lookY, 0);
      cActor* target = makeTarget(400, 320);
      if (config.bound) target->boundActor = creature;
      // The fan is traced for this target, so in the bound row the outline is traced for a target
      // bound to the creature.
      creature->traceCone(target);
      creature->paint();
      const std::vector<Segment> outline = drawnCone(screenGraphics(), 400, 320);
      ASSERT_FALSE(outline.empty());
      int seen = 0, unseenInside = 0, seenOutside = 0;
      std::string firstFault;
      // For 6 cells the span is 300 px each side. That is past the reach of 192 px, even with the
      // extra 50 px downward, so points beyond the cone are sampled as well.
      const int32_t span = config.cells * 40 + 60;
      for (int32_t dy = -span; dy <= span; dy += 4) {
        for (int32_t dx = -span; dx <= span; dx += 4) {
          // Positions are kept in 8.8 fixed point, so pixels are shifted left by 8.
          target->x = (400 + dx) << 8;
          target->y = (320 + dy) << 8;
          const bool sees = creature->sees(target);
          const bool inside = insideOutline(outline, 400 + dx, 320 + dy);
          const double distance = distanceToOutline(outline, 400 + dx, 320 + dy);
          seen += sees ? 1 : 0;
          // A seen point is a fault only if it is outside the outline and more than 1 px from its
          // stroke. An unseen point is a fault only if it is inside and more than 8 px from any
          // edge. Unseen points near the edge are allowed because of the direction rounding.
          const bool fault = sees ? !inside && distance > 1 : inside && distance > 8;
          // Only the first fault of either kind is kept for the message. Both counts share it, so
          // it shows whichever came first in the row-by-row scan.
          if (fault && firstFault.empty()) {
            firstFault = std::to_string(dx) + "," + std::to_string(dy) + (sees ? " seen" : " unseen");
          }
          (sees ? seenOutside : unseenInside) += fault ? 1 : 0;
        }
      }
      // Needs more than 100 seen grid points, so a cone that sees almost nothing cannot pass
      // trivially.
      EXPECT_GT(seen, 100);
      EXPECT_EQ(seenOutside, 0) << "seen outside the drawn cone, first at " << firstFault;
      EXPECT_EQ(unseenInside, 0) << "unseen well inside the drawn cone, first at " << firstFault;
      // The creature is killed and the target unlinked, so the next look paints only its own cone
      // and tests only its own target.
      creature->kill();
      target->unlink();
    }
  }
}

TEST_F(CreatureSightTest, TheConeStartsAtTheFeetAndIsNotDrawnWhileReeling) {
  cActorEnemy* creature = makeWatcher(30, 5, cActorEnemy::OPTION_VIEW_CONE);
  creature->traceCone(nullptr);
  creature->paint();
  {
    worldkit::PaintRecorder paints(screenGraphics());
    cActorEnemy::paintCones();
    // Both light edges leave the creature's feet (its screen position),
    // where the sight test measures from.
    EXPECT_EQ(paints.count([](const worldkit::PaintRecord& record) {
      return record.is(GraphicsCallKind::drawLine) && (record.colour & 0xFFFFFF) == 0xFFF07A &&
             record.values[0] == 400 && record.values[1] == 320;
    }),
              2);
  }
  // State 100 is the reaction to a blow. Here the cone is drawn from the fan traced above, and the
  // only change is the state.
  creature->state = 100;
  worldkit::PaintRecorder hit(screenGraphics());
  cActorEnemy::paintCones();
  EXPECT_TRUE(hit.lines().empty()) << "no cone while reeling from a blow";
}

TEST_F(CreatureSightTest, AVolleyThrowsOneToFourProjectilesThirtyDegreesApart) {
  for (int64_t seed : {11, 12, 13, 14, 15, 16}) {
    SCOPED_TRACE(seed);
    // Every actor is unlinked and the map reinstalled, so each seed starts with no projectiles
    // left from an earlier volley.
    for (cActor* actor : layerOrder()) actor->unlink();
    installMap(std::vector<std::string>(20, std::string(40, '.')));
    cActorEnemy* caller = makeCreature(400, 320, cActorEnemy::CALLER);
    // The same draws the volley makes, read ahead.
    seedRandom(seed);
    std::vector<int64_t> draws;
    for (int i = 0; i < 7; ++i) draws.push_back(random()->nextInt());
    // The Random is reseeded so throwVolley makes exactly the draws just read. This model does not
    // use draw 1.
    seedRandom(seed);
    // The count is |draw 0| mod 4 + 1, in 1..4. The draw is taken as a 64-bit absolute value, so
    // the lowest int does not overflow.
    const int32_t count = static_cast<int32_t>(std::llabs(draws[0]) % 4) + 1;
    const int32_t start = static_cast<int32_t>(std::llabs(draws[2]) % 360);
    caller->throwVolley(600, 320);
    const std::vector<cActor*> thrown = projectiles();
    ASSERT_EQ(static_cast<int32_t>(thrown.size()), count);
    ASSERT_GE(count, 1);
    ASSERT_LE(count, 4);
    std::vector<std::pair<int32_t, int32_t>> expected, actual;
    for (int32_t i = 0; i < count; ++i) {
      // Each distance from the aim is 20 px times |draw| mod count. It ranges from 0 up to 60 px
      // at 4 projectiles.
      const int32_t distance = 20 * static_cast<int32_t>(std::llabs(draws[3 + i]) % count);
      // Degrees are turned into 256ths of a turn with truncation. For example, a start of 90 with
      // i = 1 gives 120 * 256 / 360 = 85.
      const int32_t a = (start + 30 * i) * 256 / 360;
      const int32_t tx = 600 + cGame::cosLookup(a) * distance / 256;
      // 64 is a quarter turn in 256ths, so cosLookup(64 - a) acts as a sine. Subtracting it from
      // 320 makes a positive sine point up the screen.
      const int32_t ty = 320 - cGame::cosLookup(64 - a) * distance / 256;
      const UnitVector heading = cGame::unitVector(400, 260, tx, ty, true);
      expected.emplace_back(heading.x, heading.y);
      actual.emplace_back(thrown[i]->param(1), thrown[i]->param(2));
      EXPECT_EQ(thrown[i]->getPixelY(), 260) << "thrown from 60 px above the feet";
    }
    // Both lists are sorted because the projectiles come in layer order, not in throw order.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
  }
}

TEST_F(CreatureSightTest, AVolleySkipsTargetsOnBlockedCells) {
  std::vector<std::string> map(20, std::string(40, '.'));
  // Rows 5 to 14 (y 160 to 479) and columns 15 to 22 (x 480 to 735) cover every possible target,
  // which lies within x 540 to 660 and y 260 to 380.
  for (int r = 5; r < 15; ++r)
    for (int c = 15; c < 23; ++c) map[r][c] = '#';
  installMap(map);
  cActorEnemy* caller = makeCreature(400, 100, cActorEnemy::CALLER);
  // Ten volleys with fresh draws, so many counts and offsets are tried and none of them yields a
  // projectile.
  for (int i = 0; i < 10; ++i) caller->throwVolley(600, 320);
  EXPECT_TRUE(projectiles().empty()) << "every target within 60 px of (600, 320) is in the wall";
}

TEST_F(CreatureSightTest, AProjectileFliesTowardItsTargetWithAShadowBelow) {
  IntArray* position = newIntArray(3);
  // Start position is (100, 100) px in 8.8 fixed point.
  position->set(0, 100 << 8);
  position->set(1, 100 << 8);
  cActor* projectile = cActor::create(ActorKind::THROWN_OBJECT, 0, position);
  projectile->launchProjectile(400, 500, 0, 750);
  // (300, 400) px away: the approximate length is 503 px, the flight 60.
  EXPECT_EQ(projectile->param(1), 154);
  EXPECT_EQ(projectile->param(2), 205);
  // (503 << 8) / 60 = 2146: the approximate length in 8.8 fixed point spread over a flight of 60.
  EXPECT_EQ(projectile->param(4), (503 << 8) / 60);
  EXPECT_GT(projectile->param(5), 0) << "thrown upward";
  EXPECT_LT(projectile->param(5), 60 * 256) << "slower than the uncapped arc, which would come down far beyond";
  EXPECT_EQ(projectile->param(6), 750);
  EXPECT_EQ(projectile->param(7), 2000);
  EXPECT_EQ(projectile->z, 256);
  EXPECT_TRUE(projectile->hasFlag(ActorFlags::RESTORED));
  EXPECT_EQ(projectile->player->anim, 2);
  ASSERT_NE(projectile->footprint, nullptr);
  EXPECT_EQ(projectile->footprint->get(0), -50);
  EXPECT_EQ(projectile->footprint->get(1), -50);
  EXPECT_EQ(projectile->footprint->get(2), 100);
  // The shadow is reached through the projectile's neighbours link and starts at the same x.
  auto* shadow = static_cast<cActor*>(projectile->neighbours);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->kind, ActorKind::BARRIER);
  EXPECT_TRUE(shadow->isActive());
  EXPECT_EQ(shadow->player->anim, 10);
  EXPECT_EQ(shadow->x, projectile->x);
}

TEST_F(CreatureSightTest, TheHealthBarShowsOnlyWhileABlowIsFelt) {
  cActorEnemy* creature = makeCreature(400, 300, cActorEnemy::ORDINARY, 0, 40);
  // Fills inside sprites are ignored, so only fills drawn outside any sprite, such as the bar, are
  // collected.
  auto fills = [&] {
    worldkit::PaintRecorder paints(screenGraphics());
    creature->paint();
    std::vector<worldkit::PaintRecord> found;
    for (const worldkit::PaintRecord& record : paints.records()) {
      if (record.is(GraphicsCallKind::fillRect) && !record.insideSprite) found.push_back(record);
    }
    return found;
  };
  // A creature not in state 100 draws no bar, even with its full hit points shown.
  EXPECT_TRUE(fills().empty());
  creature->state = 100;
  creature->shownHp = 20;
  const std::vector<worldkit::PaintRecord> bar = fills();
  ASSERT_EQ(bar.size(), 1u);
  // With a maximum of 40 and 20 shown, the bar is half of 59 px wide, rounded down to 29. It
  // starts at x 371, which is 29 px left of the creature's x of 400.
  EXPECT_EQ(bar[0].values[0], 371);
  EXPECT_EQ(bar[0].values[1], 171);
  EXPECT_EQ(bar[0].values[2], 29) << "half of 59";
  EXPECT_EQ(bar[0].colour & 0xFFFFFF, 0xFF0000);

  creature->setParam(22, 0);
  EXPECT_TRUE(fills().empty()) << "a creature without a maximum draws no bar";
}

}  // namespace
