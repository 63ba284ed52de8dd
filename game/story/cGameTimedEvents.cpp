// The story's two clocks of play. The timed events are short captioned
// phases around the fight with the room's leading creature (its alarm, its
// fall, the player's defeat); while one runs only the actors move. The
// countdown is the room's timer at the top right: at zero its cutscene
// starts, or the game is over.
#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/ASprite.h"
#include "game/world/cActor.h"
#include "game/world/cActorEnemy.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Graphics.h"
#include "runtime/LiteralIds.h"
#include "runtime/lang/DebugLog.h"
#include "runtime/lang/StringBuffer.h"
#include "runtime/literals/StringLiteralPool.h"
#include "runtime/object/Object.h"
#include "runtime/object/ObjectFactory.h"

using namespace shell;

namespace {

constexpr int32_t phaseCount = 5;
constexpr int32_t noPhase = -1;
constexpr int32_t alarmFinished = -2;
// Durations in milliseconds, indexed by phase; each frame adds frameTime to timedElapsed, and the
// phase ends once timedElapsed reaches its entry.
constexpr int32_t phaseDurations[phaseCount] = {1000, 1000, 1000, 2000, 2000};
// Text ids passed to getText by showCaption, one per phase; phases 0 and 1 share the same caption.
constexpr int32_t captionTexts[phaseCount] = {229, 229, 230, 231, 232};
constexpr int32_t captionX = 400;
// Negative, so the alarm's caption starts above the screen and slides down to captionY over phase
// 0.
constexpr int32_t captionTop = -60;
constexpr int32_t captionY = 120;
constexpr int32_t alarmTargetAnim = 36;
constexpr int32_t alarmFocusAnim = 17;
constexpr int32_t targetIdleAnim = 1;
constexpr int32_t leaderFallsRoom = 3;
constexpr int32_t gameOverKind = 2;
constexpr int32_t chapterEndKind = 3;
// The largest int32_t, passed to openCinematic as the screen's duration.
constexpr int32_t forever = 0x7FFFFFFF;
constexpr int32_t gaugeMaxParam = 22;
constexpr int32_t panelSlot = 11;
constexpr int32_t clockFrame = 12;
constexpr int32_t textFontSlot = 5;
constexpr int32_t captionFontSlot = 6;
constexpr int32_t centred = 3;

cGameTimedEventStatics& timed() { return storyStatics().cGameTimedEvents; }
cGameCountdownStatics& countdown() { return storyStatics().cGameCountdown; }
cActor* target() { return worldStatics().cGameRoom.targetActor; }

// Only 0..4 count as running; noPhase and alarmFinished both give false, so neither indexes the
// tables.
bool isRunningPhase(int32_t phase) { return phase >= 0 && phase < phaseCount; }

// A cutscene in the foreground holds both clocks.
bool heldByCutscene() { return cGame::isCutsceneActive() && !shellStatics().cGameShared.fullSpeedAnimation; }

// A null actor, such as a room without a leader or focus, is skipped.
void playOnce(cActor* actor, int32_t anim, int32_t loops) {
  if (actor != nullptr) actor->setAnim(anim, loops);
}

// What a phase does when its time is up.
void endPhase(int32_t phase) {
  // Phases 0, 1 and 2 chain into each other and end as alarmFinished; phase 3 ends in the
  // chapter's end screen or in noPhase; phase 4 opens the game-over screen and leaves timedPhase
  // at 4.
  switch (phase) {
    case 0:
      cGame::startCaptionPhase(1);
      break;
    case 1:
      cGame::startCaptionPhase(2);
      break;
    case 2:
      cGame::startCaptionPhase(alarmFinished);
      break;
    case 3:
      if (cGame::getProgress(shellStatics().cGameProgress.chapter) == leaderFallsRoom) {
        // The phase stays: the chapter's end screen takes the frame from here.
        int32_t text = storyStatics().cGameActions.pendingCinematicText;
        // A negative pending text means none is waiting; text 0 is used instead.
        if (text < 0) {
          debugLog("The leader fell with no chapter-end text waiting; the end screen waits for OK");
          text = 0;
        }
        cGame::openCinematic(forever, chapterEndKind, text);
      } else {
        cGame::startCaptionPhase(noPhase);
      }
      break;
    case 4:
      cGame::openCinematic(forever, gameOverKind, 0);
      break;
    default:
      break;
  }
}

String* literal(LiteralId id) { return stringLiteral(static_cast<int32_t>(id)); }

// mm:ss; each part padded to two digits by its leading literal.
String* clockText(int32_t minutes, int32_t seconds) {
  // For 3 minutes and 7 seconds the padding literal precedes 3 and the padded separator precedes
  // 7.
  StringBuffer* text = newObject<StringBuffer>();
  // When the buffer cannot be made, the answer is null and paintCountdownClock draws no digits.
  if (text == nullptr) return nullptr;
  text->append(literal(minutes < 10 ? LiteralId::clockDigitPadding : LiteralId::emptyText));
  text->append(minutes);
  text->append(literal(seconds < 10 ? LiteralId::clockSeparatorPadded : LiteralId::clockSeparator));
  text->append(seconds);
  return text->toString();
}

}  // namespace

// --- the countdown

void cGame::setCountdown(int32_t milliseconds, int32_t action) {
  cGameCountdownStatics& clock = countdown();
  // A zero or negative duration clears the clock instead, so the action becomes -1 and
  // isCountdownActive gives false.
  if (milliseconds <= 0) {
    clearCountdown();
    return;
  }
  clock.countdownMs = milliseconds;
  clock.countdownAction = action;
}

bool cGameStory::isCountdownActive() { return countdown().countdownMs > 0; }

void cGameStory::clearCountdown() {
  cGameCountdownStatics& clock = countdown();
  clock.countdownMs = 0;
  clock.countdownAction = -1;
}

void cGame::updateCountdown() {
  cGameCountdownStatics& clock = countdown();
  // The countdown stands still while an interaction mode or a conversation runs, and while a
  // foreground cutscene holds it.
  if (clock.countdownMs <= 0 || isInteractionActive() || isConversationActive()) return;
  if (heldByCutscene()) return;
  clock.countdownMs -= loop().timeStep;
  // The countdown expires once it drops below 1: with 40 ms left and a time step of 50 it reaches
  // -10 and fires.
  if (clock.countdownMs >= 1) return;
  const int32_t action = clock.countdownAction;
  // The clock is cleared before the action is looked up, so the expiry fires only once.
  clearCountdown();
  const int32_t cutscene = findCutscene(action);
  if (cutscene >= 0) {
    playCutscene(cutscene);
  } else {
    openCinematic(forever, gameOverKind, 0);
  }
}

void cGame::paintCountdownClock() {
  const int32_t ms = countdown().countdownMs;
  javax_microedition_lcdui_Graphics* g = loop().graphics;
  if (ms <= 0 || g == nullptr) return;
  if (ASprite* panel = spriteAt(panelSlot)) panel->paintFrame(g, clockFrame, 800, 84, 0, 0, 0);
  // For 75430 ms: minutes 1, seconds (75430 - 60000) / 1000 = 15, hundredths 7543 % 100 = 43.
  const int32_t minutes = ms / 60000;
  const int32_t seconds = (ms - minutes * 60000) / 1000;
  const int32_t hundredths = ms / 10 % 100;
  ASprite* font = spriteAt(textFontSlot);
  String* text = clockText(minutes, seconds);
  if (font == nullptr || text == nullptr) return;
  // The last ten seconds blink.
  font->setPalette(minutes == 0 && seconds < 10 && hundredths < 50 ? 2 : 1);
  font->drawStringAt(g, text, 751, 110, centred, false);
}

// --- the timed events

void cGame::clearRoomTimedState() {
  // Drops the phase and its caption, then the pending choice.
  startCaptionPhase(noPhase);
  clearChoice();
}

int32_t cGame::timedPhase() { return timed().timedPhase; }

// Only stores the caption and its position; paintTimedEvent draws it while the phase runs.
void cGame::showCaption(int32_t x, int32_t y, int32_t n) {
  if (!isRunningPhase(n)) {
    debugLog("showCaption: no caption %d", n);
    return;
  }
  cGameTimedEventStatics& state = timed();
  state.timedCaption = getText(captionTexts[n]);
  state.timedCaptionX = x;
  state.timedCaptionY = y;
}

void cGame::startTimedCaption(int32_t n) {
  // Accepts the running phases and the two idle values; any other value is logged and the state is
  // kept.
  if (!isRunningPhase(n) && n != noPhase && n != alarmFinished) {
    debugLog("startTimedCaption: no phase %d", n);
    return;
  }
  cGameTimedEventStatics& state = timed();
  // Elapsed restarts at 0, so each phase gets its full duration from here.
  state.timedPhase = n;
  state.timedElapsed = 0;
}

void cGame::startCaptionPhase(int32_t n) {
  // Sets the caption for n first, then records n as the phase; an unknown n changes neither.
  switch (n) {
    case noPhase:
    case alarmFinished:
      timed().timedCaption = nullptr;
      break;
    case 0:
      showCaption(captionX, captionTop, 0);
      break;
    case 1:
      showCaption(captionX, captionY, 1);
      // Phase 1 starts the leader's alarm animation once and loops the focus actor's animation.
      playOnce(target(), alarmTargetAnim, 1);
      playOnce(worldStatics().cGamePlay.focusActor, alarmFocusAnim, -1);
      break;
    case 2:
    case 3:
    case 4:
      showCaption(captionX, captionY, n);
      break;
    default:
      debugLog("startCaptionPhase: no phase %d", n);
      return;
  }
  startTimedCaption(n);
}

void cGame::startCaptionSequence() {
  const int32_t phase = timedPhase();
  // A running sequence (the alarm, a defeat) plays out whatever is noticed.
  if (isRunningPhase(phase)) return;
  // Where the story has no fight, noticing the player only resets the
  // table, a finished alarm included, so the fight's alarm sounds afresh.
  if (!isProgressAt3Or7()) {
    startCaptionPhase(noPhase);
    return;
  }
  // The alarm sounds once per fight: a finished one stays finished.
  if (phase == noPhase) startCaptionPhase(0);
}

void cGameStory::stopCaptionSequence() { cGame::startCaptionPhase(noPhase); }

// True while the running phase owns the frame (only the actors move); false when no phase runs,
// when a cutscene holds it, or when phase 4 has just ended.
bool cGame::updateTimedEvent() {
  cGameTimedEventStatics& state = timed();
  const int32_t phase = state.timedPhase;
  if (!isRunningPhase(phase)) return false;
  // Elapsed grows before the cutscene check, so a phase whose time ran out during a held cutscene
  // ends on the first frame after it.
  state.timedElapsed += loop().frameTime;
  if (heldByCutscene()) return false;
  const bool done = state.timedElapsed >= phaseDurations[phase];
  if (phase == 1 || phase == 2) {
    cActor* leader = target();
    // In phases 1 and 2 the leader returns to its looping idle animation once the alarm animation
    // ends.
    if (leader != nullptr && leader->isAnimationEnded()) leader->setAnim(targetIdleAnim, -1);
  }
  if (!done) {
    // The alarm's caption slides down from above the screen.
    if (phase == 0) {
      state.timedCaptionX = captionX;
      // Linear slide: at 500 ms, 500 * 180 / 1000 - 60 = 30 pixels.
      state.timedCaptionY = state.timedElapsed * (captionY - captionTop) / phaseDurations[0] + captionTop;
    }
    return true;
  }
  endPhase(phase);
  return phase != 4;
}

// Once a phase's duration has passed, its caption counts as hidden even when the phase stays, as
// phase 3 does before the chapter-end screen.
bool cGame::isTimedCaptionShown() {
  const cGameTimedEventStatics& state = timed();
  return isRunningPhase(state.timedPhase) && state.timedElapsed < phaseDurations[state.timedPhase] &&
         state.timedCaption != nullptr;
}

void cGame::paintTimedEvent() {
  const cGameTimedEventStatics& state = timed();
  const int32_t phase = state.timedPhase;
  if (!isRunningPhase(phase) || state.timedElapsed >= phaseDurations[phase]) return;
  ASprite* font = spriteAt(captionFontSlot);
  if (font == nullptr) return;
  // Palette 3 marks the defeat caption of phase 4; the other phases use palette 0.
  font->setPalette(phase == 4 ? 3 : 0);
  javax_microedition_lcdui_Graphics* g = loop().graphics;
  if (state.timedCaption != nullptr && g != nullptr) {
    // The clip is reset to the whole 800 by 480 screen before the caption is drawn.
    g->setClip(0, 0, 800, 480);
    font->drawStringAt(g, state.timedCaption, state.timedCaptionX, state.timedCaptionY, centred, false);
  }
}

void cGame::paintTimerOverlay() {
  paintStatusPanel();
  cActor* leader = target();
  if (leader == nullptr) return;
  // The leader's health gauge shows after a finished alarm in a fight while the leader is active,
  // or in the isProgressAt9 state once an enemy leader is out of play.
  const bool alarmOver = timedPhase() == alarmFinished && isProgressAt3Or7() && leader->isActive();
  const bool downInRoom9 = isProgressAt9() && Object::instanceOf(leader, classid::cActorEnemy) != 0 &&
                           static_cast<cActorEnemy*>(leader)->isOutOfPlay();
  // Current hp against the leader's parameter 22 as the gauge's maximum.
  if (alarmOver || downInRoom9) paintGauge(leader->hp, leader->param(gaugeMaxParam), getProgressCode());
}
