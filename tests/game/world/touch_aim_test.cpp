// What a touch of the big button acts on, and that the button's icon and
// the marker show that same thing: each kind beside the character found by
// the character's own scan, shown, then touched. And where the marker
// stands: a little above the top of what it marks, whatever its height.
#include <algorithm>
#include <climits>
#include <functional>

#include "game/toolkit/ASprite.h"
#include "game/world/cActorNPC.h"
#include "tests/game/world/scene_object_fixture.h"

namespace {

using namespace playertest;

constexpr int32_t ringLook = 19, handLook = 21, talkLook = 23;
constexpr int32_t markerSprite = 51;
constexpr int32_t actIcon = 2, talkIcon = 1;

class TouchAimTest : public SceneObjectFixture {
 protected:
  void SetUp() override {
    SceneObjectFixture::SetUp();
    installSprite(objectSprite, {.animations = 8, .steps = 2});
    installSprite(markerSprite, {.animations = 7, .steps = 2});
    installTexts({{272, "Mind the weir."}});
    cGame::initConversationQueue();
  }
  static constexpr int32_t objectSprite = 30;

  // Marker icons of one still step, 24 px square, standing on their point.
  void installStillMarkerIcons() {
    worldkit::TestSpriteDescription icons;
    icons.animations = 7;
    icons.steps = 1;
    icons.frameBox = [](int) { return worldkit::TestFrameBox{-12, -24, 24, 24}; };
    icons.stepOffset = [](int, int) { return worldkit::TestStepOffset{0, 0}; };
    installSprite(markerSprite, icons);
  }

  // A resting liftable (the planks, the crate) of w x h cells.
  static cActor* liftable(int32_t px, int32_t py, int32_t w, int32_t h) {
    cActor* object = makeObject(ActorKind::BLOCKING_OBJECT, 40, px, py, {5, 0, 0, 0, 0, 0, 1});
    object->setSprite(sprite(objectSprite));
    object->setAnim(h, -1);
    giveCells(object, w, h);
    return object;
  }
  // Something to take where it lies (the peg): its picture's middle band
  // meets the character's feet.
  static cActor* thingToTake(int32_t px, int32_t py) {
    cActor* hotspot = makeObject(ActorKind::COLLECTIBLE, 41, px, py, {-1});
    hotspot->setSprite(sprite(characterSprite));
    hotspot->setAnim(0, -1);
    return hotspot;
  }
  static cActor* block(int32_t px, int32_t py) {
    cActor* block = makeObject(ActorKind::MOVER, 42, px, py, {0, 0, 0, 0, 1});
    block->setSprite(sprite(objectSprite));
    block->setAnim(4, -1);
    giveCells(block, 1, 1);
    return block;
  }
  // A shut door (state 2), unlocked, that the character stands at.
  static cActor* door(int32_t px, int32_t py) {
    cActor* door = makeObject(ActorKind::BARRIER_SWITCH, 43, px, py, {0, 1, 0, 4, 0, 0, 2, -1});
    door->setSprite(sprite(objectSprite));
    door->setAnim(0, -1);
    door->setInteractBox(-16, -32, 96, 64);
    giveCells(door, 2, 1);
    return door;
  }
  static cActorNPC* person(int32_t px, int32_t py, int32_t talkMode, int32_t standAnim) {
    IntArray* position = newIntArray(3);
    position->set(0, px << 8);
    position->set(1, py << 8);
    cActorNPC* npc = cActorNPC::create(ActorKind::NPC, 0, position);
    npc->id = 44;
    IntArray* params = newIntArray(8);
    params->set(0, 1);  // one scene to play
    params->set(3, 272);
    npc->setParams(params, 8);
    npc->setFlag(ActorFlags::ACTIVE, true);
    npc->setSprite(sprite(objectSprite));
    npc->setAnim(6, -1);
    npc->setInteractBox(-32, -32, 64, 64);
    npc->talkMode = talkMode;
    npc->talkEvent = 272;
    npc->standAnim = standAnim;
    return npc;
  }
  static const cGameEffectsStatics& marker() { return worldStatics().cGameEffects; }
};

// Each thing a touch acts on, found by the scan beside a character who
// faces it: the button's look and the marker's icon and place agree with
// what the touch then does.
TEST_F(TouchAimTest, TheButtonAndTheMarkerShowWhatATouchActsOn) {
  struct Case {
    const char* what;
    std::function<cActor*()> make;
    TouchUse use;
    int32_t look;  // the big button's
    int32_t icon;  // the marker's; -1: no marker
    bool creatureNear;
    std::function<bool(cActorMC*, cActor*)> touched;  // what the touch did
  };
  const auto lifted = [](cActorMC* hero, cActor* thing) { return hero->state == 107 && hero->linkedActor == thing; };
  const Case cases[] = {
      {"the planks: lifted", [] { return liftable(340, 200, 2, 1); }, TouchUse::lift, handLook, actIcon, false,
       lifted},
      {"the crate: lifted", [] { return liftable(340, 200, 2, 2); }, TouchUse::lift, handLook, actIcon, false, lifted},
      {"the crate with a creature near: still lifted", [] { return liftable(340, 200, 2, 2); }, TouchUse::lift,
       handLook, actIcon, true, lifted},
      {"the peg: taken", [] { return thingToTake(316, 230); }, TouchUse::take, handLook, actIcon, false,
       [](cActorMC* hero, cActor*) { return hero->state == 103; }},
      {"a block: grabbed", [] { return block(340, 210); }, TouchUse::block, handLook, actIcon, false,
       [](cActorMC* hero, cActor*) { return hero->state == 10; }},
      {"a shut door: opened", [] { return door(330, 200); }, TouchUse::door, handLook, actIcon, false,
       [](cActorMC*, cActor* thing) { return thing->param(6) == 1; }},
      {"a person: talked to", [] { return person(340, 200, 0, -1); }, TouchUse::person, talkLook, talkIcon, false,
       [](cActorMC*, cActor*) { return cGame::isConversationActive(); }},
      {"a person at work: their scene plays", [] { return person(340, 200, 3, 5); }, TouchUse::person, handLook,
       actIcon, false, [](cActorMC*, cActor* thing) { return thing->param(0) == 0; }},
      {"a person of scenes standing idle: still played", [] { return person(340, 200, 3, -1); }, TouchUse::person,
       talkLook, talkIcon, false, [](cActorMC*, cActor* thing) { return thing->param(0) == 0; }},
      {"a person with no scene left: a swing", [] {
         cActorNPC* npc = person(340, 200, 3, 5);
         npc->setParam(0, 0);
         return npc;
       },
       TouchUse::nothing, ringLook, -1, false, [](cActorMC* hero, cActor*) { return hero->state == 8; }},
      {"nothing in reach: a swing", [] { return liftable(600, 200, 2, 1); }, TouchUse::nothing, ringLook, -1, false,
       [](cActorMC* hero, cActor*) { return hero->state == 8; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    cGame::resetActionMarker();
    cGame::initConversationQueue();
    play().playerControl = true;
    cActorMC* hero = makePlayer(300, 200);
    hero->facing = DirectionMask::RIGHT;
    cActor* thing = c.make();
    if (c.creatureNear) makeCreature(250, 200);
    frame(hero);
    ASSERT_EQ(hero->enemyNear, c.creatureNear);

    const TouchAim aim = hero->touchAim();
    EXPECT_EQ(aim.use, c.use);
    EXPECT_EQ(aim.actor, c.use == TouchUse::nothing ? nullptr : thing);
    EXPECT_EQ(cGame::okButtonLook(), c.look);
    cGame::updateActionMarker();
    EXPECT_EQ(marker().markerShown, c.icon != -1);
    if (c.icon != -1) {
      EXPECT_EQ(marker().markerActor, thing);
      ASSERT_NE(marker().markerPlayer, nullptr);
      EXPECT_EQ(marker().markerPlayer->anim, c.icon);
      EXPECT_EQ(marker().markerX, thing->getPixelX()) << "over it";
      EXPECT_LT(marker().markerY, thing->getPixelY());
    }

    tap(FIRE);
    frame(hero);
    EXPECT_TRUE(c.touched(hero, thing));
  }
}

// Once nothing is in reach any more, the marker goes with it.
TEST_F(TouchAimTest, TheMarkerGoesWhenTheCharacterStepsAway) {
  cActorMC* hero = makePlayer(300, 200);
  hero->facing = DirectionMask::RIGHT;
  cActor* crate = liftable(340, 200, 2, 2);
  frame(hero);
  cGame::updateActionMarker();
  ASSERT_TRUE(marker().markerShown);
  ASSERT_EQ(marker().markerActor, crate);

  hero->setX(100 << 8);
  frame(hero);
  cGame::updateActionMarker();
  EXPECT_FALSE(marker().markerShown);
  EXPECT_EQ(cGame::okButtonLook(), ringLook);
}

// The marker's painted box lies above the painted top of what it marks, a
// few pixels clear of it, for short and tall actors, with step offsets that
// lift some frames above the others.
TEST_F(TouchAimTest, TheMarkerStandsJustAboveThePaintedTop) {
  struct Case {
    const char* what;
    int32_t height;  // of the tallest frame
    int32_t lift;    // how far its second step paints higher
  };
  for (const Case& c : {Case{"a low thing", 12, 0}, Case{"a person", 64, 3}, Case{"a tall machine", 150, 10},
                        Case{"a thing drawn below its point", -20, 0}}) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    cGame::resetActionMarker();
    worldkit::TestSpriteDescription look;
    look.animations = 2;
    look.steps = 2;
    look.frameBox = [&c](int) {
      return c.height > 0 ? worldkit::TestFrameBox{-16, -c.height, 32, c.height}
                          : worldkit::TestFrameBox{-16, -c.height, 32, 10};
    };
    look.stepOffset = [&c](int, int step) { return worldkit::TestStepOffset{0, step == 1 ? -c.lift : 0}; };
    installSprite(31, look);
    worldkit::TestSpriteDescription icons;
    icons.animations = 7;
    icons.steps = 2;
    icons.frameBox = [](int frame) { return worldkit::TestFrameBox{-12, -30 + frame % 2 * 4, 24, 24}; };
    icons.stepOffset = [](int, int) { return worldkit::TestStepOffset{0, 0}; };
    installSprite(markerSprite, icons);

    cActor* thing = makeObject(ActorKind::MARKER, 45, 400, 300, {0, 2});
    thing->setSprite(sprite(31));
    thing->setAnim(1, -1);
    cGame::showActorMarker(thing, 0, 6, 5);
    ASSERT_TRUE(marker().markerShown);

    int32_t paintedTop = INT32_MAX;
    for (int32_t step = 0; step < 2; ++step) paintedTop = std::min(paintedTop, 300 + look.stepBox(1, step).y);
    const int32_t icon = marker().markerPlayer->anim;
    int32_t markerBottom = INT32_MIN;
    for (int32_t step = 0; step < 2; ++step) {
      const worldkit::TestFrameBox box = icons.stepBox(icon, step);
      markerBottom = std::max(markerBottom, marker().markerY + box.y + box.height);
    }
    EXPECT_LE(markerBottom, paintedTop) << "clear of its top";
    EXPECT_GE(markerBottom, paintedTop - 10) << "and close above it";
  }
}

// Over something the character stands on, the marker would hide the
// character: it stands over the character's head instead, still over the
// thing. Beside the character it stays low, over the thing itself.
TEST_F(TouchAimTest, TheMarkerKeepsOffTheCharacter) {
  installStillMarkerIcons();
  worldkit::TestSpriteDescription low;
  low.animations = 1;
  low.steps = 1;
  low.frameBox = [](int) { return worldkit::TestFrameBox{-8, -12, 16, 12}; };
  low.stepOffset = [](int, int) { return worldkit::TestStepOffset{0, 0}; };
  installSprite(31, low);
  const worldkit::TestSpriteDescription character{.animations = 110, .steps = 2, .palettes = 4,
                                                  .frameBox = characterBox};
  struct Case {
    const char* what;
    int32_t thingX;
    bool overHead;
  };
  for (const Case& c : {Case{"under its feet", 400, true}, Case{"a little to the side", 410, true},
                        Case{"beside it", 430, false}, Case{"well beside it", 480, false}}) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    cGame::resetActionMarker();
    cActorMC* hero = makePlayer(400, 300);
    cActor* peg = makeObject(ActorKind::COLLECTIBLE, 46, c.thingX, 306, {-1});
    peg->setSprite(sprite(31));
    peg->setAnim(0, -1);
    cGame::showActorMarker(peg, 0, 6, 5);

    const int32_t anim = hero->player->anim;
    const int32_t heroTop = 300 + std::min(character.stepBox(anim, 0).y, character.stepBox(anim, 1).y);
    const int32_t markerBottom = marker().markerY;  // the icon stands on its point
    EXPECT_EQ(marker().markerX, c.thingX) << "over the thing";
    if (c.overHead) {
      EXPECT_LE(markerBottom, heroTop);
      EXPECT_GE(markerBottom, heroTop - 10);
    } else {
      EXPECT_EQ(markerBottom, 306 - 12 - 6);
    }
  }
}

// High on the screen the marker would go up into the top bar: it stays
// out of the bar's parts (the portrait and gauges, the coin count, the
// satchel and menu), beside the head where there is no room over it, never
// over the face. And it is not painted while someone speaks, when a touch
// goes to the conversation.
TEST_F(TouchAimTest, TheMarkerKeepsOutOfTheTopBarAndAwayWhileSomeoneSpeaks) {
  installStillMarkerIcons();
  cActorNPC* npc = person(400, 0, 0, -1);
  play().cameraPixelX = -100;
  play().cameraPixelY = -200;
  // The person's picture over its two steps, from its point.
  const worldkit::TestSpriteDescription look{.animations = 8, .steps = 2};
  const worldkit::TestFrameBox a = look.stepBox(6, 0), b = look.stepBox(6, 1);
  const int32_t pictureLeft = std::min(a.x, b.x), pictureTop = std::min(a.y, b.y);
  const int32_t pictureRight = std::max(a.x + a.width, b.x + b.width), pictureBottom = std::max(a.y + a.height, b.y + b.height);
  struct Rect {
    int32_t left, top, right, bottom;
    bool meets(const Rect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  };
  const Rect bar[] = {{0, 0, 316, 112}, {400, 0, 511, 62}, {620, 0, 800, 88}};
  struct Case {
    const char* what;
    int32_t x, y;  // on the screen
    bool over;     // over the head, else beside it
  };
  for (const Case& c : {Case{"under the portrait", 200, 80, false}, Case{"under the coin count", 450, 60, false},
                        Case{"under the menu", 700, 70, false}, Case{"between them", 360, 80, true},
                        Case{"low on the screen", 200, 300, true}, Case{"at the screen's top corner", 20, 30, false}}) {
    SCOPED_TRACE(c.what);
    npc->setX((c.x - 100) << 8);
    npc->setY((c.y - 200) << 8);
    cGame::showActorMarker(npc, 0, 6, 5);
    const Rect shown{marker().markerX + 100 - 12, marker().markerY + 200 - 24, marker().markerX + 100 + 12,
                     marker().markerY + 200};
    const Rect picture{c.x + pictureLeft, c.y + pictureTop, c.x + pictureRight, c.y + pictureBottom};
    for (const Rect& part : bar) EXPECT_FALSE(shown.meets(part)) << "clear of the top bar";
    EXPECT_FALSE(shown.meets(picture)) << "clear of the face";
    if (c.over) {
      EXPECT_EQ(marker().markerX + 100, c.x);
      EXPECT_EQ(shown.bottom, picture.top - 6);
    } else {
      EXPECT_LE(std::abs(marker().markerX + 100 - c.x), 40) << "beside the head";
      EXPECT_GE(shown.top, picture.top);
    }
  }

  cGame::initConversationQueue();
  worldStatics().cGameEffects.markerPainted = false;
  cGame::paintActorMarker();
  EXPECT_TRUE(marker().markerPainted);
  ASSERT_NE(cGame::queueConversationLine(272, -1, 0, -1), -1);
  ASSERT_TRUE(cGame::isConversationActive());
  worldStatics().cGameEffects.markerPainted = false;
  cGame::paintActorMarker();
  EXPECT_FALSE(marker().markerPainted);
}

}  // namespace
