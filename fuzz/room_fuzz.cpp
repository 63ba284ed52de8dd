// Running a room. Input: a u16 length (little-endian), that many bytes of
// the room's level records, then its event script. Over the built game's
// data (room 0's layers, every sprite of the world loaded) the room is
// loaded as the loader's steps load it, behind the shared objects, set up
// with its start action, and played for a few dozen frames of the in-game
// update and paint, the cutscene driver included; every question asked is
// answered, and the room goes back to its snapshot once and plays on.
// Whatever the input holds: nothing stays pending, and no frame stalls (the
// per-input time-out).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_folders.h"
#include "fuzz/fuzz_leak_checking.h"
#include "fuzz/fuzz_require.h"
#include "game/GameClassInitialisers.h"
#include "game/GameStatics.h"
#include "game/shell/GameState.h"
#include "game/shell/cGame.h"
#include "game/toolkit/ASprite.h"
#include "game/toolkit/SensibleRectangle.h"
#include "game/toolkit/cGameSnapshotStatics.h"
#include "game/world/cActor.h"
#include "platform/java_util/java_util_Vector.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Image.h"
#include "runtime/Application.h"
#include "runtime/LiteralIds.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/ObjectArray.h"
#include "runtime/literals/StringLiteralPool.h"
#include "tests/support/BuildPaths.h"

QUENDRILL_FUZZ_WITHOUT_LEAK_CHECKING

namespace {

constexpr int32_t framePeriod = 62;
constexpr int32_t framesBeforeRestore = 24;
constexpr int32_t framesAfterRestore = 8;
// Painting the whole screen costs most of a frame: every fourth frame is
// painted, and any frame with a question up, whose rows the paint lays out.
constexpr int32_t paintEvery = 4;
constexpr int32_t firstAnswerArea = 100;
constexpr int32_t answerAreas = 5;
constexpr int32_t mostInputBytes = 65536;

std::vector<uint8_t> sharedObjectBytes;

cGameLoopStatics& loop() { return shellStatics().cGameLoop; }
ASprite* spriteAt(int32_t slot) { return static_cast<ASprite*>(loop().sprites->get(slot)); }

ByteArray* byteArrayOf(const uint8_t* data, size_t size) {
  ByteArray* bytes = newByteArray(static_cast<int32_t>(size));
  if (bytes != nullptr && size > 0) std::memcpy(bytes->m_elements, data, size);
  return bytes;
}

void runProfile(int32_t profile) {
  shellStatics().cGameLoad.loadProfile = profile;
  cGame::startLoading();
  for (int32_t step = 0; step < 100 && !shellStatics().cGameLoad.loadingDone; ++step) cGame::loadStep();
  Application::get()->m_pending = nullptr;
}

// The world's sprites the chapter did not load, from the object pack as the
// loader reads them, so that any sprite slot a room names draws.
void loadEveryObjectSprite() {
  cGame::openPack(stringLiteral(static_cast<int32_t>(LiteralId::objectSpritePack)));
  for (int32_t k = 0; k <= 32; ++k) {
    const int32_t slot = 16 + k;
    if (slot >= 17 && slot <= 21) continue;
    if (spriteAt(slot) == nullptr) loop().sprites->set(slot, cGame::loadSprite(k, 1, false, false));
  }
  cGame::closePack();
  Application::get()->m_pending = nullptr;
}

Application* startGame() {
  namespace fs = std::filesystem;
  const fs::path data = fuzzfolders::mapThrowAwayFolders("room-fuzz");
  fs::copy_file(QUENDRILL_DATA_BAR, data.parent_path() / "installed" / "data.bar");
  auto* application = new Application();
  require(application->init(&gameClassInitialisers(), 48u << 20, 32u << 20, Application::LiteralPool::fromArchive));
  loop().sprites = newObjectArray(52);
  shellStatics().cGameStates.twoEntryTable = newObjectArray(2);
  javax_microedition_lcdui_Image* screen = javax_microedition_lcdui_Image::createImage(800, 480);
  require(screen != nullptr);
  loop().graphics = screen->getGraphics();
  loop().screenWidth = 800;
  loop().screenHeight = 480;
  cGameDrawStatics& drawing = toolkitStatics().cGameDraw;
  drawing.graphics = loop().graphics;
  drawing.screenGraphics = loop().graphics;
  drawing.screenWidth = 800;
  drawing.screenHeight = 480;
  runProfile(LoadProfile::firstStart);
  runProfile(LoadProfile::startUp);
  cGame::setChapter(0);
  runProfile(LoadProfile::enterRoom);
  loadEveryObjectSprite();
  toolkitStatics().cGameState.currentState = GameState::inGame;
  // The shared objects as the level pack holds them.
  cGame::openPack(stringLiteral(static_cast<int32_t>(LiteralId::levelPack)));
  if (ByteArray* shared = cGame::readPackEntry(0)) {
    sharedObjectBytes.assign(shared->m_elements, shared->m_elements + shared->length());
  }
  cGame::closePack();
  // Room 0 as the loader left it paints once, so that the sprites' caches
  // are built before the first input's time starts.
  cGame::paintInGame();
  application->m_pending = nullptr;
  return application;
}

// Everything of the room played before goes; the sprites and layers stay.
void leaveRoom() {
  cActor::initDisplayList();
  cGame::forgetRoomActors();
  cGame::clearCameraTarget();
  cGame::resetCutscenes();
  cGame::clearScripts();
  cGame::clearActionTable();
  cGame::resetInteraction();
  cGame::clearRoomTimedState();
  cGame::clearRoomSnapshot();
  cGame::resetPopup();
  cGame::releaseItemTables();
  cGame::closeCinematic();
  for (int32_t slot = 0; slot < snapshotSlotCount; ++slot) cGame::freeSnapshot(slot);
  cGame::clearTransientEffects();
  cGame::resetConversation();
  cGame::resetRoutePoints();
}

// The loader's steps from the level pack's opening to the room's set-up.
void loadRoom(ByteArray* records, ByteArray* script) {
  cGame::createItemTable();
  shellStatics().cGameShared.combinationTable = newObjectArray(20);
  cGame::resetActionTable();
  cGame::initCameraZones();
  cGame::clearCountdown();
  cGame::leaveInteraction();
  cGame::loadRoomObjects(byteArrayOf(sharedObjectBytes.data(), sharedObjectBytes.size()));
  cGame::loadRoomObjects(records);
  cGame::registerAllActors();
  cGame::loadEventScript(script);
  cGame::clearDynamicBlocking();
  cGame::restampAllFootprints();
  cGame::setUpRoom();
}

// A question on screen is answered by a tap on one of its painted rows,
// another one each frame.
void answerQuestion(int32_t frame) {
  if (!cGame::isAnswerPending()) return;
  java_util_Vector* areas = shellStatics().cGameTouch.touchAreas;
  std::vector<SensibleRectangle*> rows;
  for (int32_t i = 0; areas != nullptr && i < areas->size(); ++i) {
    auto* area = static_cast<SensibleRectangle*>(areas->elementAt(i));
    if (area != nullptr && area->id >= firstAnswerArea && area->id < firstAnswerArea + answerAreas) rows.push_back(area);
  }
  if (rows.empty()) return;
  const SensibleRectangle* row = rows[static_cast<size_t>(frame) % rows.size()];
  cGame::applyPointerPressed(row->x + row->width / 2, row->y + row->height / 2);
  cGame::applyPointerReleased(row->x + row->width / 2, row->y + row->height / 2);
}

void playFrames(Application* application, int32_t frames) {
  for (int32_t frame = 0; frame < frames; ++frame) {
    loop().frameCount += 1;
    loop().frameTime = framePeriod;
    cGame::updateInGame();
    require(application->getPending() == nullptr);
    if (frame % paintEvery == paintEvery - 1 || cGame::isAnswerPending()) {
      cGame::paintInGame();
      require(application->getPending() == nullptr);
    }
    cGame::clearFrameKeys();
    answerQuestion(frame);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Application* application = startGame();
  if (size < 2 || size > mostInputBytes) return 0;
  const size_t recordBytes = std::min<size_t>(size - 2, data[0] | data[1] << 8);
  leaveRoom();
  ByteArray* records = byteArrayOf(data + 2, recordBytes);
  ByteArray* script = byteArrayOf(data + 2 + recordBytes, size - 2 - recordBytes);
  if (records == nullptr || script == nullptr) return 0;
  loadRoom(records, script);
  require(application->getPending() == nullptr);
  playFrames(application, framesBeforeRestore);
  cGame::restoreRoomSnapshot();
  require(application->getPending() == nullptr);
  playFrames(application, framesAfterRestore);
  return 0;
}
