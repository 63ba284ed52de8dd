// Speech balloons: a line over an actor's head for a while, then a silent
// pause in which the actor counts as speaking.
#include <algorithm>
#include <cstdlib>

#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/ASprite.h"
#include "game/toolkit/ASpriteStatics.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/toolkit/ToolkitStatics.h"
#include "game/world/cActor.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Graphics.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/String.h"

namespace {

constexpr int32_t silentPause = -1;
constexpr int32_t pauseMillis = 10000;
constexpr int32_t chatterMillis = 3000;
constexpr int32_t fontSlot = 5;
constexpr int32_t tailSlot = 12;
constexpr int32_t wrapWidth = 380;

// The HUD a balloon keeps clear of: the top bar's portrait and bars, coin
// icon and count, satchel and menu (each reaching down to y 112), the pad at
// the lower left and the big button at the lower right.
constexpr int32_t topBarBottom = 112;
constexpr int32_t topSpans[][2] = {{0, 310}, {422, 512}, {624, 700}, {720, 800}};
constexpr int32_t padRight = 252, padTop = 245;
constexpr int32_t buttonLeft = 538, buttonRight = 702, buttonTop = 308;

bool meetsTopBar(int32_t x, int32_t y, int32_t w) {
  if (y >= topBarBottom) return false;
  for (const auto& span : topSpans)
    if (x < span[1] && x + w > span[0]) return true;
  return false;
}

// The balloon moved beside a control it would run under: along the top bar
// into a gap close by that holds it, else below the bar; beside the pad or
// the big button, or above both when neither side has room. Below the bar
// it must still end above bottomLimit (a conversation's box): where it
// would not, a gap of the bar that holds it is taken however far it is.
void keepClearOfControls(int32_t& x, int32_t& y, int32_t w, int32_t h, int32_t bottomLimit) {
  const auto underButton = [&] { return x < buttonRight && x + w > buttonLeft && y + h > buttonTop; };
  const auto underPad = [&] { return x < padRight && y + h > padTop; };
  if (underButton()) x = std::max(buttonLeft - w, 0);
  if (underPad()) x = padRight;
  if (underButton() || underPad()) y = std::min(y, padTop - h);
  if (!meetsTopBar(x, y, w)) return;
  int32_t best = -1;
  for (const auto& span : topSpans) {
    for (const int32_t candidate : {span[0] - w, span[1]}) {
      if (candidate < 0 || candidate + w > 800 || meetsTopBar(candidate, y, w)) continue;
      if (best < 0 || std::abs(candidate - x) < std::abs(best - x)) best = candidate;
    }
  }
  const bool belowFits = topBarBottom + h <= bottomLimit;
  if (best >= 0 && (std::abs(best - x) <= std::max(w / 2, 80) || !belowFits)) x = best;
  else y = topBarBottom;
}

// The balloons already painted this frame: a later one moves below any it
// would cover, so two lines never print over each other.
struct Placed {
  int32_t x, y, w, h;
};
constexpr int32_t placedCapacity = 8;
Placed placed[placedCapacity];
int32_t placedCount = 0;

void keepClearOfOtherBalloons(int32_t x, int32_t& y, int32_t w, int32_t h) {
  for (bool moved = true; moved;) {
    moved = false;
    for (int32_t i = 0; i < placedCount; ++i) {
      const Placed& other = placed[i];
      if (x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h) {
        y = other.y + other.h + 2;
        moved = true;
      }
    }
  }
}

void recordPlaced(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (placedCount < placedCapacity) placed[placedCount++] = {x, y, w, h};
}

// How far the tail hangs below the balloon's box.
int32_t tailDrop() {
  const ASprite* tail = worldStatics().cGamePlay.balloonTailFrame;
  if (tail == nullptr || tail->getFrameCount() < 1) return 0;
  return std::max(tail->getFrameY(0) + tail->getFrameHeight(0), 0);
}

int32_t lineCount(String* text) {
  int32_t lines = 1;
  for (int32_t i = 0; i < text->length(); ++i) lines += text->charAt(i) == u'\n' ? 1 : 0;
  return lines;
}

}  // namespace

void cActor::setBalloon(int32_t textId, int32_t ms, int32_t dxPlus1, int32_t dy) {
  balloon = newIntArray(4);
  if (balloon == nullptr) return;
  balloon->set(0, textId);
  balloon->set(1, ms < 0 ? 0x7FFFFFFF : ms);
  balloon->set(2, dxPlus1);
  balloon->set(3, dy);
}

void cActor::tickBalloon() {
  if (balloon == nullptr) return;
  // A balloon set for ever is never counted down.
  if (balloon->get(1) == 0x7FFFFFFF) return;
  const int32_t left = balloon->get(1) - shellStatics().cGameLoop.timeStep;
  balloon->set(1, left);
  if (left >= 1) return;
  if (balloon->get(0) >= 0) setBalloon(silentPause, pauseMillis, 0, 0);
  else balloon = nullptr;
}

void cActor::chatter(IntArray* textIds, int32_t percent) {
  if (balloon != nullptr) return;
  int32_t text = silentPause;
  if (cGame::randomInRange(0, 100) < percent && textIds != nullptr && textIds->length() > 0) {
    text = textIds->get(cGame::randomInRange(0, textIds->length()));
  }
  setBalloon(text, chatterMillis, 0, 0);
}

void cActor::paintOwnBalloon() {
  if (balloon == nullptr || balloon->get(0) < 0) return;
  paintBalloon(this, cGame::getText(balloon->get(0)), balloon->get(2) - 1, balloon->get(3));
}

void cActor::paintBalloon(cActor* actor, String* text, int32_t dx, int32_t dy) {
  ASprite* font = shell::spriteAt(fontSlot);
  javax_microedition_lcdui_Graphics* g = shellStatics().cGameLoop.graphics;
  if (actor == nullptr || text == nullptr || font == nullptr || g == nullptr) return;
  IntArray* frame = actor->getFrameRect();
  if (frame == nullptr) return;
  String* wrapped = font->wrapTextToString(text, wrapWidth);
  if (wrapped == nullptr) return;
  font->measureText(wrapped, nullptr);
  const int32_t textWidth = toolkitStatics().ASprite.measuredWidth;
  const int32_t textHeight = lineCount(wrapped) * (font->getLineHeight() + font->getLineGap());
  const int32_t w = std::max(textWidth + 20, 60);
  const int32_t h = std::max(textHeight + 20, 40);
  int32_t x = actor->screenX - w / 2 + dx;
  int32_t y = actor->screenY - (frame->get(3) - frame->get(1)) - h + dy - 10;
  const bool framed = cGame::isCutsceneActive() && cGame::cutsceneTransition() != -1;
  const int32_t topLimit = framed ? 50 : 0;
  // A conversation's box covers the screen below its top: the balloon, tail
  // and all, stays whole above it.
  const int32_t boxTop = cGame::conversationBoxTop();
  const int32_t bottomLimit = boxTop < 480 ? std::min(framed ? 430 : 480, boxTop - tailDrop()) : framed ? 430 : 480;
  y = std::max(y, topLimit);
  if (y + h > bottomLimit) y = bottomLimit - h;
  x = std::max(x, 0);
  if (x + w > 800) x = 800 - w;
  keepClearOfControls(x, y, w, h, bottomLimit);
  keepClearOfOtherBalloons(x, y, w, h);
  // No room for it whole between the top bar and the box: not shown while
  // the box is up.
  if (boxTop < 480 && (y + h > bottomLimit || y < topLimit)) return;
  recordPlaced(x, y, w, h);
  g->setColor(0x000000);
  g->fillRect(x, y, w, h);
  g->setColor(0xFFFFFF);
  g->fillRect(x + 2, y + 2, w - 4, h - 4);
  if (ASprite* tail = worldStatics().cGamePlay.balloonTailFrame) spritePainterCalls().paintFrame(tail, g, 0, x + w - 36, y + h, 1);
  font->setPalette(3);
  font->drawString(g, wrapped, nullptr, x + w / 2, y + h / 2, 3, true);
}

void cActor::loadBalloonSprite() {
  worldStatics().cGamePlay.balloonTailFrame = shell::spriteAt(tailSlot);
  placedCount = 0;
}

void cActor::releaseBalloonSprite() { worldStatics().cGamePlay.balloonTailFrame = nullptr; }

void cGameWorld::paintActorBalloons() {
  placedCount = 0;
  cActorStatics& lists = worldStatics().cActor;
  if (lists.displayList == nullptr) return;
  for (int32_t i = 0; i < lists.displayCount; ++i) {
    auto* actor = static_cast<cActor*>(lists.displayList->get(i));
    if (actor == nullptr || actor->isKilled() || actor->hasFlag(ActorFlags::HIDDEN)) continue;
    actor->paintOwnBalloon();
  }
}
