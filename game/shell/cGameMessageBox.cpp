// The 300 ms screen transition, the modal message box, the delayed
// confirmation shared with the menu list, and the softkeys.
#include "game/ContentRequirements.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/ASprite.h"
#include "game/toolkit/SensibleRectangle.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Graphics.h"
#include "runtime/lang/ObjectArray.h"
#include "runtime/lang/String.h"
#include "runtime/lang/StringBuffer.h"
#include "runtime/object/ObjectFactory.h"

using namespace shell;
using Graphics = javax_microedition_lcdui_Graphics;

namespace {

// The opening and closing transitions run transitionClock between 0 and this value, and
// paintMessageBox scales it to a clip width out of 800: at a clock of 150 the clip is 150 * 800 /
// 300 = 400 wide and starts at x 200.
constexpr int32_t transitionMilliseconds = 300;
// The wrapping width of the box text; balancedParagraph searches widths from half of it (360) up
// to all of it.
constexpr int32_t boxTextWidth = 720;
using contentrequirement::hudSlot;
using contentrequirement::interfaceSlot;
using contentrequirement::titleFontSlot;
// The number of paint calls between a confirmation request and confirmDone; calls 1 to 4 of them
// show the highlighted button blinking.
constexpr int32_t confirmFrameCount = 10;
// The vertical distance between the centres of the Yes and No rows, and also the shift applied to
// both rows when the guard falls on Yes.
constexpr int32_t buttonPitch = 70;
constexpr int32_t buttonHalfHeight = 32;
// Passed as the anchor to every centred drawStringAt and drawPage call in this file.
constexpr int32_t centreAnchor = 3;

// Overlay area ids for the two softkeys, kept apart from the button row ids 0 and 1 that
// paintMessageBox registers.
constexpr int32_t menuSoftkeyArea = 1001;
constexpr int32_t backSoftkeyArea = 1002;
constexpr int32_t gameOverCinematic = 2;

// Any of these released key codes moves the highlight in a two-button box.
bool isUpOrDown(int32_t key) { return key == 1 || key == 8 || key == 2 || key == 14; }
// Any of these released key codes requests confirmation of the current choice.
bool isOk(int32_t key) { return key == 18 || key == 5 || key == 11; }

// The centres of the "Yes" and "No" buttons under text ending at textBottom.
// Where the opening tap's spot would fall on "Yes", both move up a button,
// which puts "No" there instead.
struct ButtonRows {
  int32_t yes;
  int32_t no;
};
// Example: with textBottom 100 the rows sit at 235 and 305; a guardY of 220 lies in [203, 267), so
// they move to 165 and 235, and No takes the Yes position. storeBoxText sets the guard to -1.
ButtonRows buttonRows(int32_t textBottom, int32_t guardY) {
  ButtonRows rows{textBottom + 135, textBottom + 135 + buttonPitch};
  // The test is half-open: a guardY equal to yes + 32 does not move the rows.
  if (guardY >= rows.yes - buttonHalfHeight && guardY < rows.yes + buttonHalfHeight) {
    rows.yes -= buttonPitch;
    rows.no -= buttonPitch;
  }
  return rows;
}

// The overlay area with this id is held down (pressed or dragged over).
bool overlayAreaHeld(int32_t id) {
  // Requires a recorded overlay area with this id and a pointer that is still down or dragging, so
  // the pressed frame shows only while the finger stays on it.
  const cGameTouchStatics& state = touch();
  return state.touchedOverlayArea != nullptr && state.touchedOverlayArea->id == id &&
         (state.pointerIsDown || state.pointerDragging);
}

// Unlike overlayAreaHeld, this ignores the pointer's state: the area stays hit for as long as it
// is recorded as the touched overlay area.
bool overlayAreaHit(int32_t id) {
  const cGameTouchStatics& state = touch();
  return state.touchedOverlayArea != nullptr && state.touchedOverlayArea->id == id;
}

// A frame's own size as a touch area centred on (x, y).
void addCentredOverlayArea(ASprite* sprite, int32_t frame, int32_t x, int32_t y, int32_t id) {
  // A null sprite gives a zero-sized area placed at (x, y).
  const int32_t w = sprite != nullptr ? sprite->getFrameWidth(frame) : 0;
  const int32_t h = sprite != nullptr ? sprite->getFrameHeight(frame) : 0;
  cGame::addOverlayTouchArea(x - w / 2, y - h / 2, w, h, id);
}

void paintFrameAt(ASprite* sprite, int32_t frame, int32_t x, int32_t y) {
  if (sprite != nullptr) sprite->paintFrame(loop().graphics, frame, x, y, 0, 0, 0);
}

void drawCentred(ASprite* font, String* text, int32_t x, int32_t y) {
  if (font != nullptr && text != nullptr) font->drawStringAt(loop().graphics, text, x, y, centreAnchor, false);
}

void setFontPalette(ASprite* font, int32_t palette) {
  if (font != nullptr) font->setPalette(palette);
}

// Counts newlines plus one, so an empty string counts as one line; lines must not be null.
int32_t lineCount(String* lines) {
  int32_t count = 1;
  for (int32_t i = 0; i < lines->length(); ++i) count += lines->charAt(i) == u'\n' ? 1 : 0;
  return count;
}

// One paragraph wrapped at the narrowest width that needs no more lines
// than the box's full width: its lines come out even instead of a full line
// and a word left alone under it.
String* balancedParagraph(ASprite* font, String* paragraph) {
  // A null result from the full-width wrap returns the paragraph unwrapped, with no balancing.
  String* widest = font->wrapTextToString(paragraph, boxTextWidth);
  if (widest == nullptr) return paragraph;
  const int32_t lines = lineCount(widest);
  // A single line cannot be balanced, so it keeps the full-width wrap.
  if (lines < 2) return widest;
  // Binary search for the smallest width in [360, 720] that wraps to no more lines than the full
  // width did. Example: if 720 and 500 both give two lines but 499 gives three, the search ends
  // with wide at 500.
  int32_t narrow = boxTextWidth / 2;
  int32_t wide = boxTextWidth;
  while (narrow < wide) {
    const int32_t mid = (narrow + wide) / 2;
    String* wrapped = font->wrapTextToString(paragraph, mid);
    // A null wrap at mid is treated like one that needs too many lines, which pushes the search
    // wider.
    if (wrapped != nullptr && lineCount(wrapped) <= lines) wide = mid;
    else narrow = mid + 1;
  }
  // When the search ends at the full width, the earlier wrap is reused instead of wrapping again.
  String* balanced = wide < boxTextWidth ? font->wrapTextToString(paragraph, wide) : widest;
  return balanced != nullptr ? balanced : widest;
}

// Each paragraph balanced on its own: a short one does not hold a long
// one to its width.
String* balancedLines(ASprite* font, String* text) {
  // If the buffer cannot be made, the whole text is wrapped at full width, unbalanced.
  StringBuffer* lines = newObject<StringBuffer>();
  if (lines == nullptr) return font->wrapTextToString(text, boxTextWidth);
  // The test uses <= so that the text after the last newline is handled as well; after the final
  // paragraph, start becomes length + 1 and the loop ends.
  for (int32_t start = 0; start <= text->length();) {
    // A paragraph ends at the next newline, or at the end of the text when no newline follows.
    int32_t end = text->indexOf(u'\n', start);
    if (end < 0) end = text->length();
    String* paragraph = balancedParagraph(font, text->substring(start, end));
    // A failure on any paragraph drops the work done so far and falls back to a plain full-width
    // wrap of the whole text.
    if (paragraph == nullptr) return font->wrapTextToString(text, boxTextWidth);
    // The newline that separated two paragraphs is added back before each paragraph except the
    // first, so paragraph breaks stay in the output.
    if (start > 0) lines->append(u'\n');
    lines->append(paragraph);
    start = end + 1;
  }
  return lines->toString();
}

// Resets the answered, drawn and guard state, then wraps and measures the text once, so
// paintMessageBox only reads messageBoxLines and messageBoxTextHeight.
void storeBoxText(int32_t textId, String* text) {
  cGameBoxStatics& state = box();
  state.messageBoxTextId = textId;
  state.messageBoxText = text;
  state.messageBoxAnswered = false;
  state.messageBoxDrawn = false;
  state.messageBoxGuardY = -1;
  ASprite* font = spriteAt(titleFontSlot);
  state.messageBoxLines = font != nullptr && text != nullptr ? balancedLines(font, text) : text;
  int32_t height = 0;
  if (font != nullptr && state.messageBoxLines != nullptr) {
    // measureText reports the height through toolkitStatics rather than a return value, so it is
    // read right after the call.
    font->measureText(state.messageBoxLines, nullptr);
    height = toolkitStatics().ASprite.measuredHeight;
  }
  // With no font or no text the height stays 0, and the box is drawn at its 32-pixel padding
  // alone.
  state.messageBoxTextHeight = height;
  states().screenDirty = true;
}

}  // namespace

// A three-way machine on transitionDirection: 1 is opening (the clock rises to 300), -1 is closing
// (it falls to 0), 0 is idle. A pending action starts a close; when the close ends, the action
// runs and may start a new opening. Returns true only on the frame in which a transition ends.
bool cGame::updateMessageBoxTransition(bool runAction) {
  cGameBoxStatics& state = box();
  // A close starts only from idle, so an action requested during an opening waits until that
  // opening has finished.
  if (state.pendingAction != PendingAction::none && state.transitionDirection == 0) state.transitionDirection = -1;
  if (state.transitionDirection == 1) {
    state.transitionClock += loop().frameTime;
    states().screenDirty = true;
    if (state.transitionClock <= transitionMilliseconds) return false;
    // Clamped so that the finished clip is exactly 800 wide.
    state.transitionClock = transitionMilliseconds;
    state.transitionDirection = 0;
    return true;
  }
  // Idle with nothing pending: nothing to advance.
  if (state.transitionDirection != -1) return false;
  state.transitionClock -= loop().frameTime;
  states().screenDirty = true;
  if (state.transitionClock > 0) return false;
  state.transitionClock = 0;
  state.transitionDirection = 0;
  // With runAction false the close still ends, but the pending action is discarded by the reset
  // below without ever running.
  if (runAction) {
    switch (state.pendingAction) {
      case PendingAction::startLoading:
        setNextState(GameState::loading);
        break;
      case PendingAction::showBox:
        // The visibility of the box changes at the fully closed point and an opening follows, so
        // the new screen widens into view.
        states().messageBoxShown = true;
        state.transitionDirection = 1;
        break;
      case PendingAction::hideBox:
        states().messageBoxShown = false;
        state.transitionDirection = 1;
        break;
      case PendingAction::afterLoading:
        // Goes to the state that the loading statics recorded for after loading.
        setNextState(loading().stateAfterLoading);
        break;
      default:
        break;
    }
  }
  // Cleared in every case, whether or not the action ran.
  state.pendingAction = PendingAction::none;
  return true;
}

// A box with no buttons; clearInput comes before storeBoxText so that the releases of this frame
// are not read as its answer.
void cGame::openTextBox(int32_t textId) {
  box().messageBoxButtons = 0;
  // The box is answered by a softkey or OK; an area of the screen beneath
  // must not become its answer.
  clearInput();
  storeBoxText(textId, getText(textId));
}

// Same as the id variant, but the text is given directly and the id is stored as -1.
void cGame::openTextBox(String* text) {
  box().messageBoxButtons = 0;
  clearInput();
  storeBoxText(-1, text);
}

// A Yes/No box: choice sets the initial highlight, and backAllowed lets key code 19 answer it with
// choice 2. It resets touch state rather than calling clearInput.
void cGame::openTextBox(int32_t textId, int32_t choice, bool backAllowed) {
  resetTouchState();
  cGameBoxStatics& state = box();
  state.messageBoxBackAllowed = backAllowed;
  state.messageBoxButtons = 1;
  states().messageBoxChoice = choice;
  storeBoxText(textId, getText(textId));
}

// Called from each paintMessageBox, so the delay is counted in painted frames; once confirmation
// is requested, the tenth call sets confirmDone.
void cGame::countConfirmFrames() {
  cGameBoxStatics& state = box();
  if (!state.confirmRequested) return;
  if (++state.confirmFrames >= confirmFrameCount) state.confirmDone = true;
}

void cGame::clearConfirm() {
  // Resets all three fields so that the next request counts from zero again.
  cGameBoxStatics& state = box();
  state.confirmRequested = false;
  state.confirmFrames = 0;
  state.confirmDone = false;
}

// Reads one released key and any fresh touch, updates the highlighted choice, requests
// confirmation, and closes the box once confirmDone arrives or a back answer comes in. Then it
// advances the transition.
void cGame::updateMessageBox() {
  cGameBoxStatics& state = box();
  cGameTouchStatics& pointer = touch();
  // A reference, so changes are made directly in the shared choice that callers read after the box
  // closes.
  int32_t& choice = states().messageBoxChoice;
  const bool twoButtons = state.messageBoxButtons == 1;
  // Once answered the box only closes: its answer can no longer change.
  const bool answered = state.pendingAction == PendingAction::hideBox;
  const int32_t key = getReleasedKey();
  // A touch begun before the box was drawn was meant for what lay there.
  const bool freshPress = state.messageBoxDrawn && pointer.pressSerial != state.messageBoxPressSerial;
  if (!answered) {
    // paintMessageBox gives the Yes row id 1 and the No row id 0, so a touched row sets the choice
    // directly.
    if (freshPress && pointer.touchedArea != nullptr) choice = pointer.touchedArea->id;
    // Toggles 0 to 1 and 1 to 0; an initial choice of 2 becomes 1.
    if (twoButtons && isUpOrDown(key)) choice = (choice + 1) % 2;
    // Three ways to confirm: an OK key, a fresh release on a button row, or, in a buttonless box,
    // a fresh release on any overlay area such as a softkey. Confirming only starts the frame
    // count, so the answer blinks before the box closes.
    if (isOk(key) || (freshPress && pointer.releasedOnArea && pointer.touchedArea != nullptr) ||
        (freshPress && !twoButtons && pointer.pointerWasReleased && pointer.touchedOverlayArea != nullptr))
      state.confirmRequested = true;
  }
  // However it is answered, the box forgets its buttons' areas and any
  // confirmation under way, so that the screen beneath registers its own
  // areas again and no row is confirmed by the box's answer.
  const auto closeAnswered = [&state, &pointer] {
    clearConfirm();
    pointer.touchedArea = nullptr;
    resetTouchState();
    state.pendingAction = PendingAction::hideBox;
    state.messageBoxAnswered = true;
  };
  if (state.confirmDone) closeAnswered();
  // A back answer in a two-button box skips the blink: it sets choice 2 and closes at once.
  if (!answered && twoButtons && state.messageBoxBackAllowed && key == 19) {
    choice = 2;
    closeAnswered();
  }
  states().screenDirty = true;
  // With runAction true, the hideBox set by closeAnswered closes the box and then clears
  // messageBoxShown.
  updateMessageBoxTransition(true);
}

void cGame::paintMessageBox() {
  // Counted before the null-graphics return, so a pending confirmation still reaches confirmDone
  // on frames that draw nothing.
  countConfirmFrames();
  cGameBoxStatics& state = box();
  // The first paint after storeBoxText marks the box as drawn and records the press serial that
  // later touches must differ from.
  if (!state.messageBoxDrawn) {
    state.messageBoxDrawn = true;
    state.messageBoxPressSerial = touch().pressSerial;
  }
  Graphics* g = loop().graphics;
  if (g == nullptr) return;
  // Example: a clock of 75 gives w = 200, a clip from x 300 to 500, so the box grows from the
  // centre outward.
  const int32_t w = static_cast<int32_t>(state.transitionClock * 800 / transitionMilliseconds);
  g->setClip((800 - w) / 2, 0, w, 480);
  const int32_t textHeight = state.messageBoxTextHeight;
  // 16 pixels of padding above and below the text.
  const int32_t h = textHeight + 32;
  ASprite* font = spriteAt(titleFontSlot);
  String* lines = state.messageBoxLines;
  // A buttonless box is centred on y 240, and its text is centred inside it.
  if (state.messageBoxButtons == 0) {
    fillRectWithColourTile(30, 240 - h / 2, 740, h, static_cast<int32_t>(0xE0000000u));
    g->setColor(0xFFFFFF);
    g->drawRect(30, 240 - h / 2, 740, h);
    if (font != nullptr && lines != nullptr) font->drawPage(g, lines, 400, 240, centreAnchor, 0, lines->length());
    return;
  }
  // 270 extra pixels hold the two button rows. Example: a text height of 60 gives h 92, box height
  // 362, top 59, text centre 105, text bottom 135, and rows at 270 and 340.
  const int32_t boxHeight = h + 270;
  const int32_t top = 240 - boxHeight / 2;
  fillRectWithColourTile(30, top, 740, boxHeight, static_cast<int32_t>(0xE0000000u));
  g->setColor(0xFFFFFF);
  g->drawRect(30, top, 740, boxHeight);
  const int32_t textY = top + 16 + textHeight / 2;
  if (font != nullptr && lines != nullptr) font->drawPage(g, lines, 400, textY, centreAnchor, 0, lines->length());
  const ButtonRows rows = buttonRows(textY + textHeight / 2, state.messageBoxGuardY);
  const int32_t y1 = rows.yes;
  const int32_t y2 = rows.no;
  const int32_t choice = states().messageBoxChoice;
  ASprite* interface = spriteAt(interfaceSlot);
  // Frame 35 marks the highlighted row and frame 34 the other; during confirm frames 1 to 4 the
  // highlighted row also shows 34, which makes it blink. After a back answer (choice 2), only the
  // Yes row gets a frame.
  if (choice != 2) {
    const bool blink = state.confirmFrames >= 1 && state.confirmFrames <= 4;
    paintFrameAt(interface, blink ? 34 : 35, 400, choice == 1 ? y1 : y2);
    paintFrameAt(interface, 34, 400, choice == 1 ? y2 : y1);
  } else {
    paintFrameAt(interface, 34, 400, y1);
  }
  // The highlighted label uses palette 0 and the other uses palette 1; with choice 2, both labels
  // use palette 1.
  setFontPalette(font, choice == 1 ? 0 : 1);
  drawCentred(font, getText(contentrequirement::yesText), 400, y1);
  setFontPalette(font, choice == 0 ? 0 : 1);
  drawCentred(font, getText(contentrequirement::noText), 400, y2);
  // Full-width rows 64 pixels high, with area ids equal to the choice values they select; once the
  // box is answered, none are registered.
  if (state.pendingAction != PendingAction::hideBox) {
    addTouchArea(0, y1 - buttonHalfHeight, 800, 2 * buttonHalfHeight, 1);
    addTouchArea(0, y2 - buttonHalfHeight, 800, 2 * buttonHalfHeight, 0);
    touch().touchAreasComplete = true;
  }
}

// Overrides both softkeys for this one paint and then restores the stored values, so the prompt
// leaves the softkey settings as they were.
void cGame::paintContinuePrompt() {
  cGameBoxStatics& state = box();
  const int32_t savedLeft = state.leftSoftkey;
  const int32_t savedRight = state.rightSoftkey;
  if (state.messageBoxButtons == 1) {
    state.leftSoftkey = state.rightSoftkey = -1;
  } else {
    // Masking the tick with 512 makes the prompt show for half the time, toggling every 512 ticks.
    if (machine().currentState != GameState::optionsMenu && (loop().paintTick & 512) != 0)
      drawCentred(spriteAt(titleFontSlot), getText(contentrequirement::touchToContinueText), 400, 445);
    state.leftSoftkey = -1;
    state.rightSoftkey = 2;
  }
  paintSoftkeys();
  state.leftSoftkey = savedLeft;
  state.rightSoftkey = savedRight;
}

// The arguments run right then left. Codes 0, 4, 6 and 11 are stored as -1, which draws nothing;
// for example, setSoftkeys(4, -2) stores right -1 and left -2.
void cGame::setSoftkeys(int32_t right, int32_t left) {
  const auto stored = [](int32_t code) { return code == 0 || code == 4 || code == 6 || code == 11 ? -1 : code; };
  box().rightSoftkey = stored(right);
  box().leftSoftkey = stored(left);
}

void cGame::paintSoftkeys() {
  // In game, the HUD back button is painted first; a hidden HUD stops here, before
  // overlayAreasComplete is set.
  const bool inGame = machine().currentState == GameState::inGame;
  if (inGame) {
    paintHudBackButton();
    if (states().hudHidden) return;
  }
  ASprite* font = spriteAt(titleFontSlot);
  setFontPalette(font, 0);
  ASprite* interface = spriteAt(interfaceSlot);
  const cGameBoxStatics& state = box();
  // The caught screen answers its own two buttons (and the left softkey
  // takes the highlighted one): a menu corner there would do nothing.
  const bool caughtScreen = isCinematicActive() && cinematicKind() == gameOverCinematic && cinematicPhase() == 5;
  // Only a left code of -2, in game and outside that one cinematic phase, paints the menu corner.
  if (state.leftSoftkey == -2 && inGame && !caughtScreen) {
    ASprite* hud = spriteAt(hudSlot);
    // Frame 63 while the corner is held, frame 62 otherwise.
    paintFrameAt(hud, overlayAreaHeld(menuSoftkeyArea) ? 63 : 62, 758, 42);
    if (interface != nullptr) {
      paintFrameAt(interface, 20, 758, 42);
    } else if (Graphics* g = loop().graphics) {
      g->setColor(0xFFFFFF);
      g->fillTriangle(2, 461, 22, 461, 12, 479);
    }
    // The touch area takes the size of HUD frame 62.
    addCentredOverlayArea(hud, 62, 758, 42, menuSoftkeyArea);
  }
  const int32_t right = state.rightSoftkey;
  // Right codes 2 and 3 draw at x 740, even during cutscenes, and highlight while the area is hit.
  // Any other code except -1 draws at x 758, only outside cutscenes, and highlights only while
  // held.
  if (right == 2 || right == 3) {
    paintFrameAt(interface, overlayAreaHit(backSoftkeyArea) ? 28 : 27, 740, 436);
    addCentredOverlayArea(interface, 27, 740, 436, backSoftkeyArea);
  } else if (right != -1 && !isCutsceneActive()) {
    paintFrameAt(interface, overlayAreaHeld(backSoftkeyArea) ? 28 : 27, 758, 436);
    addCentredOverlayArea(interface, 27, 758, 436, backSoftkeyArea);
  }
  // Set even when no area was added on this paint.
  touch().overlayAreasComplete = true;
}

bool cGame::getHudHidden() { return states().hudHidden; }
void cGame::setHudHidden(bool hidden) { states().hudHidden = hidden; }
