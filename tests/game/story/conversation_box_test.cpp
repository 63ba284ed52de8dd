// Where the conversation box, its question rows and their touch areas go,
// with a block font whose lines are 10 px apart and 200 x 60 buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/ASprite.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/toolkit/SensibleRectangle.h"
#include "platform/java_util/java_util_Vector.h"
#include "game/world/cActor.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/String.h"
#include "runtime/object/ObjectFactory.h"
#include "tests/game/shell/text_kit.h"
#include "tests/game/story/conversation_kit.h"
#include "tests/game/story/story_fixture.h"
#include "tests/game/world/paint_recorder.h"

namespace {

using conversationkit::talk;

// A touch area's rectangle and id copied out of the shell's list, so that a whole list can be
// compared with == and a mismatch can be printed.
struct Area {
  int32_t x, y, w, h, id;
  bool operator==(const Area&) const = default;
};
// gtest uses this to print an Area in a failure message, for example "201 at 0,283 800x195".
std::ostream& operator<<(std::ostream& out, const Area& a) {
  return out << a.id << " at " << a.x << "," << a.y << " " << a.w << "x" << a.h;
}

// The fixture installs the block font as sprite 5 and the button sprite as 50, whose every frame
// spans -100..100 by -30..30 around its anchor. It then makes sure a touch-area list exists,
// because areas() reads from it, and loads the texts the queued lines and answers show.
class ConversationBoxTest : public StoryFixture {
 protected:
  void SetUp() override {
    StoryFixture::SetUp();
    shell::loop().sprites->set(5, blockFont());
    installSprite(50, {.animations = 15, .steps = 3, .frameBox = [](int) { return worldkit::TestFrameBox{-100, -30, 200, 60}; }});
    if (shell::touch().touchAreas == nullptr) shell::touch().touchAreas = newObject<java_util_Vector>();
    setTexts({{272 + 1, "Who goes there?"}, {272 + 10, "A friend"}, {272 + 11, "Nobody"}, {272 + 12, "Bram"},
              {2 + 147, "Wren"}});
  }

  // The areas come back in list order, and the list is empty when the shell has no vector.
  static std::vector<Area> areas() {
    std::vector<Area> out;
    java_util_Vector* list = shell::touch().touchAreas;
    for (int32_t i = 0; list != nullptr && i < list->size(); ++i) {
      auto* r = static_cast<SensibleRectangle*>(list->elementAt(i));
      out.push_back({r->x, r->y, r->width, r->height, r->id});
    }
    return out;
  }

  static ASprite* blockFont() { return textkit::blockFont(); }
  static void setTexts(const std::map<int32_t, std::string>& entries) { textkit::setTexts(entries, 400); }
  // Builds the answer-id array the question calls take, keeping the order given.
  static IntArray* ints(std::initializer_list<int32_t> values) {
    IntArray* a = newIntArray(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (int32_t v : values) a->set(i++, v);
    return a;
  }
  // The distance from one text line to the next: line height plus line gap.
  static int32_t pitch() {
    ASprite* font = shell::spriteAt(5);
    return font->getLineHeight() + font->getLineGap();
  }
};

// The box is centred on y 380 with height max(195, text), and a single line never reaches 195. So
// top = 380 - 195/2 = 283 under integer division, and the bottom edge is drawn at 283 + 194 = 477.
// Area 201 covers the full 800 px width.
TEST_F(ConversationBoxTest, APlainLineIsABoxAtLeast195HighAroundY380) {
  ASSERT_NE(shell::spriteAt(5), nullptr);
  ASSERT_LT(pitch(), 195);
  cGame::queueConversationLine(1, -1, -1, -1);
  worldkit::PaintRecorder paints(screenGraphics());
  cGame::paintConversation();
  const int32_t top = 380 - 195 / 2;
  EXPECT_EQ(areas(), (std::vector<Area>{{0, top, 800, 195, 201}}));
  EXPECT_TRUE(shell::touch().touchAreasComplete);
  const std::vector<std::string> lines = paints.lines();
  auto has = [&](const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has("setClip 0," + std::to_string(top) + ",800,195"));
  EXPECT_TRUE(has("drawLine 0," + std::to_string(top) + ",799," + std::to_string(top)));
  EXPECT_TRUE(has("drawLine 0," + std::to_string(top + 194) + ",799," + std::to_string(top + 194)));
}

// q is the font's line height without the gap. Example for q = 10: h = max(10+126+3*73+20, 220) =
// 375, top = 347 - 187 = 160, and the first row centre is y0 = 160 + 10 + 68 = 238. The 60-high
// buttons are anchored at their centre, so the areas start at y 208, 305 and 402. Their ids are
// 100 plus the row index.
TEST_F(ConversationBoxTest, QuestionRowsAre97ApartAndEachIsATouchArea) {
  cGame::queueConversationQuestion(1, 2, -1, ints({10, 11, 12}), 3, 1, -1, -1);
  cGame::paintConversation();
  const int32_t q = pitch() - shell::spriteAt(5)->getLineGap();
  const int32_t h = std::max(q + 126 + 3 * (q + 63) + 20, 220);
  const int32_t top = 347 - h / 2;
  const int32_t y0 = top + q + 68;
  EXPECT_EQ(areas(), (std::vector<Area>{{242, y0 - 30, 200, 60, 100},
                                        {242, y0 + 97 - 30, 200, 60, 101},
                                        {242, y0 + 194 - 30, 200, 60, 102}}))
      << "no area 201 for a question";
  EXPECT_EQ(talk().answerChosen, -1) << "no row pressed, no highlight kept";
}

// The press and the release both land 5 px inside the second row's area, so the release counts as
// a touch on that row. The choice only takes effect in the following updateConversation.
TEST_F(ConversationBoxTest, TouchingTheSecondRowTakesTheSecondAnswer) {
  addAction(60, {1, 20, -1, -1, 0});
  cGame::queueConversationQuestion(1, -1, -1, ints({10, 11, 12}), 3, 1, 1, -1);
  cGame::paintConversation();
  const Area second = areas().at(1);
  cGame::applyPointerPressed(second.x + 5, second.y + 5);
  cGame::applyPointerReleased(second.x + 5, second.y + 5);
  cGame::updateConversation();
  EXPECT_EQ(conversationkit::shownText(), 20) << "the right action's line";
}

// A finger that went down to move the talk on, and is let go once the
// question has come up under it, answers nothing.
TEST_F(ConversationBoxTest, APressBegunBeforeTheQuestionShowedAnswersNothing) {
  // The press comes before the paint, so it happens before any row area exists. The later release
  // over row two must therefore be ignored, and text 1 stays shown.
  addAction(60, {1, 20, -1, -1, 0});
  cGame::queueConversationQuestion(1, -1, -1, ints({10, 11, 12}), 3, 1, 1, -1);
  cGame::applyPointerPressed(300, 300);
  cGame::paintConversation();
  const Area second = areas().at(1);
  cGame::applyPointerReleased(second.x + 5, second.y + 5);
  cGame::updateConversation();
  EXPECT_TRUE(cGame::isConversationActive()) << "the question waits";
  EXPECT_EQ(conversationkit::shownText(), 1);
}

}  // namespace

namespace {

// initConversationQueue has to run after the fixture installed sprite 50 so that the indicator
// player gets made. Only the first and last (frame, time) pairs are compared, so the test does not
// depend on how fast the indicator steps.
TEST_F(ConversationBoxTest, EachPaintedScreenStepsTheNextLineIndicator) {
  cGame::initConversationQueue();  // with the button sprite installed
  CVLibPlayer* icon = talk().conversationNextIcon;
  ASSERT_NE(icon, nullptr);
  std::vector<std::pair<int32_t, int32_t>> seen;
  for (int32_t frame = 0; frame < 4; ++frame) {
    seen.emplace_back(icon->aframe, icon->time);
    cGame::paintScreen();
  }
  seen.emplace_back(icon->aframe, icon->time);
  EXPECT_NE(seen.front(), seen.back()) << "the indicator moved on";
}

}  // namespace

namespace {

// The speaker's balloon over the scene stands whole, tail and all, above the
// box of the line or the question, and clear of the top bar's controls,
// wherever the speaker stands; a balloon that has no room there is not
// shown while the box is up.
TEST_F(ConversationBoxTest, BalloonsStayWholeAboveTheBox) {
  // The tail is 18 px high and starts at its anchor, so it hangs below the balloon. That is why
  // the check adds 18 to its y.
  makeSprite(12, {{-4, 0, 20, 18}}, {});  // the tail, hanging below the balloon
  cActor::loadBalloonSprite();
  ASprite* body = makeSprite(20, {{-10, -50, 20, 50}}, {{0}});
  struct Box {
    int32_t left, top, right, bottom;
  };
  // The top bar's controls, given as left, top, right, bottom. The balloon must not overlap any of
  // them.
  const Box topBar[] = {{0, 0, 310, 112}, {422, 0, 512, 112}, {624, 0, 700, 112}, {720, 0, 800, 112}};
  struct Case {
    const char* what;
    bool question;
    int32_t x, y;
  };
  const Case cases[] = {
      {"a question, the speaker just under its top", true, 400, 190},
      {"a question, the speaker low down", true, 400, 440},
      {"a question, the speaker under the menu", true, 760, 170},
      {"a question, the speaker under the portrait", true, 90, 200},
      {"a line, the speaker behind its box", false, 400, 400},
      {"a line, the speaker just under its top", false, 600, 320},
  };
  // Each case takes a new id, so every speaker is a fresh script actor and no case sees the
  // previous case's speaker.
  int32_t id = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cGame::initConversationQueue();
    cActor::loadBalloonSprite();  // a new frame: no balloon placed yet
    cActor* speaker = scriptActor(++id, c.x, c.y);
    speaker->setSprite(body);
    speaker->setAnim(0, -1);
    speaker->screenX = c.x;
    speaker->screenY = c.y;
    if (c.question) cGame::queueConversationQuestion(1, 2, id, ints({10, 11, 12}), 3, 1, -1, -1);
    else cGame::queueConversationLine(1, -1, 2, id);
    // The box top is read before painting. The paint must then draw its top edge at that same row,
    // since this is the top the balloon was placed against.
    const int32_t top = cGame::conversationBoxTop();
    ASSERT_LT(top, 480);
    worldkit::PaintRecorder paints(screenGraphics());
    cGame::paintConversation();
    const std::vector<std::string> lines = paints.lines();
    const std::string edge = "drawLine 0," + std::to_string(top) + ",799," + std::to_string(top);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(edge, 0) == 0; }))
        << "the box's top edge is where the balloons were told it is";
    // The first fillRect in the paint is taken to be the balloon's body.
    const auto balloon = std::find_if(paints.records().begin(), paints.records().end(),
                                      [](const worldkit::PaintRecord& r) { return r.is(GraphicsCallKind::fillRect); });
    ASSERT_NE(balloon, paints.records().end()) << "the balloon is painted";
    const int32_t x = balloon->values[0], y = balloon->values[1], w = balloon->values[2], h = balloon->values[3];
    const auto tail = std::find_if(paints.records().begin(), paints.records().end(),
                                   [](const worldkit::PaintRecord& r) { return r.isFrame(12, 0); });
    ASSERT_NE(tail, paints.records().end());
    EXPECT_LE(y + h, top);
    EXPECT_LE(tail->y + 18, top) << "the tail ends above the box too";
    EXPECT_GE(y, 0);
    // Two rectangles overlap when each one starts before the other ends on both axes. Touching
    // edges do not count as overlap.
    for (const Box& control : topBar) {
      EXPECT_FALSE(x < control.right && control.left < x + w && y < control.bottom && control.top < y + h)
          << "balloon " << x << "," << y << " " << w << "x" << h << " meets the control at " << control.left;
    }
  }

  // A line too wide for any gap of the top bar, over a question's box.
  cGame::initConversationQueue();
  // The balloon sprite is reloaded so this paint starts with no balloon placed yet, just as in
  // each case of the loop.
  cActor::loadBalloonSprite();
  cGame::queueConversationQuestion(1, 2, -1, ints({10, 11, 12}), 3, 1, -1, -1);
  cActor* chatter = scriptActor(++id, 400, 200);
  chatter->setSprite(body);
  chatter->setAnim(0, -1);
  chatter->screenX = 400;
  chatter->screenY = 200;
  worldkit::PaintRecorder paints(screenGraphics());
  // The balloon is painted directly while the question is queued. Since no gap in the top bar fits
  // the text, no fillRect may be recorded.
  cActor::paintBalloon(chatter, newString("A line far too long for a gap between the buttons up there"), 0, 0);
  EXPECT_EQ(paints.count([](const worldkit::PaintRecord& r) { return r.is(GraphicsCallKind::fillRect); }), 0)
      << "not shown while the question is up";
}

}  // namespace
