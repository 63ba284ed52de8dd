// The inventory screen, GameState 11: the carried items as a grid of five
// columns over the dimmed scene, two of its three rows at a time; an action
// menu for the chosen item (use, combine) and the choice of a second item
// to combine it with.
#include <initializer_list>

#include "game/story/ItemFields.h"
#include "game/ContentRequirements.h"
#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/story/cGameStory.h"
#include "game/toolkit/ASprite.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/toolkit/SensibleRectangle.h"
#include "game/world/cActorMC.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Graphics.h"
#include "runtime/LiteralIds.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/ObjectArray.h"
#include "runtime/lang/String.h"
#include "runtime/lang/StringBuffer.h"
#include "runtime/literals/StringLiteralPool.h"
#include "runtime/object/ObjectFactory.h"

using namespace shell;
using Graphics = javax_microedition_lcdui_Graphics;

namespace {

namespace mode {
// The modes split input two ways: updateInventory sends only actionMenu to updateActionMenu, so
// browsing and secondItem both drive the grid, and chooseItem tells them apart.
constexpr int32_t browsing = 1;
constexpr int32_t actionMenu = 2;
constexpr int32_t secondItem = 3;
}  // namespace mode

// Action codes, each also the text id of its label.
namespace action {
// Both lists built in clinitInventory put close last, so listedActions leaves it off the menu
// rows; the back softkey stands for it instead.
constexpr int32_t close = 3;
constexpr int32_t combine = 10;
constexpr int32_t use = 11;
}  // namespace action

// Fifteen slots make three rows of five, and updateGrid's limits come from it: down moves only
// from slots 0..9, right only from slots 0..13.
constexpr int32_t slotCount = 15;
constexpr int32_t columns = 5;
constexpr int32_t visibleRows = 2;
// Touch ids are the base plus an index, so cells register as 100..114 and menu rows from 260
// upwards; releasedArea subtracts the base to get the slot or row back.
constexpr int32_t cellArea = 100;
constexpr int32_t actionArea = 260;
// The grid pitch: each tile is drawn 1 px in and cellSize - 3 = 73 px wide, which leaves a gap
// between cells, and the icon is centred at +38, +39.
constexpr int32_t cellSize = 76;
// With two visible rows of 76 px the grid ends at y 266, and five columns span 380 px, the size
// paintActionMenu dims.
constexpr int32_t gridX = 210, gridY = 114;
constexpr int32_t titleText = 103;
constexpr int32_t noMatchText = 54;
constexpr int32_t noMatchMillis = 3000;
// Sprite slot that gives the title rule and the description panel's top frame.
constexpr int32_t kitSlot = 11;
constexpr int32_t titleRuleFrame = 28;
constexpr int32_t panelTopFrame = 29;
constexpr int32_t actionRowFrame = 27;
constexpr int32_t actionRowPressedFrame = 28;
// Used as both the dimmed panel's width and the wrap width of the description text.
constexpr int32_t descriptionWidth = 376;

constexpr int32_t centre = 3;
constexpr int32_t topCentre = 17;
constexpr int32_t topLeft = 20;
constexpr int32_t rightBottom = 40;

// paintGrid picks a cell colour in the order cursor, first item, occupied, empty, so a cursor
// resting on the first item shows the cursor's colour.
constexpr int32_t dim = static_cast<int32_t>(0xA0000000u);
constexpr int32_t cursorCell = static_cast<int32_t>(0xA0FFFFFFu);
constexpr int32_t firstCell = static_cast<int32_t>(0xA000AA00u);
constexpr int32_t itemCell = static_cast<int32_t>(0xA0000000u);
constexpr int32_t emptyCell = static_cast<int32_t>(0xA0A00000u);

cGameInventoryStatics& inventory() { return storyStatics().cGameInventory; }

// Yields the focus actor only when it is a cActorMC; any other focus reads as no character, and
// every slot then reads as empty.
cActorMC* player() {
  cActor* focus = worldStatics().cGamePlay.focusActor;
  return focus != nullptr && Object::instanceOf(focus, classid::cActorMC) != 0 ? static_cast<cActorMC*>(focus)
                                                                               : nullptr;
}

// The slot's {id, count}, or null when it holds no item.
IntArray* slotEntry(int32_t slot) {
  cActorMC* character = player();
  if (character == nullptr || character->items == nullptr || slot < 0 || slot >= character->items->length())
    return nullptr;
  auto* entry = static_cast<IntArray*>(character->items->get(slot));
  // An id below 1 or an entry shorter than two values counts as empty, so callers can read indices
  // 0 and 1 of a returned entry without further checks.
  return entry != nullptr && entry->length() >= 2 && entry->get(0) >= 1 ? entry : nullptr;
}

// Looks the field up by the entry's item id; the entry must not be null, which callers ensure
// through slotEntry.
int32_t itemField(IntArray* entry, int32_t f) { return cGame::getItemField(entry->get(0), f); }

// Drops pending keys and touch state so that an input already acted on is not seen again by the
// handler of the next mode.
void resetInput() {
  cGame::clearInput();
  cGame::clearTouchState();
}

// Keeps the cursor's row in view. The cells' touch areas follow the rows
// shown, so a scroll registers them again.
void moveCursor(int32_t slot) {
  cGameInventoryStatics& state = inventory();
  state.inventoryCursor = slot;
  // Example: slot 12 is row 2; with scroll 0, 2 >= 0 + 2, so scroll becomes 2 - 2 + 1 = 1 and rows
  // 1 and 2 show. Moving up to slot 3 (row 0 < 1) sets scroll back to 0.
  const int32_t row = slot / columns;
  const int32_t scroll = state.inventoryScroll;
  if (row < state.inventoryScroll) state.inventoryScroll = row;
  if (row >= state.inventoryScroll + visibleRows) state.inventoryScroll = row - visibleRows + 1;
  // Input is dropped only when the view actually scrolled.
  if (state.inventoryScroll != scroll) resetInput();
  states().screenDirty = true;
}

// The released main-list area's id less base when it lies in [0, count),
// else -1.
int32_t releasedArea(int32_t base, int32_t count) {
  const cGameTouchStatics& pointer = touch();
  if (!pointer.releasedOnArea || pointer.touchedArea == nullptr) return -1;
  // Example: a released area with id 107 gives 7 for base 100 and count 15; id 262 gives -1 there.
  const int32_t k = pointer.touchedArea->id - base;
  return k >= 0 && k < count ? k : -1;
}

bool softkeyReleased() {
  const cGameTouchStatics& pointer = touch();
  // Any released overlay area counts, whichever softkey it is.
  return pointer.pointerWasReleased && pointer.touchedOverlayArea != nullptr;
}

bool isOk(int32_t key) { return key == 18 || key == 5 || key == 11; }
bool isUp(int32_t key) { return key == 1 || key == 8; }
bool isDown(int32_t key) { return key == 2 || key == 14; }

// The menu's rows: every action but the last, which the back softkey is.
int32_t listedActions() {
  // Example: the usable list {use, combine, close} gives two rows, the other list {combine, close}
  // gives one.
  IntArray* actions = inventory().inventoryActions;
  return actions != nullptr && actions->length() > 0 ? actions->length() - 1 : 0;
}

void chooseItem() {
  cGameInventoryStatics& state = inventory();
  if (state.inventoryMode == mode::secondItem) {
    // Choosing the first item again does nothing and stays in secondItem mode.
    if (state.inventoryCursor == state.inventoryFirst) return;
    // A result of 0 or more is a slot, and the cursor moves there; anything below 0 shows the
    // no-match hint for noMatchMillis.
    const int32_t result = cGame::findCombination(player(), state.inventoryCursor, state.inventoryFirst);
    state.inventoryMode = mode::browsing;
    // Clearing inventoryFirst also removes the first item's highlight in paintGrid.
    state.inventoryFirst = -1;
    // The grid's items changed: their cells register again.
    resetInput();
    if (result >= 0) {
      moveCursor(result);
    } else {
      cGame::showHint(noMatchText, noMatchMillis, true);
    }
    states().screenDirty = true;
    return;
  }
  // The first choice opens the menu only on an occupied slot and only while no interaction runs.
  if (cGame::isInteractionActive() || slotEntry(state.inventoryCursor) == nullptr) return;
  state.inventoryMode = mode::actionMenu;
  state.inventoryActionCursor = 0;
  resetInput();
  cActorMC* character = player();
  // The menu's rows come from whether the character can use the slot now; the use action checks
  // this again before acting.
  const bool usable = character != nullptr && character->canUseItemSlot(state.inventoryCursor);
  state.inventoryActions = usable ? state.usableItemActions : state.otherItemActions;
  states().screenDirty = true;
}

void leaveGrid() {
  cGameInventoryStatics& state = inventory();
  resetInput();
  // Back from choosing the second item reopens the action menu rather than leaving the screen.
  if (state.inventoryMode == mode::secondItem) {
    state.inventoryMode = mode::actionMenu;
    state.inventoryFirst = -1;
  } else {
    // Otherwise the screen closes: the pending action after loading is set to the in-game menu.
    box().pendingAction = PendingAction::afterLoading;
    loading().stateAfterLoading = GameState::inGameMenu;
    box().transitionClock = -1;
    // Opened from the HUD: the in-game menu goes straight back to play.
    if (touch().menuButtonUsed) shellStatics().cGameMenus.inventoryDone = true;
  }
  states().screenDirty = true;
}

void updateGrid(int32_t key) {
  cGameInventoryStatics& state = inventory();
  // Set on each grid update, since the action menu sets its own softkeys.
  cGame::setSoftkeys(2, -1);
  const int32_t cursor = state.inventoryCursor;
  // Up and down move by a row within 0..14; left and right move one cell and run across row ends,
  // e.g. left from slot 5 lands on 4.
  if (isUp(key)) {
    if (cursor >= columns) moveCursor(cursor - columns);
  } else if (isDown(key)) {
    if (cursor < slotCount - columns) moveCursor(cursor + columns);
  } else if (key == 3 || key == 10) {
    if (cursor > 0) moveCursor(cursor - 1);
  } else if (key == 4 || key == 12) {
    if (cursor < slotCount - 1) moveCursor(cursor + 1);
  }
  // A released cell takes precedence: the cursor jumps to it before chooseItem runs.
  const int32_t cell = releasedArea(cellArea, slotCount);
  if (isOk(key) || cell >= 0) {
    if (cell >= 0) {
      state.inventoryCursor = cell;
      resetInput();
    }
    chooseItem();
  } else if (key == 19 || softkeyReleased()) {
    leaveGrid();
  }
}

void runAction() {
  cGameInventoryStatics& state = inventory();
  IntArray* actions = state.inventoryActions;
  const int32_t k = state.inventoryActionCursor;
  // An empty list or an out-of-range cursor runs nothing.
  if (actions == nullptr || k < 0 || k >= actions->length()) return;
  switch (actions->get(k)) {
    case action::close:
      state.inventoryMode = mode::browsing;
      break;
    case action::combine:
      // The cursor's slot is kept as the first item; the grid's next choice supplies the second.
      state.inventoryMode = mode::secondItem;
      state.inventoryFirst = state.inventoryCursor;
      break;
    case action::use:
      // Use acts only while the slot is still usable; otherwise the menu stays open.
      if (cActorMC* character = player(); character != nullptr && character->canUseItemSlot(state.inventoryCursor)) {
        character->useItem(state.inventoryCursor);
        state.inventoryMode = mode::browsing;
      }
      break;
    default:
      break;
  }
  states().screenDirty = true;
}

void updateActionMenu(int32_t key) {
  cGameInventoryStatics& state = inventory();
  cGameTouchStatics& pointer = touch();
  cGame::setSoftkeys(3, -1);
  const int32_t listed = listedActions();
  // Pressing or dragging over a row moves the menu cursor, so the highlight follows the finger
  // before release.
  if ((pointer.pointerIsDown || pointer.pointerDragging) && pointer.touchedArea != nullptr) {
    const int32_t k = pointer.touchedArea->id - actionArea;
    if (k >= 0 && k < listed) {
      state.inventoryActionCursor = k;
      states().screenDirty = true;
    }
  }
  if (listed > 0 && isUp(key)) {
    // The cursor wraps: with two rows, up from 0 goes to 1 and down from 1 goes to 0.
    state.inventoryActionCursor = state.inventoryActionCursor > 0 ? state.inventoryActionCursor - 1 : listed - 1;
    states().screenDirty = true;
  } else if (listed > 0 && isDown(key)) {
    state.inventoryActionCursor = state.inventoryActionCursor < listed - 1 ? state.inventoryActionCursor + 1 : 0;
    states().screenDirty = true;
  }
  // A released row first becomes the cursor, then runs like OK.
  const int32_t row = releasedArea(actionArea, listed);
  if (isOk(key) || row >= 0) {
    if (row >= 0) state.inventoryActionCursor = row;
    resetInput();
    runAction();
  } else if (key == 19 || softkeyReleased()) {
    resetInput();
    state.inventoryMode = mode::browsing;
    states().screenDirty = true;
  }
}

// Copies the codes into a new IntArray in order; a failed allocation yields null, and
// listedActions then counts no rows.
IntArray* actionList(std::initializer_list<int32_t> codes) {
  IntArray* list = newIntArray(static_cast<int32_t>(codes.size()));
  if (list == nullptr) return nullptr;
  int32_t i = 0;
  for (int32_t code : codes) list->set(i++, code);
  return list;
}

// --- paint

void paintFrameAt(ASprite* sprite, int32_t frame, int32_t x, int32_t y) {
  // Does nothing without a sprite, so a missing slot just leaves the frame out.
  if (sprite != nullptr) sprite->paintFrame(loop().graphics, frame, x, y, 0, 0, 0);
}

// The first frame of the item's icon animation, its box centred on (x, y).
void paintIcon(IntArray* entry, int32_t x, int32_t y) {
  ASprite* sprite = spriteAt(itemField(entry, itemfield::iconSprite));
  const int32_t anim = itemField(entry, itemfield::iconAnim);
  // An invalid animation or one with no frames leaves the cell without an icon.
  if (sprite == nullptr || anim < 0 || anim >= sprite->getAnimCount() || sprite->getAFrameCount(anim) < 1) return;
  const int32_t frame = sprite->getAFrameFrame(anim, 0);
  IntArray* bounds = newIntArray(4);
  if (bounds == nullptr) return;
  sprite->getFrameBounds(bounds, frame, 0, 0, 0);
  if (bounds->get(2) < bounds->get(0)) return;  // nothing to show
  // The bounds are read as left, top, right, bottom. Example: {-10, -20, 30, 0} gives cx 10 and cy
  // -10, so the frame is drawn at (x - 10, y + 10) and its box spans x - 20..x + 20 and y - 10..y
  // + 10.
  const int32_t cx = (bounds->get(0) + bounds->get(2)) / 2;
  const int32_t cy = (bounds->get(1) + bounds->get(3)) / 2;
  paintFrameAt(sprite, frame, x - cx, y - cy);
}

void paintCount(int32_t count, int32_t x, int32_t y) {
  StringBuffer* text = newObject<StringBuffer>();
  if (text == nullptr) return;
  text->append(stringLiteral(static_cast<int32_t>(LiteralId::itemCountPrefix)));
  text->append(count);
  String* s = text->toString();
  // Two passes with the second argument 3, one pixel lower and one also to the right, lie under
  // the last pass with 0, anchored at the cell's lower right.
  cGame::drawText(contentrequirement::textFontSlot, 3, s, x + 74, y + 76, rightBottom);
  cGame::drawText(contentrequirement::textFontSlot, 3, s, x + 75, y + 76, rightBottom);
  cGame::drawText(contentrequirement::textFontSlot, 0, s, x + 74, y + 75, rightBottom);
}

void paintGrid() {
  const cGameInventoryStatics& state = inventory();
  for (int32_t r = 0; r < visibleRows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      // Example: scroll 1, r 1, c 2 gives slot (1 + 1) * 5 + 2 = 12.
      const int32_t slot = (state.inventoryScroll + r) * columns + c;
      const int32_t x = gridX + cellSize * c;
      const int32_t y = gridY + cellSize * r;
      IntArray* entry = slotEntry(slot);
      const int32_t colour = slot == state.inventoryCursor ? cursorCell
                             : slot == state.inventoryFirst ? firstCell
                             : entry != nullptr             ? itemCell
                                                            : emptyCell;
      cGame::fillRectWithColourTile(x + 1, y + 1, cellSize - 3, cellSize - 3, colour);
      if (entry == nullptr) continue;
      paintIcon(entry, x + 38, y + 39);
      if (entry->get(1) > 0) paintCount(entry->get(1), x, y);
      // Cells register touch areas only outside the action menu, so taps on the menu overlay
      // cannot reach the cells beneath it.
      if (state.inventoryMode != mode::actionMenu) cGame::addTouchArea(x, y, cellSize, cellSize, cellArea + slot);
    }
  }
}

void paintDescription() {
  // The panel under the grid shows the cursor's item, even in the action menu.
  cGame::fillRectWithColourTile(212, 301, descriptionWidth, 146, dim);
  paintFrameAt(spriteAt(kitSlot), panelTopFrame, 400, 287);
  IntArray* entry = slotEntry(inventory().inventoryCursor);
  if (entry == nullptr) return;
  if (const int32_t name = itemField(entry, itemfield::name); name >= 0)
    cGame::drawText(contentrequirement::textFontSlot, 0, cGame::getText(name), 400, 306, topCentre);
  const int32_t description = itemField(entry, itemfield::description);
  String* text = description >= 0 ? cGame::getText(description) : nullptr;
  ASprite* font = spriteAt(contentrequirement::textFontSlot);
  if (text == nullptr || font == nullptr) return;
  // Items of use kind 0 put their value into the description: the value is turned into a string
  // and passed to formatText1.
  if (itemField(entry, itemfield::useKind) == 0) {
    StringBuffer* value = newObject<StringBuffer>();
    if (value == nullptr) return;
    value->append(stringLiteral(static_cast<int32_t>(LiteralId::emptyText)));
    value->append(itemField(entry, itemfield::value));
    text = cGame::formatText1(text, value->toString());
    if (text == nullptr) return;
  }
  font->setPalette(1);
  // The text wraps at the panel width and is drawn from (222, 331).
  ShortArray* lines = font->wrapText(text, descriptionWidth);
  if (lines != nullptr) cGame::paintTextBox(font, loop().graphics, text, lines, 222, 331, 0, -1, topLeft, -1);
}

void paintActionMenu() {
  const cGameInventoryStatics& state = inventory();
  const cGameTouchStatics& pointer = touch();
  // Dims the whole grid area, five cells by two, before the rows are drawn over it.
  cGame::fillRectWithColourTile(gridX, gridY, 380, 152, dim);
  ASprite* hud = spriteAt(contentrequirement::hudSlot);
  IntArray* actions = state.inventoryActions;
  if (hud == nullptr || actions == nullptr) return;
  const int32_t listed = listedActions();
  // Rows start at y 170 and step one and a half frame heights: with h 40, the next row is at 230.
  int32_t y = 170;
  for (int32_t k = 0; k < listed; ++k) {
    const bool pressed = pointer.touchedArea != nullptr && pointer.touchedArea->id == actionArea + k &&
                         (pointer.pointerIsDown || pointer.pointerDragging);
    // The row the keys have chosen looks pressed too: OK acts on it.
    const bool lit = pressed || k == state.inventoryActionCursor;
    const int32_t frame = lit ? actionRowPressedFrame : actionRowFrame;
    paintFrameAt(hud, frame, 400, y);
    const int32_t w = hud->getFrameWidth(frame);
    const int32_t h = hud->getFrameHeight(frame);
    // Each row's touch area is exactly its frame, centred on (400, y), with id actionArea + k.
    cGame::addTouchArea(400 - w / 2, y - h / 2, w, h, actionArea + k);
    cGame::drawText(contentrequirement::textFontSlot, lit ? 0 : 1, cGame::getText(actions->get(k)), 400, y, centre);
    y += h * 3 / 2;
  }
}

}  // namespace

// The action lists are built once and shared by every opening of the screen; the handler is
// registered for the inventory state.
void cGameStory::clinitInventory() {
  cGameInventoryStatics& state = inventory();
  state.usableItemActions = actionList({action::use, action::combine, action::close});
  state.otherItemActions = actionList({action::combine, action::close});
  *cGame::stateHandlerSlot(GameState::inventory) = &stateInventory;
}

void cGameStory::stateInventory(int32_t message) {
  switch (message) {
    case StateMessage::enter: {
      // Each opening starts in browsing with the cursor on slot 0, the top rows shown and no first
      // item.
      box().transitionDirection = 1;
      box().transitionClock = 0;
      states().screenDirty = true;
      cGameInventoryStatics& state = inventory();
      state.inventoryScroll = 0;
      state.inventoryMode = mode::browsing;
      state.inventoryFirst = -1;
      state.inventoryCursor = 0;
      state.inventoryActionCursor = 0;
      cGame::clearHint();
      break;
    }
    case StateMessage::update:
      updateInventory();
      break;
    case StateMessage::paint:
      paintInventory();
      break;
    default:
      break;
  }
}

void cGameStory::updateInventory() {
  // The key is below 0 when none was released this update.
  const int32_t key = cGame::getReleasedKey();
  // A hint takes the screen: it runs out, or any key or tap takes it away
  // (a "You found" notice after combining must not swallow the player's
  // taps for its whole time). The press only takes the hint away.
  // The back button is the exception: its one touch also leaves.
  if (cGame::isHintShown()) {
    cGame::updateNotice();
    states().screenDirty = true;
    // While the hint runs out by itself, nothing else happens until a key or a release arrives.
    if (key < 0 && !touch().pointerWasReleased) return;
    cGame::clearHint();
    // Any other key or tap only dismisses the hint; back falls through to the grid or menu
    // handler, which then leaves.
    if (key != 19 && !softkeyReleased()) {
      resetInput();
      return;
    }
  }
  if (inventory().inventoryMode == mode::actionMenu) {
    updateActionMenu(key);
  } else {
    updateGrid(key);
  }
  // The message box transition advances on every update, in either mode.
  cGame::updateMessageBoxTransition(true);
}

void cGameStory::paintInventory() {
  Graphics* g = loop().graphics;
  if (g == nullptr) return;
  // The scene's layers 0, 2 and 3 (when built) and the timer overlay are drawn first, then dimmed
  // under the inventory.
  g->setClip(0, 0, 800, 480);
  CVLibPlayer::paintLayers(g, 0, 0, 0);
  CVLibPlayer::paintLayers(g, 0, 0, 2);
  if (CVLibPlayer::isLayerBuilt(3)) CVLibPlayer::paintLayers(g, 0, 0, 3);
  cGame::paintTimerOverlay();
  g->setClip(0, 0, 800, 480);
  cGame::fillRectWithColourTile(0, 0, 800, 480, dim);
  cGame::drawText(contentrequirement::titleFontSlot, 1, cGame::getText(titleText), 400, 85, centre);
  ASprite* kit = spriteAt(kitSlot);
  if (kit != nullptr) kit->setPalette(0);
  paintFrameAt(kit, titleRuleFrame, 400, 100);
  paintGrid();
  paintDescription();
  if (inventory().inventoryMode == mode::actionMenu) paintActionMenu();
  cGame::paintInfoBox();
  states().screenDirty = false;
  // Marks this paint's touch areas as complete: cells and menu rows are registered only while
  // painting.
  touch().touchAreasComplete = true;
}
