// Effect animations anchored to a world x, the timed notice, the marker over
// an actor, the carried-object icon and the aim brackets.
#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/world/cActorMC.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/DebugLog.h"
#include "runtime/object/ObjectFactory.h"

namespace {

// Every method here works on one set of effect fields kept in the shared world statics, reached
// through these accessors on each call, rather than on fields of a cGameWorld object.
cGameEffectsStatics& effects() { return worldStatics().cGameEffects; }
cGameNoticeStatics& notice() { return shellStatics().cGameNotice; }
cGamePlayStatics& play() { return worldStatics().cGamePlay; }
int32_t timeStep() { return shellStatics().cGameLoop.timeStep; }

// Any slot reads as empty while the player array is dropped, so a scan of the slots needs no
// separate check that the arrays exist.
CVLibPlayer* effectPlayer(int32_t slot) {
  ObjectArray* players = effects().effectPlayers;
  return players != nullptr ? static_cast<CVLibPlayer*>(players->get(slot)) : nullptr;
}

// Builds the four parallel slot arrays on first use and returns true at once if the player array
// is already there. On a failed allocation only effectPlayers is reset, and the other methods test
// only that array, so the set as a whole counts as absent.
bool makeEffectArrays() {
  cGameEffectsStatics& state = effects();
  if (state.effectPlayers != nullptr) return true;
  state.effectPlayers = newObjectArray(cGameEffectsStatics::effectSlots);
  state.effectTimeLeft = newIntArray(cGameEffectsStatics::effectSlots);
  state.effectWorldX = newIntArray(cGameEffectsStatics::effectSlots);
  state.effectAtTop = newByteArray(cGameEffectsStatics::effectSlots);
  if (state.effectPlayers == nullptr || state.effectTimeLeft == nullptr || state.effectWorldX == nullptr ||
      state.effectAtTop == nullptr) {
    state.effectPlayers = nullptr;
    return false;
  }
  // A world x of -1 marks a slot holding no effect; removeEffect writes the same value back.
  for (int32_t i = 0; i < cGameEffectsStatics::effectSlots; ++i) state.effectWorldX->set(i, -1);
  return true;
}

// Dropping the arrays clears every effect at once; the next spawnEffect builds a fresh set.
void dropEffectArrays() {
  cGameEffectsStatics& state = effects();
  state.effectPlayers = nullptr;
  state.effectTimeLeft = nullptr;
  state.effectWorldX = nullptr;
  state.effectAtTop = nullptr;
}

// Returns null if allocation fails, and each caller then shows nothing.
CVLibPlayer* newLoopingPlayer(ASprite* sprite, int32_t anim) {
  auto* player = newObject<CVLibPlayer>();
  if (player == nullptr) return nullptr;
  player->setSprite(sprite);
  player->setAnim(anim, -1);
  return player;
}

}  // namespace

// The ms value is the lifetime that updateEffects counts down, and worldX is kept so the effect
// stays put in the world while the camera pans.
void cGameWorld::spawnEffect(int32_t spriteIndex, int32_t anim, int32_t ms, int32_t worldX, bool atTop) {
  if (spriteIndex < 0 || anim < 0) return;
  // Level data and scripts name the sprite: an empty or unknown slot plays
  // nothing.
  ASprite* sprite = shell::spriteAt(spriteIndex);
  if (sprite == nullptr) {
    debugLog("Effect sprite %d is not loaded", spriteIndex);
    return;
  }
  // The arrays must exist before the slot search, because findFreeEffectSlot answers -1 while they
  // are absent.
  if (!makeEffectArrays()) return;
  const int32_t slot = findFreeEffectSlot();
  // When every slot is busy, the new effect is dropped and no running one is replaced.
  if (slot < 0) return;
  CVLibPlayer* player = newLoopingPlayer(sprite, anim);
  if (player == nullptr) return;
  cGameEffectsStatics& state = effects();
  state.effectPlayers->set(slot, player);
  state.effectTimeLeft->set(slot, ms);
  state.effectWorldX->set(slot, worldX);
  state.effectAtTop->set(slot, atTop ? 1 : 0);
  // Screen x is world x minus the camera: worldX 900 with the camera at 600 paints at 300. The y
  // is fixed at 25 or 450.
  player->x = worldX - play().cameraPixelX;
  player->y = atTop ? 25 : 450;
}

// Takes the lowest empty slot in index order.
int32_t cGameWorld::findFreeEffectSlot() {
  if (effects().effectPlayers == nullptr) return -1;
  for (int32_t i = 0; i < cGameEffectsStatics::effectSlots; ++i) {
    if (effectPlayer(i) == nullptr) return i;
  }
  return -1;
}

// effectAtTop is left as it was; spawnEffect overwrites it before the slot is used again.
void cGameWorld::removeEffect(int32_t slot) {
  cGameEffectsStatics& state = effects();
  if (state.effectPlayers == nullptr || slot < 0 || slot >= cGameEffectsStatics::effectSlots) return;
  state.effectPlayers->set(slot, nullptr);
  state.effectTimeLeft->set(slot, 0);
  state.effectWorldX->set(slot, -1);
}

void cGameWorld::updateEffects() {
  cGameEffectsStatics& state = effects();
  if (state.effectPlayers == nullptr) return;
  const int32_t step = timeStep();
  // With fullSpeedAnimation off, animations run at 10/16 of the step: a step of 32 advances them
  // by 20, while lifetimes still drop by the full 32.
  const int32_t animationStep = shellStatics().cGameShared.fullSpeedAnimation ? step : step * 10 / 16;
  bool anyLeft = false;
  for (int32_t i = 0; i < cGameEffectsStatics::effectSlots; ++i) {
    CVLibPlayer* player = effectPlayer(i);
    if (player == nullptr) continue;
    player->update(animationStep);
    const int32_t left = state.effectTimeLeft->get(i) - step;
    state.effectTimeLeft->set(i, left);
    // The screen x is recomputed every update from the stored world x, so effects follow the
    // camera's pans.
    player->x = state.effectWorldX->get(i) - play().cameraPixelX;
    // An effect spawned with 0 ms or less still lives until the first update, which then removes
    // it.
    if (left < 1) removeEffect(i);
    else anyLeft = true;
  }
  // anyLeft also stays false when every slot was already empty, so the arrays are dropped and
  // painting stops until the next spawn.
  if (!anyLeft) dropEffectArrays();
}

void cGameWorld::paintEffects() {
  if (effects().effectPlayers == nullptr) return;
  for (int32_t i = 0; i < cGameEffectsStatics::effectSlots; ++i) {
    CVLibPlayer* player = effectPlayer(i);
    // A player whose anim is negative is kept but not painted.
    if (player != nullptr && player->anim >= 0) player->paint();
  }
}

// noticeY is reset even for a null text. A null text keeps the earlier text and time, and any call
// without both an icon sprite and an icon anim of 0 or more clears the earlier icon.
void cGameWorld::showNotice(String* text, int32_t ms, ASprite* iconSprite, int32_t iconAnim) {
  cGameNoticeStatics& state = notice();
  state.noticeY = 0;
  if (text == nullptr) return;
  state.noticeText = text;
  state.noticeRemaining = ms;
  state.noticeIcon = iconSprite != nullptr && iconAnim >= 0 ? newLoopingPlayer(iconSprite, iconAnim) : nullptr;
}

void cGameWorld::showHint(int32_t textId, int32_t ms, bool raw) {
  notice().noticeY = 0;
  if (textId < 0) return;
  // A non-raw id is shifted by 272 before lookup, so id 5 reads text 277. An id with no text shows
  // nothing.
  if (String* text = cGame::getText(raw ? textId : textId + 272)) showNotice(text, ms, nullptr, -1);
}

bool cGameWorld::isHintShown() { return notice().noticeText != nullptr; }

void cGameWorld::updateNotice() {
  cGameNoticeStatics& state = notice();
  // The countdown holds while cGame::isNoticeWaiting is true; once it reaches zero or below,
  // clearHint ends the notice.
  if (state.noticeText == nullptr || cGame::isNoticeWaiting()) return;
  state.noticeRemaining -= timeStep();
  if (state.noticeRemaining <= 0) clearHint();
}

void cGameWorld::paintActorMarker() {
  cGameEffectsStatics& state = effects();
  // While someone speaks a touch goes to the conversation, not to what is
  // marked; the marker would only stand over the speaker's face.
  if (state.markerShown && state.markerPlayer != nullptr && !cGame::isConversationActive()) {
    // The marker is stored in world pixels and moved into screen space on both axes; markerPainted
    // is set only on frames where it is drawn.
    state.markerPlayer->x = state.markerX - play().cameraPixelX;
    state.markerPlayer->y = state.markerY - play().cameraPixelY;
    state.markerPlayer->paint();
    state.markerPainted = true;
  }
  cActor* focus = play().focusActor;
  // The carried icon belongs to the focus character and is drawn only when that actor is a
  // cActorMC, at a fixed screen place.
  if (focus == nullptr || !state.carriedIconShown || !Object::instanceOf(focus, classid::cActorMC)) return;
  CVLibPlayer* icon = static_cast<cActorMC*>(focus)->carriedIcon;
  if (icon == nullptr) return;
  icon->x = 400;
  icon->y = 412;
  icon->paint();
}

void cActorMC::showCarriedIcon(int32_t anim) {
  // The player is created once with sprite 27 and reused afterwards. If allocation fails, the
  // shared flag is left unchanged.
  if (carriedIcon == nullptr) {
    carriedIcon = newObject<CVLibPlayer>();
    if (carriedIcon == nullptr) return;
    carriedIcon->setSprite(shell::spriteAt(27));
  }
  carriedIcon->setAnimEx(anim, 1, true);
  // The shown flag sits in shared statics, not in the actor, so it governs whichever character
  // holds the focus.
  worldStatics().cGameEffects.carriedIconShown = true;
}

void cActorMC::updateCarriedIcon() {
  if (worldStatics().cGameEffects.carriedIconShown && carriedIcon != nullptr) carriedIcon->update(timeStep());
}

void cActorMC::hideCarriedIcon() {
  worldStatics().cGameEffects.carriedIconShown = false;
  // Dropping the player means the next showCarriedIcon creates a fresh one.
  carriedIcon = nullptr;
}

void cGameWorld::paintAimBrackets() {
  cGameEffectsStatics& state = effects();
  IntArray* record = state.aimRecord;
  // The record needs 9 ints: index 0 is the bracket size, and indexes 7 and 8 give the centre.
  if (record == nullptr || record->length() < 9) return;
  if (state.aimCornerPlayer == nullptr) {
    state.aimCornerPlayer = newObject<CVLibPlayer>();
    if (state.aimCornerPlayer == nullptr) return;
    state.aimCornerPlayer->setSprite(shell::spriteAt(27));
  }
  // One player paints all four corners, with its anim and place changed before each paint.
  CVLibPlayer* corner = state.aimCornerPlayer;
  const int32_t size = record->get(0);
  const int32_t half = size / 2;
  const int32_t x = record->get(7);
  const int32_t y = record->get(8) - 40;
  // Example: size 40 at (200, 300) gives half 20 and y 260. The corners sit at x 180 and 220 and y
  // 204 and 244, and anims 52 to 55 are used, since the size is not below 30.
  const int32_t firstAnim = size < 30 ? 48 : 52;
  const int32_t cornerX[4] = {x - half, x + half, x - half, x + half};
  const int32_t cornerY[4] = {y - half - 36, y - half - 36, y + half - 36, y + half - 36};
  for (int32_t i = 0; i < 4; ++i) {
    corner->setAnim(firstAnim + i, -1);
    corner->x = cornerX[i];
    corner->y = cornerY[i];
    corner->paint();
  }
}

// Resets the marker, particles, every effect and the hint in one call.
void cGameWorld::clearTransientEffects() {
  cGameEffectsStatics& state = effects();
  resetActionMarker();
  state.particleX = nullptr;
  state.particleY = nullptr;
  state.particleMode = 0;
  state.particlesStopping = false;
  dropEffectArrays();
  clearHint();
}
