// The cinematic screen: black bars close over the scene, a black screen
// shows a text, a scrolling narration with a typed caption or the game-over
// choice, and the bars open again. It restarts the player at a checkpoint,
// ends a chapter, and hands a deferred cutscene start on when it closes.
#include <algorithm>

#include "game/ContentRequirements.h"
#include "game/GameStatics.h"
#include "game/shell/GameState.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/ASprite.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/toolkit/SensibleRectangle.h"
#include "game/world/cActorMC.h"
#include "platform/java_util/java_util_Vector.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Graphics.h"
#include "runtime/LiteralIds.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/String.h"
#include "runtime/literals/StringLiteralPool.h"

using namespace shell;

namespace {

namespace kind {
// Kinds passed to openCinematic. On confirm, restart moves the player back to the checkpoint,
// message and narration may move the camera and take up a deferred cutscene, and chapterEnd loads
// the results screen. chapterEnd goes straight from the closing bars to its text, and gameOver
// leads to the retry/main-menu choice.
inline constexpr int32_t restart = 0, message = 1, gameOver = 2, chapterEnd = 3, narration = 4;
}
namespace phase {
// closed is -1 so that isCinematicActive can test one range, closing..choice. closing and opening
// animate the bars over barMs, and dark lasts a single update that picks the screen to show.
inline constexpr int32_t closed = -1, closing = 0, opening = 1, dark = 2, text = 3, narration = 4, choice = 5;
}

// Duration for a cinematic that waits for a confirmation instead of a timer; cinematicElapsed only
// counts up to it in milliseconds.
constexpr int32_t forever = 0x7FFFFFFF;
// Each bar phase lasts 400 ms. paintCinematic grows the bars linearly: at 200 ms each bar is 240 *
// 200 / 400 = 120 px tall.
constexpr int32_t barMs = 400;
constexpr int32_t screenW = 800;
constexpr int32_t screenH = 480;
// Cinematic and narration text ids are stored unshifted and have 272 added before getText.
// chapterEndText is used as it stands.
constexpr int32_t textOffset = 272;
// The narration's title is getText of the chapter's progress value plus 171.
constexpr int32_t roomTitleOffset = 171;
constexpr int32_t chapterEndText = 49;
constexpr int32_t continueText = 41;
constexpr int32_t gameOverText = 43;
constexpr int32_t retryQuestionText = 102;
constexpr int32_t narratorText = 149;
// The two game-over buttons' labels: retry, main menu.
constexpr int32_t optionLabels[2] = {contentrequirement::yesText, contentrequirement::noText};
constexpr int32_t gameOverMusic = 4;
constexpr int32_t chapterEndMusic = 3;
constexpr int32_t textFontSlot = 5;
constexpr int32_t titleFontSlot = 6;
constexpr int32_t buttonSlot = 50;
// The button's face, and its face while a finger is down on it.
constexpr int32_t buttonFrame = 40;
constexpr int32_t buttonPressedFrame = 41;
constexpr int32_t selectionRim = 0xF0C040;
// Id of the full-screen touch area registered by the text and narration screens; releasedArea
// compares against it.
constexpr int32_t continueArea = 202;
// The two game-over buttons register areas 10 and 11. Subtracting 10 gives the option index, and
// any other area gives a value other than 0 or 1, which is ignored.
constexpr int32_t firstOptionArea = 10;
// Linked partners are put back 20 px above the checkpoint, not on it.
constexpr int32_t partnerOffsetY = 20;
// The narration: a plain box under the room's title, clear of the menu
// button above it and the prompt below; the text scrolls up inside its
// window and rests there, the caption sits in the box's lower right corner.
constexpr int32_t narrationBoxX = 20;
constexpr int32_t narrationBoxY = 84;
constexpr int32_t narrationBoxW = 760;
constexpr int32_t narrationBoxH = 336;
constexpr int32_t narrationBoxFill = 0x080C10;
constexpr int32_t narrationBoxRim = 0x393841;
// Wrap width for the narration body. Centred at x 400 it spans 32..768, inside the box's 20..780.
constexpr int32_t narrationWrap = 736;
constexpr int32_t narrationTop = 104;
constexpr int32_t narrationBottom = 376;
// The visible scroll window: 376 - 104 = 272 px tall.
constexpr int32_t narrationWindow = narrationBottom - narrationTop;
// 6 px per update in 24.8 fixed point (1536).
constexpr int32_t scrollStep = 6 << 8;
// Half a character per update in 24.8, so a character appears every two updates.
constexpr int32_t typeStep = 128;
constexpr int32_t captionRight = 760;
constexpr int32_t captionTop = 386;
// GameKeys.
constexpr int32_t okKeys[] = {5, 11};
constexpr int32_t upKeys[] = {1, 8};
constexpr int32_t downKeys[] = {2, 14};
constexpr int32_t sideKeys[] = {3, 10, 4, 12};
constexpr int32_t leftSoftkey = 18;
// Anchors of the sprite fonts: centred both ways, top and centre, top-left.
constexpr int32_t centred = 3;
constexpr int32_t topCentre = 17;
constexpr int32_t topLeft = 20;

// The cinematic's shared state in the story statics, used by every function below.
cGameCinematicStatics& cine() { return storyStatics().cGameCinematic; }

// True when the predicate holds for any key code in [first, last).
bool anyKey(const int32_t* first, const int32_t* last, bool (*test)(int32_t)) {
  return std::any_of(first, last, test);
}

// The id of the area (or overlay area) a released touch landed on, -1 none.
int32_t releasedArea(bool overlay) {
  // Reports an area only on the update the pointer was released. The narration registers overlay
  // areas, so it reads the overlay slot.
  const cGameTouchStatics& pointer = touch();
  const SensibleRectangle* area = overlay ? pointer.touchedOverlayArea : pointer.touchedArea;
  return area != nullptr && pointer.pointerWasReleased ? area->id : -1;
}

// Clears key and touch state together after a confirming press or a game-over choice.
void clearAllInput() {
  cGame::clearInput();
  cGame::clearTouchState();
}

// Entry 0 of the wrap result is the line count. For 3 lines with line height 20 and gap 4 the
// height is 3 * 24 - 4 = 68; with no lines, the negative -gap is clamped to 0.
int32_t textHeight(const ASprite* font, ShortArray* lines) {
  const int32_t count = lines != nullptr && lines->length() > 0 ? lines->get(0) : 0;
  return std::max((font->getLineHeight() + font->getLineGap()) * count - font->getLineGap(), 0);
}

// Wraps the text to wrap pixels on every call and hands the lines to paintTextBox. limit is passed
// on as the number of characters to show, as paintNarration does with narrationTyped.
void paintText(ASprite* font, String* text, int32_t wrap, int32_t x, int32_t y, int32_t anchor, int32_t limit = -1) {
  if (font == nullptr || text == nullptr) return;
  cGame::paintTextBox(font, loop().graphics, text, font->wrapText(text, wrap), x, y, 0, -1, anchor, limit);
}

// A missing sprite, or one with fewer frames, paints nothing instead of an out-of-range frame.
void paintFrameOf(ASprite* sprite, int32_t frame, int32_t x, int32_t y) {
  if (sprite != nullptr && frame < sprite->getFrameCount())
    spritePainterCalls().paintFrame(sprite, loop().graphics, frame, x, y, 0);
}

void blackScreen(javax_microedition_lcdui_Graphics* g) {
  g->setColor(0);
  g->fillRect(0, 0, screenW, screenH);
}

// Shown in alternate 512 ms periods of the tick count.
void paintContinuePrompt() {
  if ((loop().paintTick & 512) == 0) return;
  ASprite* font = spriteAt(titleFontSlot);
  if (font == nullptr) return;
  font->setPalette(1);
  // Centred at (400, 445), under the narration box and the text screen's message.
  paintText(font, cGame::getText(continueText), screenW, 400, 445, centred);
}

// 0 without a caption, so the typing limit below stays 0.
int32_t captionLength() {
  const String* caption = cine().narrationCaption;
  return caption != nullptr ? caption->length() : 0;
}

void prepareNarration(int32_t text) {
  cGameCinematicStatics& c = cine();
  // Defaults for a narration without a text: no lines, height 0, and the scroll already at the
  // window's top.
  c.narrationLines = nullptr;
  c.narrationHeight = 0;
  c.narrationScroll = narrationTop << 8;
  ASprite* font = spriteAt(textFontSlot);
  String* body = text >= 0 ? cGame::getText(text + textOffset) : nullptr;
  if (body != nullptr && font != nullptr) {
    // The body is wrapped once into a String with its line breaks. Re-wrapping it at the full 800
    // px for the height keeps those breaks as the only ones.
    c.narrationLines = font->wrapTextToString(body, narrationWrap);
    const int32_t h = c.narrationLines != nullptr ? textHeight(font, font->wrapText(c.narrationLines, screenW)) : 0;
    c.narrationHeight = h;
    // The text starts with its top at the window's bottom and scrolls up into place.
    c.narrationScroll = narrationBottom << 8;
  }
  String* lead = stringLiteral(static_cast<int32_t>(LiteralId::narrationCaptionLead));
  String* narrator = cGame::getText(narratorText);
  // Caption is the lead literal followed by the narrator's name, or just the name when the lead is
  // missing.
  c.narrationCaption = lead != nullptr && narrator != nullptr ? lead->concat(narrator) : narrator;
  c.narrationTyped = 0;
}

// Where the text rests: centred in the window when it fits, else with its
// first line at the window's top.
int32_t narrationRest() {
  const int32_t h = cine().narrationHeight;
  // Example: a 100 px text rests at 104 + (272 - 100) / 2 = 190 px. Any text of 272 px or more
  // rests at 104.
  return (h < narrationWindow ? narrationTop + (narrationWindow - h) / 2 : narrationTop) << 8;
}

// The text scrolls in, then the caption types itself out; a text taller
// than the window can be scrolled by the held up and down keys, no further
// than its last line at the window's bottom.
void moveNarration() {
  cGameCinematicStatics& c = cine();
  const int32_t rest = narrationRest();
  // For a text taller than the window this lets its last line reach the bottom: with 400 px, (376
  // - 400) = -24 px. For shorter texts the min keeps it at rest.
  const int32_t lowest = std::min(rest, (narrationBottom - c.narrationHeight) << 8);
  bool typing = c.narrationTyped > 0;
  if (!typing) {
    // Example: from 376 to a rest of 190 the text takes 186 / 6 = 31 updates, and typing starts on
    // the update it arrives.
    if (c.narrationScroll > rest) c.narrationScroll = std::max(c.narrationScroll - scrollStep, rest);
    typing = c.narrationScroll <= rest;
  } else if (c.narrationHeight > narrationWindow) {
    if (anyKey(std::begin(upKeys), std::end(upKeys), cGame::isKeyHeld))
      c.narrationScroll = std::min(c.narrationScroll + scrollStep, rest);
    if (anyKey(std::begin(downKeys), std::end(downKeys), cGame::isKeyHeld))
      c.narrationScroll = std::max(c.narrationScroll - scrollStep, lowest);
  }
  // To the caption's full length: its last character is typed too.
  if (typing) c.narrationTyped = std::min(c.narrationTyped + typeStep, captionLength() << 8);
}

// The focus actor back at the checkpoint, its partners beside it, and the
// camera on it at once.
void restartAtCheckpoint() {
  cGameCinematicStatics& c = cine();
  cGamePlayStatics& play = worldStatics().cGamePlay;
  cActor* focus = play.focusActor;
  cActor* checkpoint = c.restartActor;
  if (focus == nullptr || checkpoint == nullptr) return;
  // The checkpoint's params 4 and 5 are pixel positions, shifted into 24.8 by setX and setY.
  // Characters face the reverse of the direction in param 0.
  const int32_t x = checkpoint->param(4);
  const int32_t y = checkpoint->param(5);
  const int32_t facing = cActor::oppositeDirection(checkpoint->param(0));
  auto restartCharacter = [facing](cActor* actor, int32_t px, int32_t py) {
    actor->setX(px << 8);
    actor->setY(py << 8);
    if (Object::instanceOf(actor, classid::cActorMC) == 0) return;
    auto* character = static_cast<cActorMC*>(actor);
    character->setFacing(facing);
    // Re-applies the character's current state after the move and the new facing.
    character->setState(character->state);
  };
  restartCharacter(focus, x, y);
  // Partners are the other PLAYER-kind characters in layer 0 that are the focus's companion, or
  // whose companion is the focus.
  for (cActor* actor = cActor::layerHead(0); actor != nullptr; actor = actor->nextInLayer) {
    if (actor == focus || actor->kind != ActorKind::PLAYER || Object::instanceOf(actor, classid::cActorMC) == 0)
      continue;
    auto* partner = static_cast<cActorMC*>(actor);
    const bool linked = partner->companion == focus ||
                        (Object::instanceOf(focus, classid::cActorMC) != 0 &&
                         static_cast<cActorMC*>(focus)->companion == partner);
    if (linked) restartCharacter(partner, x, y - partnerOffsetY);
  }
  cGameCameraStatics& cam = worldStatics().cGameCamera;
  // Centres the camera on its target, or on the focus without one, before the zone clamp.
  if (cActor* target = cam.cameraTarget != nullptr ? cam.cameraTarget : focus) {
    cam.cameraX = target->x - (screenW / 2 << 8);
    cam.cameraY = target->y - (screenH / 2 << 8);
  }
  cGame::clampCameraToZone();
  cGame::positionMapLayers();
  // Records the focus's new pixel position as the last one seen.
  play.lastFocusX = focus->getPixelX();
  play.lastFocusY = focus->getPixelY();
}

// The bars open from fully closed, whatever time the text or wait took.
void startOpening() {
  // Resetting elapsed makes the bars open over the full 400 ms.
  cine().cinematicPhase = phase::opening;
  cine().cinematicElapsed = 0;
}

void confirm() {
  cGameCinematicStatics& c = cine();
  switch (c.cinematicKind) {
    // The phase stays text, so the text keeps painting until the loading state takes over.
    case kind::chapterEnd:
      loading().loadProfile = LoadProfile::leaveWorld;
      loading().stateAfterLoading = GameState::results;
      cGame::setNextState(GameState::loading);
      c.cinematicElapsed = 0;
      return;
    case kind::restart:
      startOpening();
      // The bars start opening while the player is moved, so the move is hidden behind the fully
      // closed bars.
      restartAtCheckpoint();
      return;
    case kind::message:
    case kind::narration: {
      // The narration closes at once, without opening bars; a message opens them.
      if (c.cinematicKind == kind::narration) c.cinematicPhase = phase::closed;
      else startOpening();
      // A camera jump set through setCinematicPosition is applied, and the camera then follows the
      // focus actor.
      if (c.cinematicCameraX != -1 || c.cinematicCameraY != -1) {
        cGame::setCameraPixelPosition(c.cinematicCameraX, c.cinematicCameraY);
        cGame::setCameraFollow(worldStatics().cGamePlay.focusActor);
      }
      // openCinematic drops any earlier deferred start, so this is one deferred while the screen
      // showed.
      if (storyStatics().cGameCutscene.deferredCutscene >= 0) {
        cGame::takeUpDeferredCutscene();
        cGame::updateCamera();
      }
      // The narration's strings are dropped and input is cleared so the closing press is not seen
      // again.
      if (c.cinematicKind == kind::narration) {
        c.narrationCaption = nullptr;
        c.narrationLines = nullptr;
        clearAllInput();
      }
      return;
    }
    default:
      return;
  }
}

void updateTextOrNarration() {
  cGameCinematicStatics& c = cine();
  if (c.cinematicPhase == phase::narration) moveNarration();
  // Example: a message opened with time 1500 and no text ends once 1500 ms have passed in the text
  // phase, after the 400 ms closing.
  c.cinematicElapsed += loop().frameTime;
  // The chapter's end shows its own text whatever id it was given.
  const bool withText = c.cinematicText >= 0 || c.cinematicKind == kind::chapterEnd;
  bool confirmed;
  if (withText) {
    confirmed = anyKey(std::begin(okKeys), std::end(okKeys), cGame::isKeyPressed) ||
                releasedArea(false) == continueArea;
    if (confirmed) clearAllInput();
  } else {
    confirmed = c.cinematicElapsed >= c.cinematicDuration;
  }
  // The narration only ends on the left softkey or a released touch on its overlay area. An OK key
  // still clears input above, but no longer confirms.
  if (c.cinematicPhase == phase::narration) {
    confirmed = cGame::isKeyPressed(leftSoftkey) || releasedArea(true) == continueArea;
  }
  if (confirmed) confirm();
}

void takeGameOverOption(int32_t option) {
  cGameCinematicStatics& c = cine();
  c.gameOverOption = option;
  clearAllInput();
  cGame::stopAllSounds();
  // Retry closes the screen at once, restores the room snapshot and updates the camera. Main menu
  // leaves the world through loading.
  if (option == 0) {
    c.cinematicPhase = phase::closed;
    cGame::restoreRoomSnapshot();
    cGame::updateCamera();
    return;
  }
  loading().loadProfile = LoadProfile::leaveWorld;
  loading().stateAfterLoading = GameState::mainMenu;
  cGame::setNextState(GameState::loading);
}

void updateGameOverChoice() {
  // Runs on every update while the choice shows, so no panel or cutscene stays open under it.
  if (cGame::isAnchoredPanelActive()) cGame::closeAnchoredPanel();
  if (cGame::isCutsceneActive()) cGame::endCutscene(cGame::currentCutscene());
  cGameCinematicStatics& c = cine();
  // Left or right keys toggle the highlight on release. A touch on a button takes its option
  // directly; the left softkey takes the highlighted one.
  if (anyKey(std::begin(sideKeys), std::end(sideKeys), cGame::isKeyReleased)) c.gameOverOption ^= 1;
  const int32_t option = releasedArea(false) - firstOptionArea;
  if (option == 0 || option == 1) {
    takeGameOverOption(option);
  } else if (cGame::isKeyReleased(leftSoftkey)) {
    // The left softkey (F1) takes the highlighted button, as on every other
    // screen with a choice; the menu it opens in play has no place here.
    takeGameOverOption(c.gameOverOption);
  }
}

// One bar from the top and one from the bottom, each h px tall; at h = 240 they meet and cover the
// screen.
void paintBars(javax_microedition_lcdui_Graphics* g, int32_t h) {
  g->setColor(0);
  g->fillRect(0, 0, screenW, h);
  g->fillRect(0, screenH - h, screenW, h);
}

void paintTextScreen(javax_microedition_lcdui_Graphics* g) {
  const cGameCinematicStatics& c = cine();
  blackScreen(g);
  const int32_t text = c.cinematicKind == kind::chapterEnd ? chapterEndText
                       : c.cinematicText >= 0          ? c.cinematicText + textOffset
                                                       : -1;
  if (ASprite* font = spriteAt(textFontSlot); font != nullptr && text >= 0) {
    font->setPalette(1);
    paintText(font, cGame::getText(text), 780, 400, 240, centred);
  }
  paintContinuePrompt();
  // Inset 2 px from each edge. Marking the areas complete keeps this frame's area the only one.
  cGame::addTouchArea(2, 2, 796, 476, continueArea);
  touch().touchAreasComplete = true;
}

void paintNarration(javax_microedition_lcdui_Graphics* g) {
  const cGameCinematicStatics& c = cine();
  blackScreen(g);
  g->setColor(narrationBoxFill);
  g->fillRoundRect(narrationBoxX, narrationBoxY, narrationBoxW, narrationBoxH, 16, 16);
  g->setColor(narrationBoxRim);
  g->drawRoundRect(narrationBoxX, narrationBoxY, narrationBoxW - 1, narrationBoxH - 1, 16, 16);
  g->drawRoundRect(narrationBoxX + 1, narrationBoxY + 1, narrationBoxW - 3, narrationBoxH - 3, 14, 14);
  if (ASprite* title = spriteAt(titleFontSlot)) {
    title->setPalette(1);
    const int32_t room = cGame::getProgress(shellStatics().cGameProgress.chapter);
    paintText(title, cGame::getText(room + roomTitleOffset), screenW, 400, 26, topCentre);
  }
  if (ASprite* font = spriteAt(textFontSlot)) {
    font->setPalette(1);
    if (c.narrationLines != nullptr) {
      // The body is clipped to the window, 8 px inside the box's sides, so scrolled lines vanish
      // at its edges.
      g->setClip(narrationBoxX + 8, narrationTop, narrationBoxW - 16, narrationWindow);
      // Adding 128 rounds the 24.8 position to the nearest pixel.
      paintText(font, c.narrationLines, screenW, 400, (c.narrationScroll + 128) >> 8, topCentre);
      g->setClip(0, 0, screenW, screenH);
    }
    if (String* caption = c.narrationCaption) {
      ShortArray* lines = font->wrapText(caption, screenW);
      // The third entry of the wrap result is taken as the caption's width, so its right edge
      // lands at x 760.
      const int32_t width = lines != nullptr && lines->length() > 2 ? lines->get(2) : 0;
      cGame::paintTextBox(font, g, caption, lines, captionRight - width, captionTop, 0, -1, topLeft,
                          c.narrationTyped >> 8);
    }
  }
  // Registered as an overlay area, which releasedArea(true) reads in the narration phase.
  cGame::addOverlayTouchArea(2, 2, 796, 476, continueArea);
  touch().overlayAreasComplete = true;
  paintContinuePrompt();
}

void paintGameOver(javax_microedition_lcdui_Graphics* g) {
  const cGameCinematicStatics& c = cine();
  blackScreen(g);
  if (ASprite* title = spriteAt(titleFontSlot)) {
    title->setPalette(0);
    paintText(title, cGame::getText(gameOverText), 400, 400, 240, centred);
  }
  ASprite* font = spriteAt(textFontSlot);
  if (font != nullptr) {
    font->setPalette(1);
    paintText(font, cGame::getText(retryQuestionText), screenW, 400, 350, topCentre);
  }
  ASprite* buttons = spriteAt(buttonSlot);
  const bool withButton = buttons != nullptr && buttonFrame < buttons->getFrameCount();
  const int32_t bw = withButton ? buttons->getFrameWidth(buttonFrame) : 0;
  const int32_t bh = withButton ? buttons->getFrameHeight(buttonFrame) : 0;
  const cGameTouchStatics& pointer = touch();
  for (int32_t option = 0; option < 2; ++option) {
    const int32_t x = option == 0 ? 200 : 600;
    const int32_t y = 440;
    const int32_t area = firstOptionArea + option;
    // Drawn pressed while the finger is down or dragging on this button's area.
    const bool pressed = pointer.touchedArea != nullptr && pointer.touchedArea->id == area &&
                         (pointer.pointerIsDown || pointer.pointerDragging);
    const bool highlighted = option == c.gameOverOption;
    paintFrameOf(buttons, pressed ? buttonPressedFrame : buttonFrame, x, y);
    // The highlighted button gets a gold rim and a gold label.
    if (highlighted && withButton) {
      g->setColor(selectionRim);
      // Three 1 px rectangles 3, 4 and 5 px outside the button form the gold rim.
      for (int32_t i = 3; i <= 5; ++i) g->drawRect(x - bw / 2 - i, y - bh / 2 - i, bw - 1 + 2 * i, bh - 1 + 2 * i);
    }
    // The touch area matches the button frame. Without the sprite, bw and bh are 0 and the area
    // has no size.
    cGame::addTouchArea(x - bw / 2, y - bh / 2, bw, bh, area);
    if (font != nullptr) {
      font->setPalette(highlighted && !pressed ? 0 : 1);
      paintText(font, cGame::getText(optionLabels[option]), bw > 0 ? bw : screenW, x, y, centred);
    }
  }
  touch().touchAreasComplete = true;
}

}  // namespace

void cGame::openCinematic(int32_t time, int32_t cinematicKind, int32_t text) {
  cGameCinematicStatics& c = cine();
  // Example: time 0 becomes 1 ms, so an untexted cinematic ends on its first text update. Any
  // text, or a negative time, waits for a press.
  c.cinematicDuration = text >= 0 || time < 0 ? forever : time == 0 ? 1 : time;
  // A narration without a text leaves the phase and elapsed as they are.
  if (cinematicKind != kind::narration || text >= 0) {
    c.cinematicPhase = phase::closing;
    c.cinematicElapsed = 0;
  }
  // Drops any deferred cutscene start left from before the screen opened.
  discardDeferredCutscene();
  c.cinematicKind = cinematicKind;
  c.cinematicText = text;
  c.cinematicCameraX = -1;
  c.cinematicCameraY = -1;
  switch (cinematicKind) {
    case kind::gameOver:
      worldStatics().cGamePlay.damageFlashTime = 0;
      if (isAnchoredPanelActive()) closeAnchoredPanel();
      endCutscene(currentCutscene());
      playSound(gameOverMusic, false);
      break;
    case kind::chapterEnd:
      playSound(chapterEndMusic, false);
      computeResultScores();
      saveSettings();
      // The chapter is recorded as finished after the scores are computed and the settings saved.
      shellStatics().cGameProgress.finishedChapter = shellStatics().cGameProgress.chapter;
      break;
    case kind::narration:
      prepareNarration(text);
      break;
    default:
      break;
  }
  // Cleared and open again: areas frozen by the pad's last paint would
  // keep the screen's own out, and it could not be touched.
  if (touch().touchAreas != nullptr) touch().touchAreas->removeAllElements();
  touch().touchAreasComplete = false;
  clearTouchState();
  clearFrameKeys();
}

void cGame::setCinematicObject(cActor* actor) { cine().restartActor = actor; }

void cGame::setCinematicPosition(int32_t x, int32_t y) {
  cine().cinematicCameraX = x;
  cine().cinematicCameraY = y;
}

void cGame::setCinematicPhase(int32_t phase) { cine().cinematicPhase = phase; }

bool cGame::isCinematicActive() {
  const int32_t p = cine().cinematicPhase;
  return p >= phase::closing && p <= phase::choice;
}

int32_t cGame::cinematicPhase() { return cine().cinematicPhase; }

int32_t cGame::cinematicKind() { return isCinematicActive() ? cine().cinematicKind : -1; }

// Any value other than 1 selects the first option, retry.
void cGame::setGameOverOption(int32_t option) { cine().gameOverOption = option == 1 ? 1 : 0; }

void cGame::closeCinematic() {
  cGameCinematicStatics& c = cine();
  // Every field is value-initialised to zero or null, then the -1 sentinels are set. cinematicKind
  // is left 0, but cinematicKind() reports -1 while closed.
  c = cGameCinematicStatics{};
  c.cinematicPhase = phase::closed;
  c.cinematicText = -1;
  c.cinematicCameraX = -1;
  c.cinematicCameraY = -1;
  discardDeferredCutscene();
}

void cGame::updateCinematic() {
  cGameCinematicStatics& c = cine();
  const int32_t frameTime = loop().frameTime;
  switch (c.cinematicPhase) {
    case phase::closing:
      c.cinematicElapsed += frameTime;
      if (c.cinematicElapsed >= barMs) {
        c.cinematicElapsed = 0;
        // chapterEnd skips the dark update and shows its text directly. Elapsed restarts at 0
        // without carrying the excess.
        c.cinematicPhase = c.cinematicKind == kind::chapterEnd ? phase::text : phase::dark;
      }
      break;
    case phase::opening:
      c.cinematicElapsed += frameTime;
      if (c.cinematicElapsed >= barMs) {
        c.cinematicPhase = phase::closed;
        c.cinematicElapsed = 0;
      }
      break;
    case phase::dark:
      c.cinematicElapsed += frameTime;
      // The dark update lasts one call: it skips any running cutscene and picks the next phase by
      // kind.
      skipCutscene();
      if (c.cinematicKind == kind::narration) {
        c.cinematicPhase = phase::narration;
        c.narrationTyped = 0;
        // The frames since the screen opened may have completed the overlay
        // areas with the HUD's softkeys; the narration's own full-screen
        // area must be the one its first paint registers, or no touch could
        // ever end it.
        cGame::clearTouchState();
      } else if (c.cinematicKind == kind::gameOver) {
        c.cinematicPhase = phase::choice;
        // Each game-over choice opens with retry highlighted.
        c.gameOverOption = 0;
      } else {
        c.cinematicPhase = phase::text;
      }
      c.cinematicElapsed = 0;
      break;
    case phase::text:
    case phase::narration:
      updateTextOrNarration();
      break;
    case phase::choice:
      updateGameOverChoice();
      break;
    default:
      break;
  }
}

void cGame::paintCinematic() {
  if (!isCinematicActive()) return;
  javax_microedition_lcdui_Graphics* g = loop().graphics;
  if (g == nullptr) return;
  const cGameCinematicStatics& c = cine();
  // The whole screen is made paintable before any phase paints.
  g->setClip(0, 0, screenW, screenH);
  // Clamped to 0..400 ms; the text phases let elapsed grow past that, but only the bar phases use
  // this height.
  const int32_t closedHeight = std::clamp(c.cinematicElapsed, 0, barMs) * (screenH / 2) / barMs;
  switch (c.cinematicPhase) {
    case phase::closing: paintBars(g, closedHeight); break;
    case phase::opening: paintBars(g, screenH / 2 - closedHeight); break;
    case phase::dark: blackScreen(g); break;
    case phase::text: paintTextScreen(g); break;
    case phase::narration: paintNarration(g); break;
    case phase::choice: paintGameOver(g); break;
    default: break;
  }
}
