// Text with the sprite fonts of the sprite table: one-call drawing and the
// hint box shown over play.
#include <algorithm>

#include "game/ContentRequirements.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/ASprite.h"
#include "game/toolkit/CVLibPlayer.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Graphics.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/ObjectArray.h"
#include "runtime/lang/String.h"

using namespace shell;

namespace {

constexpr int32_t hintFontSlot = contentrequirement::textFontSlot;
constexpr int32_t hintHeightLimit = 240;
// Under the top bar: the portrait, the item shortcut, the satchel and the
// menu stay in sight and can be touched while a hint shows.
constexpr int32_t hintTop = 116;
// Where the focus character stands under that box, the box goes down
// between the pad and the big button, so that the player never loses sight
// of the hero; it stays above a fight's gauge at the screen's foot.
constexpr int32_t footLeft = 240, footWidth = 320, footBottom = 426;
constexpr int32_t wideLeft = 85, wideWidth = 630;
// In the satchel the box stands over the item's description, which it
// replaces while it shows, clear of the title and the grid.
constexpr int32_t satchelHintTop = 290;

struct HintBox {
  int32_t left, top, width;
};

bool meetsFocusCharacter(int32_t left, int32_t top, int32_t width, int32_t height) {
  int32_t focus[4];
  if (!cGame::focusPictureOnScreen(focus)) return false;
  return focus[0] < left + width && left < focus[2] && focus[1] < top + height && top < focus[3];
}

}  // namespace

void cGame::drawText(int32_t fontIndex, int32_t palette, String* text, int32_t x, int32_t y, int32_t anchor) {
  ASprite* font = spriteAt(fontIndex);
  if (font == nullptr || text == nullptr) return;
  font->setPalette(palette);
  font->drawString(loop().graphics, text, nullptr, x, y, anchor, false);
}

bool cGame::isNoticeWaiting() {
  return isConversationActive() || isCinematicActive() || isChoiceActive() || isPopupActive() ||
         isTimedCaptionShown();
}

void cGame::paintInfoBox() {
  const cGameNoticeStatics& notice = shellStatics().cGameNotice;
  javax_microedition_lcdui_Graphics* g = loop().graphics;
  ASprite* font = spriteAt(hintFontSlot);
  if (notice.noticeText == nullptr || notice.noticeRemaining <= 0 || g == nullptr || font == nullptr) return;
  if (isNoticeWaiting()) return;
  const CVLibPlayer* icon = notice.noticeIcon != nullptr && notice.noticeIcon->sprite != nullptr ? notice.noticeIcon
                                                                                                : nullptr;
  const bool inSatchel = machine().currentState == GameState::inventory;
  const int32_t lineHeight = std::max(font->getLineHeight(), 1);
  const int32_t minimumHeight = icon != nullptr ? 76 : 0;
  // The text wrapped for a box of that width: its lines and its height.
  struct Wrapped {
    ShortArray* lines;
    int32_t count, h;
  };
  const auto wrapFor = [&](int32_t width) {
    ShortArray* lines = font->wrapText(notice.noticeText, width - (icon != nullptr ? 121 : 30));
    const int32_t count = lines != nullptr ? std::min<int32_t>(lines->get(0), hintHeightLimit / lineHeight) : 0;
    return Wrapped{lines, count, std::max(lineHeight * count, minimumHeight)};
  };
  Wrapped text = wrapFor(wideWidth);
  if (text.lines == nullptr) return;
  HintBox at{wideLeft, notice.noticeY + (inSatchel ? satchelHintTop : hintTop), wideWidth};
  if (!inSatchel && meetsFocusCharacter(at.left, at.top, at.width, text.h + 30)) {
    const Wrapped narrow = wrapFor(footWidth);
    const HintBox foot{footLeft, notice.noticeY + footBottom - (narrow.h + 30), footWidth};
    if (narrow.lines != nullptr && !meetsFocusCharacter(foot.left, foot.top, foot.width, narrow.h + 30)) {
      text = narrow;
      at = foot;
    }
  }
  ShortArray* lines = text.lines;
  const int32_t count = text.count, h = text.h;
  const int32_t textX = icon != nullptr ? at.left + 106 : at.left + at.width / 2;
  const int32_t anchor = icon != nullptr ? 6 : 3;
  const int32_t top = at.top;
  g->setClip(at.left, top, at.width, h + 30);
  // Over the satchel's description the box is opaque: it takes the
  // description's place, and the two texts must not show through each other.
  fillRectWithColourTile(at.left, top, at.width - 1, h + 29,
                         static_cast<int32_t>(inSatchel ? 0xFF000000u : 0xE0000000u));
  g->setColor(0xFFFFFF);
  g->drawRect(at.left, top, at.width - 1, h + 29);
  const int32_t middle = top + (h + 30) / 2;
  paintTextBox(font, g, notice.noticeText, lines, textX, middle, 0, count, anchor, -1);
  if (icon != nullptr) {
    ASprite* sprite = icon->sprite;
    const int32_t frame = sprite->getAFrameFrame(icon->anim, 0);
    IntArray* bounds = newIntArray(4);
    if (bounds != nullptr) {
      sprite->getFrameBounds(bounds, frame, 0, 0, 0);
      const int32_t x = at.left + 53 - (bounds->get(0) + bounds->get(2)) / 2;
      const int32_t y = middle - (bounds->get(1) + bounds->get(3)) / 2;
      sprite->paintFrame(g, frame, x, y, 0, 0, 0);
    }
  }
  g->setClip(0, 0, 800, 480);
}
