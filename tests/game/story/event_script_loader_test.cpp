// The event script's loader: its tables against the blocks the builder
// writes, the blocks it refuses, the lookups, the script lists and each
// track's start and reset.
#include <gtest/gtest.h>

#include "game/toolkit/ASprite.h"
#include "game/world/cActorMC.h"
#include "tests/game/story/story_fixture.h"

namespace {

// The fixture adds nothing; each test loads its own script through StoryFixture.
class EventScriptLoaderTest : public StoryFixture {};

// Cutscene id 5 owns the first two tracks and id -2 the third. The tracks are type 2 on actor 42,
// a plain type-0 track, and a type-3 track, which spawns an actor when started.
ScriptBuilder threeTracks() {
  ScriptBuilder script;
  script.cutscene(5, 2).cutscene(-2, 1);
  script.track(2, 1, 42).key(0).cmd(21, {10, 20}).key(10).cmd(21, {30, 40}).cmd(56);
  script.track(0, 4).key(5).cmd(54, {1}).cmd(61, {1, 2, 3, 4, 5, 6, 7, 8, 0, -1, -1});
  script.track(3, 12, 11).key(0).cmd(22, {3}).key(2).cmd(58, {0, 1, 2, 3, 1});
  return script;
}

TEST_F(EventScriptLoaderTest, TablesIndexEveryCutsceneAndTrackAsWritten) {
  const ScriptBuilder script = threeTracks();
  load(script);
  EXPECT_EQ(events().cutsceneCount, 2);
  EXPECT_EQ(events().cutsceneIds->get(0), 5);
  EXPECT_EQ(events().cutsceneIds->get(1), -2);
  EXPECT_EQ(events().cutsceneTrackCounts->get(0), 2);
  // The loader's counts and offsets are compared with those the builder wrote, track by track.
  ASSERT_EQ(events().trackCount, 3);
  const int32_t types[] = {2, 0, 3}, flags[] = {1, 4, 12};
  for (int32_t t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(events().trackOffset->get(t), static_cast<int32_t>(script.trackOffset(static_cast<size_t>(t))));
    EXPECT_EQ(events().trackLength->get(t), static_cast<int32_t>(script.trackLength(static_cast<size_t>(t))));
    EXPECT_EQ(events().trackType->get(t), types[t]);
    EXPECT_EQ(events().trackFlags->get(t), flags[t]);
    EXPECT_EQ(events().trackReadPos->get(t), -1) << "idle until started";
    EXPECT_FALSE(events().trackStarted->get(t));
  }
  // The last track ends where the block does.
  EXPECT_EQ(events().trackOffset->get(2) + events().trackLength->get(2), static_cast<int32_t>(script.bytes().size()));
}

TEST_F(EventScriptLoaderTest, LookupsByIdAndByIndex) {
  load(threeTracks());
  EXPECT_EQ(cGame::findCutscene(5), 0);
  EXPECT_EQ(cGame::findCutscene(-2), 1) << "ids are signed";
  EXPECT_EQ(cGame::findCutscene(6), -1);
  EXPECT_EQ(cGame::getCutsceneFirstTrack(0), 0);
  // Cutscene 1 starts at track 2 because cutscene 0 owns tracks 0 and 1.
  EXPECT_EQ(cGame::getCutsceneFirstTrack(1), 2);
  EXPECT_EQ(cGame::getCutsceneFirstTrack(2), -1) << "an index equal to the count";
  EXPECT_EQ(cGame::getCutsceneFirstTrack(-1), -1);
  EXPECT_TRUE(cGame::isCutsceneFinished(-1));
  EXPECT_TRUE(cGame::isCutsceneFinished(2));
  EXPECT_TRUE(cGame::isCutsceneFinished(0)) << "nothing started";

  ScriptBuilder empty;
  // Both cutscenes have id 3. The first owns no tracks, so the second's track is track 0.
  load(empty.cutscene(3, 0).cutscene(3, 1).track(0, 0).key(0));
  EXPECT_EQ(cGame::findCutscene(3), 0) << "the first with the id";
  EXPECT_TRUE(cGame::isCutsceneFinished(0)) << "no tracks: finished at once";
  EXPECT_EQ(cGame::getCutsceneFirstTrack(1), 0);

  // An empty block leaves no cutscenes to find.
  load(ScriptBuilder{});
  EXPECT_EQ(events().cutsceneCount, 0);
  EXPECT_EQ(cGame::findCutscene(0), -1);
}

TEST_F(EventScriptLoaderTest, BrokenBlocksAreRefusedAndTheRoomHasNoCutscenes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // block builds a script through the given callback and returns only its bytes.
  const auto block = [](auto build) {
    ScriptBuilder script;
    build(script);
    return script.bytes();
  };
  const std::vector<uint8_t> whole = threeTracks().bytes();
  const Case cases[] = {
      {"negative keyframe count", block([](ScriptBuilder& s) { s.cutscene(1, 1).track(0, 0).keyframes(-1).key(0); })},
      {"negative track count", block([](ScriptBuilder& s) { s.cutscene(1, -1).track(0, 0).key(0); })},
      {"negative command count",
       block([](ScriptBuilder& s) { s.cutscene(1, 1).track(0, 0).key(0).cmd(56).commands(-3); })},
      {"more keyframes than written", block([](ScriptBuilder& s) { s.cutscene(1, 1).track(0, 0).keyframes(2).key(0); })},
      {"more tracks than written", block([](ScriptBuilder& s) { s.cutscene(1, 2).track(0, 0).key(0); })},
      {"a command cut short", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
      {"the cutscene table cut short", {2, 1, 0, 1}},
      {"opcode 32", block([](ScriptBuilder& s) { s.cutscene(1, 1).track(0, 0).key(0).cmd(32); })},
      {"opcode 35", block([](ScriptBuilder& s) { s.cutscene(1, 1).track(0, 0).key(0).cmd(35); })},
      {"a track past 32767 bytes", block([](ScriptBuilder& s) {
         // 1200 keyframes, each with three four-operand commands, push the first track past the
         // limit; a second track follows it.
         s.cutscene(1, 2).track(0, 0);
         for (int k = 0; k < 1200; ++k) s.key(k).cmd(36, {0, 0, 0, 0}).cmd(36, {0, 0, 0, 0}).cmd(36, {0, 0, 0, 0});
         s.track(0, 0).key(0);
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A valid script is loaded first, so each refusal must also clear the tables left from it.
    load(threeTracks());
    ASSERT_EQ(events().trackCount, 3);
    const std::string log = loadLogged(c.bytes);
    EXPECT_NE(log.find("Event script refused"), std::string::npos) << log;
    EXPECT_EQ(events().cutsceneCount, 0);
    EXPECT_EQ(events().trackCount, 0);
    EXPECT_EQ(events().eventScriptData, nullptr);
    EXPECT_FALSE(cGame::playCutscene(0));
    // With no script loaded, a cutscene step must still return.
    cGame::stepCutscene();
  }
  // Bytes after the last track are no track's.
  std::vector<uint8_t> trailing = whole;
  // A single byte after the last track is accepted with nothing logged.
  trailing.push_back(99);
  EXPECT_EQ(loadLogged(trailing), "");
  EXPECT_EQ(events().trackCount, 3);
}

// One track with nothing to run (no keyframes, or a type the game does not
// know) ends as it starts; the room keeps the rest of its script.
TEST_F(EventScriptLoaderTest, ATrackWithNothingToRunEndsAloneAndTheRestPlays) {
  struct Case {
    const char* what;
    int32_t type, keyframes;
  };
  for (const Case& c : {Case{"no keyframes", 0, 0}, Case{"an unknown type", 4, 1}, Case{"a negative type", -1, 2}}) {
    SCOPED_TRACE(c.what);
    cGame::clearScriptActors();
    cActor* actor = scriptActor(9);
    ScriptBuilder script;
    script.cutscene(1, 2).cutscene(2, 1);
    script.track(c.type, 0);
    // The palettes 50 and up that these keyframes would set must never be seen.
    for (int32_t k = 0; k < c.keyframes; ++k) script.key(k).cmd(27, {50 + k});
    // Cutscene 1 owns tracks 0 and 1, and track 2 belongs to cutscene 2. Both working tracks drive
    // actor 9.
    script.track(2, 0, 9).key(0).cmd(27, {1}).key(3).cmd(27, {2});
    script.track(2, 0, 9).key(0).cmd(27, {7});
    const std::string log = loadLogged(script.bytes());
    EXPECT_EQ(log.find("Event script refused"), std::string::npos) << log;
    EXPECT_NE(log.find("it ends as it starts"), std::string::npos) << log;
    ASSERT_EQ(events().trackCount, 3);
    ASSERT_TRUE(cGame::startCutscene(0, 0, true, false, true));
    EXPECT_EQ(events().trackReadPos->get(0), -1) << "the empty track ends at once";
    EXPECT_EQ(actor->palette, 1) << "its neighbour runs";
    setTimeStep(100);
    // Five 100 ms steps pass the keyframe at 0.3 s, which sets palette 2.
    for (int i = 0; i < 5; ++i) cGame::stepCutscene();
    EXPECT_EQ(actor->palette, 2);
    EXPECT_FALSE(cGame::isCutsceneActive()) << "the cutscene ends with the track that ran";
    // Palette 7 shows that cutscene 2's track is read from its own offset after a broken
    // neighbour.
    ASSERT_TRUE(cGame::playCutscene(1));
    EXPECT_EQ(actor->palette, 7) << "the next cutscene is read in step";
  }
}

TEST_F(EventScriptLoaderTest, EachLoadAppendsTheScriptSpritesAndResetsTheCutscene) {
  // Sprites 16 to 48 are installed, so one load lists 33 sprites, with sprite 16 first and sprite
  // 48 at index 32.
  ASprite* first = installSprite(16);
  ASprite* last = installSprite(48);
  cutscene().currentCutscene = 3;
  cutscene().cutsceneTransition = 2;
  cutscene().cutsceneFastForward = true;
  cGame::loadEventScript(nullptr);
  EXPECT_EQ(events().scriptSpriteCount, 33);
  EXPECT_EQ(cGame::getScriptSprite(0), first);
  EXPECT_EQ(cGame::getScriptSprite(32), last);
  EXPECT_EQ(cGame::getScriptSprite(49), nullptr);
  EXPECT_EQ(cutscene().currentCutscene, -1);
  EXPECT_EQ(cutscene().cutsceneTransition, -1);
  EXPECT_FALSE(cutscene().cutsceneFastForward);
  // The second load appends a second run of 33, and the list stops at 49.
  cGame::loadEventScript(nullptr);
  EXPECT_EQ(events().scriptSpriteCount, 49) << "a full list drops the rest";
  cGame::resetCutscenes();
  // resetCutscenes empties the list and clears its slots.
  EXPECT_EQ(events().scriptSpriteCount, 0);
  EXPECT_EQ(events().scriptSprites->get(0), nullptr);
}

TEST_F(EventScriptLoaderTest, TheActorListFindsTheFirstWithAnIdAndHoldsSixHundred) {
  cActor* a = scriptActor(7);
  scriptActor(7);
  // A null actor is not added, so the count stays 2.
  cGame::addScriptActor(nullptr);
  EXPECT_EQ(events().scriptActorCount, 2);
  EXPECT_EQ(cGame::findScriptActorById(7), 0);
  EXPECT_EQ(events().scriptActors->get(0), a);
  EXPECT_EQ(cGame::findScriptActorById(8), -1);
  // 608 more additions are tried, but the list stops at 600.
  for (int i = 2; i < 610; ++i) cGame::addScriptActor(a);
  EXPECT_EQ(events().scriptActorCount, 600);
  cGame::clearScriptActors();
  EXPECT_EQ(events().scriptActorCount, 0);
  EXPECT_EQ(cGame::findScriptActorById(7), -1);
}

TEST_F(EventScriptLoaderTest, StartingATrackTakesItsActorAndStandsAtItsFirstKeyframe) {
  cActor* driven = scriptActor(42, 10, 10);
  ASprite* onTop = installSprite(27);
  const ScriptBuilder builder = threeTracks();
  load(builder);
  // Track 0 is type 2 on actor 42. It stands at offset + 6, takes slot 0, and holds the actor.
  cGame::startEventTrack(0, true);
  EXPECT_TRUE(events().trackStarted->get(0));
  EXPECT_EQ(events().trackReadPos->get(0), events().trackOffset->get(0) + 6);
  EXPECT_EQ(events().trackActorSlot->get(0), 0);
  EXPECT_TRUE(driven->hasFlag(ActorFlags::HELD));
  EXPECT_EQ(events().trackFlags->get(0), 1 | 2) << "the loop argument is kept in bit 2";
  cGame::startEventTrack(0, false);
  EXPECT_EQ(events().trackFlags->get(0), 1);

  // The plain type-0 track stands at offset + 4 and drives no actor.
  cGame::startEventTrack(1, false);
  EXPECT_EQ(events().trackReadPos->get(1), events().trackOffset->get(1) + 4);
  EXPECT_EQ(cGame::getTrackActor(1), nullptr) << "a plain track drives no actor";

  // The type-3 track spawns its actor and appends it to the list, in slot 1 after actor 42.
  cGame::startEventTrack(2, false);
  EXPECT_EQ(events().trackReadPos->get(2), events().trackOffset->get(2) + 6);
  ASSERT_EQ(events().scriptActorCount, 2);
  EXPECT_EQ(events().trackActorSlot->get(2), 1);
  cActor* spawned = cGame::getTrackActor(2);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->kind, ActorKind::BARRIER);
  EXPECT_EQ(spawned->z, 999) << "sprite 27's actors stand above the others";
  EXPECT_TRUE(spawned->hasFlag(ActorFlags::ACTIVE | ActorFlags::HELD | ActorFlags::RESTORED));
  ASSERT_NE(spawned->player, nullptr);
  EXPECT_EQ(spawned->player->sprite, onTop);

  // Resetting releases the held actor and makes the track idle and unstarted again.
  cGame::resetEventTrack(0);
  EXPECT_FALSE(driven->hasFlag(ActorFlags::HELD));
  EXPECT_EQ(events().trackReadPos->get(0), -1);
  EXPECT_FALSE(events().trackStarted->get(0));
  // Indices 3 and -1 lie outside the three tracks; these calls must return without touching them.
  cGame::resetEventTrack(3);
  cGame::startEventTrack(-1, false);
}

TEST_F(EventScriptLoaderTest, ATrackWhoseActorIsMissingEndsAtStart) {
  load(threeTracks());
  testing::internal::CaptureStdout();
  // With no actor 42 in the room, track 0 logs the miss. It counts as started but reads nothing.
  cGame::startEventTrack(0, false);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("which the room does not have"), std::string::npos);
  EXPECT_EQ(events().trackActorSlot->get(0), -1);
  EXPECT_EQ(events().trackReadPos->get(0), -1);
  EXPECT_TRUE(events().trackStarted->get(0));
  // Track 0 has ended and track 1 never started, so cutscene 0 counts as finished.
  EXPECT_TRUE(cGame::isCutsceneFinished(0)) << "the other track was not started";
}

TEST_F(EventScriptLoaderTest, ATakenPartnerBringsAlongWhatItLeads) {
  cActorMC* partner = cActorMC::create(ActorKind::PLAYER, 0, newIntArray(3));
  partner->id = 42;
  // The partner stands at pixel 300,200, the place the actor it leads is moved to.
  partner->setX(300 << 8);
  partner->setY(200 << 8);
  cGame::addScriptActor(partner);
  cActor* led = makeActor(ActorKind::NPC, 10, 10);
  led->setParams(newIntArray(14), 14);
  led->setParam(13, 1);
  partner->linkedActor = led;
  load(threeTracks());
  // Taking actor 42 for track 0 unlinks the led actor and puts it on the partner's position.
  cGame::startEventTrack(0, false);
  EXPECT_EQ(partner->linkedActor, nullptr);
  EXPECT_EQ(led->getPixelX(), 300);
  EXPECT_EQ(led->getPixelY(), 200);
}

TEST_F(EventScriptLoaderTest, TheLoaderLeavesTheDataStreamWhereItWas) {
  ByteArray* level = newByteArray(10);
  // The data stream is pointed at level at position 4 before loading; it must be there again
  // afterwards.
  cGame::set(level, 4);
  load(threeTracks());
  cGame::startEventTrack(1, false);
  EXPECT_EQ(cGame::getData(), level);
  // The stream is restored at the end so later tests do not read this level.
  EXPECT_EQ(cGame::getPosition(), 4);
  cGame::restore();
}

}  // namespace
