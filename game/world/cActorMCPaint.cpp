// The player character's painter and class initialiser: the side view's
// palette and struggle gauge, the damage tint, the beam, the overlay, and
// over the focus character the aiming brackets and the mark shown while a
// creature has spotted it.
#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/ASprite.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/world/cActorEnemy.h"
#include "game/world/cActorMC.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Graphics.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/ObjectArray.h"

using namespace shell;

namespace {

// The overlay player is drawn this many pixels above the character's screen position.
constexpr int32_t overlayHeight = 70;
constexpr int32_t gaugeColour = 0xFF0000;
constexpr int32_t spottedText = 227;
constexpr int32_t fontSlot = 5;
constexpr int32_t warningPalette = 5;
constexpr int32_t spottedMarkRise = 40;
// A creature raising the alarm has seen the player.
constexpr int32_t creatureAlarmState = 25;

// Walks layer 0's list and skips actors that are not creatures. A live creature in the alarm state
// is enough; an empty layer gives false.
bool aCreatureHasSpottedThePlayer() {
  for (cActor* actor = cActor::layerHead(0); actor != nullptr; actor = actor->nextInLayer) {
    const cActorEnemy* creature = cActorEnemy::asCreature(actor);
    if (creature != nullptr && !creature->isKilled() && creature->state == creatureAlarmState) return true;
  }
  return false;
}

// Gives null if the allocation fails, so a table row can end up null.
IntArray* offsets(int32_t a, int32_t b, int32_t c) {
  IntArray* entry = newIntArray(3);
  if (entry == nullptr) return nullptr;
  entry->set(0, a);
  entry->set(1, b);
  entry->set(2, c);
  return entry;
}

// The frames after the listed ones carry empty offsets.
ObjectArray* offsetTable(std::initializer_list<std::initializer_list<int32_t>> listed, int32_t frames) {
  // Each listed row fills the next frame from 0. For example, pick-up lists 3 rows for 7 frames,
  // so frames 3 to 6 get zero-length arrays, which offsetsAt reads as no offsets. Each listed row
  // must hold at least three values.
  ObjectArray* table = newObjectArray(frames);
  if (table == nullptr) return nullptr;
  int32_t frame = 0;
  for (const auto& entry : listed) {
    const int32_t* v = entry.begin();
    table->set(frame++, offsets(v[0], v[1], v[2]));
  }
  for (; frame < frames; ++frame) table->set(frame, newIntArray(0));
  return table;
}

}  // namespace

// Builds the shared tables that the pick-up and put-down steps and the aiming code read, so it
// must run before any of them. A failed allocation leaves its field null; the readers check for
// null.
void cActorMC::clinit() {
  cActorMCStatics& shared = worldStatics().cActorMC;
  shared.pickUpOffsets = offsetTable({{180, -2, -85}, {135, -12, -70}, {90, -35, -50}}, 7);
  shared.putDownOffsets = offsetTable({{180, -2, -85}, {190, 10, -83}, {185, -2, -85}, {90, -57, -39}}, 9);
  shared.plainDirections = newIntArray(4);
  if (shared.plainDirections != nullptr) {
    // Fills in the order up, down, left, right, which differs from facingIndexOf's order of up,
    // left, down, right.
    const int32_t masks[] = {DirectionMask::UP, DirectionMask::DOWN, DirectionMask::LEFT, DirectionMask::RIGHT};
    for (int32_t i = 0; i < 4; ++i) shared.plainDirections->set(i, masks[i]);
  }
  shared.targets = newObjectArray(cActorMCStatics::targetCapacity);
  shared.sectorCounts = newIntArray(8);
  shared.aimCandidates = newObjectArray(cActorMCStatics::candidateCapacity);
  // Of the ten slots only 2, 3 and 4 are set here; the rest start at zero.
  shared.aimRing = newIntArray(10);
  if (shared.aimRing != nullptr) {
    shared.aimRing->set(2, 2);
    shared.aimRing->set(3, 48);
    shared.aimRing->set(4, 18);
  }
  shared.hudPoint = newIntArray(2);
}

void cActorMC::paint() {
  if (isKilled() || hasFlag(ActorFlags::HIDDEN)) return;
  const cGamePlayStatics& play = worldStatics().cGamePlay;
  // Pixel position minus the camera gives the screen position, which paintExtras and the carried
  // object also use.
  screenX = getPixelX() - play.cameraPixelX;
  screenY = getPixelY() - play.cameraPixelY;
  if (shellStatics().cGameProgress.sideViewMode) {
    // In side view, palette 3 marks a hurt character that still has hit points.
    palette = hurt && hp > 0 ? 3 : 0;
    paintPlayer(true);
    javax_microedition_lcdui_Graphics* g = loop().graphics;
    // States 114 and 117 show a gauge at the top of the frame rect, or at screenY when there is no
    // rect. The fill width is struggleGauge pixels inside a 120-wide frame.
    if ((state == 114 || state == 117) && g != nullptr) {
      IntArray* frame = getLocalFrameRect();
      const int32_t top = (frame != nullptr ? frame->get(1) : 0) + screenY;
      g->setColor(0);
      g->drawRect(screenX - 61, top - 1, 120, 10);
      g->setColor(gaugeColour);
      g->fillRect(screenX - 60, top, struggleGauge, 10);
    }
  } else if (damageTimeLeft > 0) {
    // damageTimeLeft counts down from 1000, so the strength rises as the timer runs out: 92 at
    // 1000 left, 140 at 500, and 187 at 1. paintHighlighted draws the character in place of
    // paintPlayer while the timer runs.
    const int32_t strength = 92 + (1000 - damageTimeLeft) * 96 / 1000;
    if (shellStatics().cGameProgress.roomFlag) paintHighlighted(0x9B8D79, 0x806555, strength);
    else paintHighlighted(0x008800, 0x006600, strength);
  } else {
    paintPlayer(true);
  }
  // Painted after the character, so the carried object lies over it.
  if (linkedActor != nullptr) linkedActor->paintCarried(screenX, screenY);
  if (partnerIndex == 1) paintBeam();
  // Tiles in front of the character are painted again after the body and the beam so that they
  // cover them. The overlay comes after, so it stays on top.
  repaintOccludingTiles();
  if (overlayActive && overlayPlayer != nullptr) {
    overlayPlayer->x = screenX;
    overlayPlayer->y = screenY - overlayHeight;
    overlayPlayer->paint();
  }
}

void cActorMC::paintExtras() {
  // The carried object is painted with the character itself.
  if (isKilled() || hasFlag(ActorFlags::HIDDEN)) return;
  // The shrinking ring's brackets round partner 1's target while it aims.
  cGameEffectsStatics& effects = worldStatics().cGameEffects;
  // Set on every call, and null when the ring is not shown, so brackets from an earlier frame are
  // not drawn again.
  effects.aimRecord = isRingShown() ? worldStatics().cActorMC.aimRing : nullptr;
  cGame::paintAimBrackets();
  if (!aCreatureHasSpottedThePlayer()) return;
  ASprite* font = spriteAt(fontSlot);
  javax_microedition_lcdui_Graphics* g = loop().graphics;
  String* mark = cGame::getText(spottedText);
  IntArray* frame = getLocalFrameRect();
  // If any piece is missing, the mark is skipped for this frame.
  if (font == nullptr || g == nullptr || mark == nullptr || frame == nullptr) return;
  font->setPalette(warningPalette);
  // Drawn the rise above the frame's top edge, with anchor 3 passed to drawString.
  font->drawString(g, mark, nullptr, screenX, screenY + frame->get(1) - spottedMarkRise, 3, true);
}
