// What a creature sees: the sight test, and the view cone traced against
// the walls and drawn over the scene.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/world/cActorEnemy.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Graphics.h"
#include "runtime/lang/Arrays.h"

namespace {

// A light edge over a dark one reads on grass, stone and water alike.
constexpr int32_t coneColour = 0xFFF07A;
constexpr int32_t coneShadow = 0x1A1A10;
constexpr int32_t cellSize = 32;
constexpr int32_t solidMask = 1;
constexpr int32_t quarterTurn = 64;
constexpr int32_t halfTurn = 128;
// Down the screen a wall's foot hides less: a cone carrier sees round a
// point this far below its feet too.
constexpr int32_t loweredBy = 50;
// coneWork: the ray count, 1 when the fan goes all round, then each ray's
// end (dx, dy) from the feet.
constexpr int32_t coneHeader = 2;

int32_t sine(int32_t angle) { return cGame::cosLookup(quarterTurn - angle); }

bool withinTraceBounds(int64_t px, int64_t py) { return px >= 0 && px <= 204800 && py >= 0 && py <= 122880; }

int32_t roundToPixel(int64_t v) { return static_cast<int32_t>((v + 128) >> 8); }

// How wide (degrees each side) and how far a creature sees an actor: one
// bound to something is seen wider and farther.
struct Sight {
  int64_t halfAngle;
  int64_t reachSquared;
};

Sight sightOf(int32_t halfAngle, int32_t cells, bool bound) {
  if (bound) return {80, int64_t{cells} * cells * 25600 / 16};
  const int64_t reach = int64_t{cells} * cellSize;
  return {halfAngle, reach * reach};
}

// Whether a direction (256ths of a turn, as angleBetween gives it) is in
// view: its difference from the view is counted in whole degrees.
bool inView(int32_t direction, int32_t viewAngle, int64_t halfAngle) {
  const int32_t difference = std::abs(direction - viewAngle) * 360 / 256 % 360;
  return difference <= halfAngle || difference >= 360 - halfAngle;
}

bool inReach(int64_t dx, int64_t dy, int64_t reachSquared, bool lowered) {
  if (dx * dx + dy * dy < reachSquared) return true;
  const int64_t below = dy - loweredBy;
  return lowered && dx * dx + below * below < reachSquared;
}

// How far along a unit direction (uy down the screen) inReach holds.
double reachAlong(double uy, double reachSquared, bool lowered) {
  double reach = std::sqrt(reachSquared);
  const double b = loweredBy * uy;
  const double rest = b * b - double{loweredBy} * loweredBy + reachSquared;
  if (lowered && rest >= 0) reach = std::max(reach, b + std::sqrt(rest));
  return reach;
}

}  // namespace

bool cActorEnemy::sees(cActor* actor) {
  if (actor == nullptr || actor->hp < 1) return false;
  const Sight sight = sightOf(param(23), param(24), actor->boundActor != nullptr);
  const int32_t angle = cGame::angleBetween(getPixelX(), getPixelY(), actor->getPixelX(), actor->getPixelY(), true);
  if (!inView(angle, viewAngle, sight.halfAngle)) return false;
  const int64_t dx = int64_t{actor->getPixelX()} - getPixelX();
  const int64_t dy = int64_t{actor->getPixelY()} - getPixelY();
  return inReach(dx, dy, sight.reachSquared, hasOption(OPTION_VIEW_CONE)) && hasClearLine(actor, solidMask);
}

// The cone is a fan of rays, one every 256th of a turn, over each direction
// the sight test takes in and one more each side: a point's direction is
// rounded to whole 256ths before the test. Each ray goes a pixel beyond
// what the test sees along it, so that the drawn cone holds every place
// where the target is seen, and stops at the first wall.
void cActorEnemy::traceCone(cActor* target) {
  const Sight sight = sightOf(param(23), param(24), target != nullptr && target->boundActor != nullptr);
  const bool lowered = hasOption(OPTION_VIEW_CONE);
  auto takesIn = [&](int32_t offset) {
    const int32_t direction = (viewAngle + offset) & 255;
    // A direction just below east comes as 256 as well as 0.
    return inView(direction, viewAngle, sight.halfAngle) ||
           (direction == 0 && inView(256, viewAngle, sight.halfAngle));
  };
  int32_t low = 0;
  int32_t count = 0;
  bool allRound = false;
  if (takesIn(0)) {
    int32_t high = 0;
    while (low > -halfTurn && takesIn(low - 1)) --low;
    while (high < halfTurn && takesIn(high + 1)) ++high;
    --low;
    ++high;
    allRound = high - low >= 256;
    if (allRound) {
      low = -halfTurn;
      high = halfTurn;
    }
    count = high - low + 1;
  }
  const int32_t needed = coneHeader + 2 * count;
  if (coneWork == nullptr || coneWork->length() < needed) {
    IntArray* grown = newIntArray(needed);
    if (grown == nullptr) return;
    coneWork = grown;
  }
  coneWork->set(0, 0);
  coneWork->set(1, allRound ? 1 : 0);
  const int32_t apexX = getPixelX();
  const int32_t apexY = getPixelY();
  bool anyInside = withinTraceBounds(apexX, apexY);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t direction = viewAngle + low + i;
    const double cx = cGame::cosLookup(direction);
    const double cy = -sine(direction);
    const double norm = std::sqrt(cx * cx + cy * cy);
    int64_t fx = 0;
    int64_t fy = 0;
    if (norm > 0) {
      const double reach = reachAlong(cy / norm, static_cast<double>(sight.reachSquared), lowered) + 1;
      fx = std::llround(cx / norm * reach);
      fy = std::llround(cy / norm * reach);
    }
    anyInside = anyInside || withinTraceBounds(apexX + fx, apexY + fy);
    coneWork->set(coneHeader + 2 * i, static_cast<int32_t>(fx));
    coneWork->set(coneHeader + 2 * i + 1, static_cast<int32_t>(fy));
  }
  if (!anyInside) return;
  for (int32_t i = 0; i < count; ++i) {
    const int64_t fx = coneWork->get(coneHeader + 2 * i);
    const int64_t fy = coneWork->get(coneHeader + 2 * i + 1);
    const int64_t steps = (std::max(std::llabs(fx) / cellSize, std::llabs(fy) / cellSize) + 1) * 2;
    const int64_t stepX = fx * 256 / steps;
    const int64_t stepY = fy * 256 / steps;
    int64_t px = int64_t{apexX} << 8;
    int64_t py = int64_t{apexY} << 8;
    int64_t dx = fx;
    int64_t dy = fy;
    for (int64_t s = 0; s < steps; ++s) {
      px += stepX;
      py += stepY;
      const int32_t column = roundToPixel(px) / cellSize;
      const int32_t row = roundToPixel(py) / cellSize;
      if (!cGame::testCollision(column, row, solidMask)) continue;
      dx = roundToPixel(px) - apexX;
      dy = roundToPixel(py) - apexY;
      if (dy > 0 && stepY != 0) {
        dx += (loweredBy * 256 * stepX / stepY + 128) >> 8;
        dy += loweredBy;
      }
      break;
    }
    if (std::llabs(dx) > std::llabs(fx)) dx = fx;
    if (std::llabs(dy) > std::llabs(fy)) dy = fy;
    coneWork->set(coneHeader + 2 * i, static_cast<int32_t>(dx));
    coneWork->set(coneHeader + 2 * i + 1, static_cast<int32_t>(dy));
  }
  coneWork->set(0, count);
}

void cActorEnemy::paintCone() {
  if (isDefeated() || state == 100 || !hasOption(OPTION_VIEW_CONE) || !isOnScreen()) return;
  javax_microedition_lcdui_Graphics* g = shellStatics().cGameLoop.graphics;
  if (g == nullptr || coneWork == nullptr || coneWork->length() < coneHeader) return;
  const int32_t count = coneWork->get(0);
  if (count < 2 || coneWork->length() < coneHeader + 2 * count) return;
  const bool allRound = coneWork->get(1) != 0;
  // From the feet, where the sight test measures from: standing inside
  // the drawn cone is being seen, and outside it is not.
  const int32_t apexX = screenX;
  const int32_t apexY = screenY;
  auto endX = [&](int32_t i) { return apexX + coneWork->get(coneHeader + 2 * i); };
  auto endY = [&](int32_t i) { return apexY + coneWork->get(coneHeader + 2 * i + 1); };
  for (int32_t pass = 0; pass < 2; ++pass) {
    const int32_t d = pass == 0 ? 1 : 0;
    g->setColor(pass == 0 ? coneShadow : coneColour);
    if (!allRound) {
      for (int32_t w = 0; w < 2; ++w) {
        g->drawLine(apexX + w, apexY + d, endX(0) + w, endY(0) + d);
        g->drawLine(apexX + w, apexY + d, endX(count - 1) + w, endY(count - 1) + d);
      }
    }
    for (int32_t i = 0; i + 1 < count; ++i) g->drawLine(endX(i), endY(i) + d, endX(i + 1), endY(i + 1) + d);
  }
}

void cActorEnemy::paintCones() {
  for (cActor* actor = layerHead(0); actor != nullptr; actor = actor->nextInLayer) {
    cActorEnemy* creature = asCreature(actor);
    if (creature == nullptr || creature->isKilled() || creature->hasFlag(ActorFlags::HIDDEN)) continue;
    if (creature->isActive()) creature->paintCone();
  }
}
