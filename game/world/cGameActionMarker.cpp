// The action marker: shown over what a touch of the big button acts on
// (the player character's touch aim), with the button's icon, a small gap
// above the top of what that actor paints. Also the test that keeps the
// action button away in some story situations.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/ASprite.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/world/cActorEnemy.h"
#include "game/world/cActorMC.h"
#include "game/world/cActorNPC.h"
#include "runtime/object/ObjectFactory.h"

namespace {

// The marker's lowest row over the top of what it marks.
constexpr int32_t markerGap = 6;
// Where the marked actor paints nothing to measure.
constexpr int32_t fallbackHeight = 100;
// The parts of the top bar, on the screen: columns and the row under them.
struct BarPart {
  int32_t left, right, bottom;
};
constexpr BarPart topBar[] = {
    {0, 315, 112},   // the portrait, the gauges and the item shortcut
    {400, 510, 62},  // the coin count
    {620, 800, 88},  // the satchel and the menu
};

namespace Reason {
constexpr int32_t machineHit = 11;
constexpr int32_t plain = 5;
constexpr int32_t sideActionA = 67;
constexpr int32_t sideActionB = 69;
constexpr int32_t sideLowered = 68;
constexpr int32_t sideRaised = 70;
}  // namespace Reason

cGameEffectsStatics& marker() { return worldStatics().cGameEffects; }

bool sideViewMode() { return shellStatics().cGameProgress.sideViewMode; }

cActor* markerCandidate(cActorMC* player) {
  const TouchAim aim = player->touchAim();
  if (aim.look != TouchLook::nothing) {
    if (aim.use == TouchUse::block) marker().markerForced = true;
    return aim.actor;
  }
  if (sideViewMode()) {
    cActor* target = cGame::sideViewTarget();
    return target != nullptr ? target : player;
  }
  return nullptr;
}

// Each that applies replaces the one before.
void showSideViewReasons(cActorMC* player, cActor* candidate) {
  if (player->hasSideViewAction(0)) {
    cGame::showActorMarker(candidate, 0, markerGap, Reason::sideActionA);
  } else if (player->hasSideViewAction(1)) {
    cGame::showActorMarker(candidate, 0, markerGap, Reason::sideActionB);
  }
  if (player->state == 115 || player->state == 116) {
    cGame::showActorMarker(candidate, 0, markerGap, Reason::sideRaised);
  }
  if (player->state == 114 || player->state == 117) {
    cGame::showActorMarker(candidate, 0, markerGap, Reason::sideLowered);
  }
  if (candidate->behaviourMode == 2 && candidate->isMachineHit()) {
    cGame::showActorMarker(candidate, 0, markerGap, Reason::machineHit);
  }
}

constexpr int32_t markerSlot = 51;

// Icons of the marker sprite.
namespace Icon {
constexpr int32_t alert = 0;
constexpr int32_t talk = 1;
constexpr int32_t act = 2;
constexpr int32_t pointDown = 5;
constexpr int32_t pointUp = 6;
}  // namespace Icon

int32_t markerIcon(int32_t reason) {
  const int32_t p = shellStatics().cGameProgress.chapter;
  if (p == 1 || p == 6) {
    if (reason == Reason::sideRaised) return Icon::pointUp;
    if (reason == Reason::sideActionB) return Icon::pointDown;
  }
  cActor* focus = worldStatics().cGamePlay.focusActor;
  if (focus == nullptr || Object::instanceOf(focus, classid::cActorMC) == 0) return Icon::alert;
  switch (static_cast<cActorMC*>(focus)->touchAim().look) {
    case TouchLook::act: return Icon::act;
    case TouchLook::talk: return Icon::talk;
    case TouchLook::nothing: break;
  }
  return Icon::alert;
}

struct Box {
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  bool empty() const { return left > right || top > bottom; }
  Box at(int32_t x, int32_t y) const { return empty() ? *this : Box{left + x, top + y, right + x, bottom + y}; }
  bool meets(const Box& o) const {
    return !empty() && !o.empty() && left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};

// What anim of player's sprite paints over all its aframes, from the point
// it is painted at; empty when it paints nothing. All aframes, so that a
// marker placed by it clears the head however it bobs.
Box paintedBox(CVLibPlayer* player, int32_t anim) {
  ASprite* sprite = player != nullptr ? player->sprite : nullptr;
  if (sprite == nullptr) return {};
  const ASprite::PaintedBounds bounds = sprite->getAnimBounds(anim, player->flags);
  if (bounds.empty()) return {};
  return {bounds.minX, bounds.minY, bounds.maxX, bounds.maxY};
}

Box paintedBox(cActor* actor) {
  if (actor == nullptr || actor->player == nullptr) return {};
  return paintedBox(actor->player, actor->player->anim).at(actor->getPixelX(), actor->getPixelY());
}

// How far the icon at (x, y) in the room must go down to leave the top bar.
int32_t barPush(const Box& icon, int32_t x, int32_t y) {
  const cGamePlayStatics& play = worldStatics().cGamePlay;
  const Box shown = icon.at(x - play.cameraPixelX, y - play.cameraPixelY);
  int32_t push = 0;
  for (const BarPart& part : topBar) {
    if (shown.left <= part.right && part.left <= shown.right && shown.top + push < part.bottom) {
      push = part.bottom - shown.top;
    }
  }
  return push;
}

// Where the top bar leaves no room over the head, the marker stands beside
// the head, the side away from the character first, where that is clear of
// the bar and of the character. Failing that, a thing is marked on its top
// below the bar, but a person beside the head on the side away from the
// character, below the bar there: never on a face.
void keepOffTheTopBar(cActor* actor, cActor* focus, const Box& icon, const Box& marked, int32_t gap, int32_t& x,
                      int32_t& y) {
  if (marked.empty()) {
    y += barPush(icon, x, y);
    return;
  }
  const Box character = focus != actor ? paintedBox(focus) : Box{};
  int32_t sides[2] = {marked.right + gap - icon.left, marked.left - gap - icon.right};
  if (focus != nullptr && focus->getPixelX() > actor->getPixelX()) std::swap(sides[0], sides[1]);
  const int32_t level = marked.top - icon.top;
  for (int32_t side : sides) {
    if (barPush(icon, side, level) == 0 && !icon.at(side, level).meets(character)) {
      x = side;
      y = level;
      return;
    }
  }
  if (Object::instanceOf(actor, classid::cActorNPC) != 0) {
    x = sides[0];
    y = level + barPush(icon, sides[0], level);
  } else {
    y += barPush(icon, x, y);
  }
}

}  // namespace

void cGame::showActorMarker(cActor* actor, int32_t dx, int32_t gap, int32_t reason) {
  if (actor == nullptr) return;
  cGameEffectsStatics& state = marker();
  state.markerActor = actor;
  if (state.markerPlayer == nullptr) {
    state.markerPlayer = newObject<CVLibPlayer>();
    if (state.markerPlayer == nullptr) return;
    state.markerPlayer->setSprite(shell::spriteAt(markerSlot));
  }
  const int32_t anim = markerIcon(reason);
  state.markerPlayer->setAnim(anim, -1);
  // Its lowest row gap px over the actor's painted top; over an actor that
  // paints nothing to measure, at a fixed height.
  const Box icon = paintedBox(state.markerPlayer, anim);
  const Box marked = paintedBox(actor);
  int32_t x = dx + actor->getPixelX();
  int32_t y = actor->getPixelY() - fallbackHeight;
  if (!marked.empty()) y = marked.top - gap - (icon.empty() ? 0 : icon.bottom);
  // Over something the character stands on (a socket under its feet) it
  // would hide the character's face: it goes over its head instead. Beside
  // the character it stays over the thing.
  cActor* focus = worldStatics().cGamePlay.focusActor;
  if (focus != actor && focus != nullptr && !icon.empty() &&
      std::abs(x - focus->getPixelX()) <= (icon.right - icon.left) / 2) {
    const Box character = paintedBox(focus);
    if (icon.at(x, y).meets(character)) y = std::min(y, character.top - gap - icon.bottom);
  }
  if (!icon.empty() && barPush(icon, x, y) > 0) keepOffTheTopBar(actor, focus, icon, marked, gap, x, y);
  state.markerX = x;
  state.markerY = y;
  state.markerShown = true;
}

bool cGame::isActionButtonSuppressed() {
  const int32_t p = shellStatics().cGameProgress.chapter;
  if (p == 3 || p == 7) return true;
  cActor* t = worldStatics().cGameRoom.targetActor;
  if (cGame::timedPhase() == -2 && cGame::isProgressAt3Or7() && t != nullptr && !t->isKilled()) return true;
  return cGame::isProgressAt9() && t != nullptr && Object::instanceOf(t, classid::cActorEnemy) != 0 &&
         static_cast<cActorEnemy*>(t)->isOutOfPlay();
}

void cGameWorld::resetActionMarker() {
  cGameEffectsStatics& state = marker();
  state.markerShown = false;
  state.markerActor = nullptr;
  state.markerPlayer = nullptr;
  state.markerForced = false;
  state.markerPainted = false;
}

void cGameWorld::updateActionMarker() {
  cActor* focus = worldStatics().cGamePlay.focusActor;
  if (focus == nullptr || Object::instanceOf(focus, classid::cActorMC) == 0) {
    resetActionMarker();
    return;
  }
  auto* player = static_cast<cActorMC*>(focus);
  cActor* candidate = markerCandidate(player);
  cGameEffectsStatics& state = marker();
  if (candidate == nullptr) {
    // Nothing a touch would act on: the marker must not go on pointing at
    // what was in reach (or is gone: a pushable sunk, a hotspot picked up).
    state.markerShown = false;
    state.markerActor = nullptr;
    return;
  }
  const bool alreadyMarked = state.markerShown && state.markerActor == candidate;
  // Placed again each frame: it follows a block pushed or a person walking.
  if (sideViewMode()) showSideViewReasons(player, candidate);
  else cGame::showActorMarker(candidate, 0, markerGap, Reason::plain);
  if (alreadyMarked && state.markerPlayer != nullptr) cGame::updateAnimTimed(state.markerPlayer);
}
