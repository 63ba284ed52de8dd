// The room's item records and combinations: the tables as the level records
// fill them, the field accessor's bounds, and the combination rule over a
// player's carried items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/cActorMC.h"
#include "tests/game/story/story_fixture.h"

namespace {

// Record kinds handed to LevelStream::record: each item record fills the next item id, counting
// from 1 in each stream, and each combination record fills the next free combination entry,
// counting from 0.
constexpr uint8_t itemOp = levelrecord::op::item;
constexpr uint8_t combinationOp = levelrecord::op::combination;

// Each test starts with an empty 20-entry combination table and a player with 50 hp, param 3 at
// 100 and fifteen empty item slots.
class ItemsTest : public StoryFixture {
 protected:
  void SetUp() override {
    StoryFixture::SetUp();
    // Twenty entries, indexes 0..19; after two combination records findFreeCombination returns 2,
    // the next empty index.
    shellStatics().cGameShared.combinationTable = newObjectArray(20);
    m_player = cActorMC::create(ActorKind::PLAYER, 0, newIntArray(3));
    m_player->hp = 50;
    IntArray* params = newIntArray(9);
    // Param 3 is the base that a use-kind-0 item's value is taken as a percentage of: a value of
    // 20 heals 20 of these 100.
    params->set(3, 100);
    m_player->setParams(params, 9);
    // Fifteen slots, indexes 0..14; slots() walks exactly these, and the bounds cases treat 15 as
    // outside.
    m_player->items = newObjectArray(15);
  }

  // An item record: use kind, amount given, value; no name, so adding it
  // shows no notice.
  static void makeItem(int32_t id, int32_t useKind, int32_t amount, int32_t value = 0) {
    // Fields are in the level record's order (sprite, anim, use kind, name, description, amount,
    // value), with sprite and anim left at 0. An amount of 0 makes the item uncounted: combining
    // leaves it where it is. Otherwise the amount is the count that a crafted result adds.
    IntArray* record = newIntArray(7);
    record->set(2, useKind);
    record->set(3, -1);
    record->set(5, amount);
    record->set(6, value);
    cGame::setItemRecord(record, id);
  }
  // Adds {result, a, b} as the next combination entry; when two entries match the same pair, the
  // one added first wins.
  static void combine(int32_t result, int32_t a, int32_t b) {
    IntArray* record = newIntArray(3);
    record->set(0, result);
    record->set(1, a);
    record->set(2, b);
    cGame::addCombinationRecord(record);
  }
  // Puts {id, count} in the slot.
  void carry(int32_t slot, int32_t id, int32_t count) {
    IntArray* entry = newIntArray(2);
    entry->set(0, id);
    entry->set(1, count);
    m_player->items->set(slot, entry);
  }
  // The slots as {id, count} pairs, {0, 0} for empty ones.
  std::vector<std::pair<int32_t, int32_t>> slots() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < 15; ++i) {
      // An empty slot reads null; filled ones are {id, count} arrays as carry() builds them.
      auto* entry = static_cast<IntArray*>(m_player->items->get(i));
      out.emplace_back(entry != nullptr ? entry->get(0) : 0, entry != nullptr ? entry->get(1) : 0);
    }
    return out;
  }
  // Returns what loading printed, so a test can look for the replacement notice.
  static std::string loadLogged(const LevelStream& stream) {
    testing::internal::CaptureStdout();
    cGame::loadRoomObjects(stream.array());
    return testing::internal::GetCapturedStdout();
  }

  cActorMC* m_player = nullptr;
};

TEST_F(ItemsTest, TheLevelRecordsFillBothTablesWithTheirOffsets) {
  LevelStream stream;
  // sprite 7 (slot 23), anim 300, use kind -2, name 5, description 9,
  // amount -3, value -1234.
  stream.record(itemOp, {7, 300, -2, 5, 9, -3, -1234}).record(itemOp, {0, 1, 5, 255, 255, 2, 32767});
  stream.record(combinationOp, {2, 1, -7}).record(combinationOp, {1, 2, 2});
  loadLogged(stream);
  // Sprite gains 16, name 181 and description 204; use kind, amount and value pass through
  // unchanged, negatives included: 7 becomes 23, 5 becomes 186, 9 becomes 213.
  const std::vector<int32_t> first = {23, 300, -2, 186, 213, -3, -1234};
  // The second record is item 2: sprite 0 becomes 16, and name and description 255 become 436 and
  // 459; 32767 is kept.
  const std::vector<int32_t> second = {16, 1, 5, 181 + 255, 204 + 255, 2, 32767};
  for (int32_t f = 0; f < 7; ++f) {
    EXPECT_EQ(cGame::getItemField(1, f), first[static_cast<size_t>(f)]) << "field " << f;
    EXPECT_EQ(cGame::getItemField(2, f), second[static_cast<size_t>(f)]) << "field " << f;
  }
  ObjectArray* table = shellStatics().cGameShared.combinationTable;
  auto* entry = static_cast<IntArray*>(table->get(0));
  ASSERT_NE(entry, nullptr);
  // Combination records keep their three fields as read, a negative id included.
  EXPECT_EQ((std::vector<int32_t>{entry->get(0), entry->get(1), entry->get(2)}), (std::vector<int32_t>{2, 1, -7}));
  EXPECT_NE(table->get(1), nullptr);
  // Entries 0 and 1 are filled, so the next free one is 2.
  EXPECT_EQ(cGame::findFreeCombination(), 2);
}

TEST_F(ItemsTest, ARoomsItemReplacesTheSharedItemWithItsId) {
  LevelStream shared;
  shared.record(itemOp, {1, 11, 0, 1, 1, 1, 0});
  loadLogged(shared);
  LevelStream room;
  // The first of these takes id 1 again, not the id after the shared stream's item.
  room.record(itemOp, {2, 22, 0, 2, 2, 1, 0}).record(itemOp, {3, 33, 0, 3, 3, 1, 0});
  // What follows the item records is still read in step.
  room.record(combinationOp, {2, 1, 2});
  const std::string log = loadLogged(room);
  EXPECT_EQ(cGame::getItemField(1, 1), 22) << "ids restart in each stream: the room's item 1 replaces the shared one";
  EXPECT_EQ(cGame::getItemField(2, 1), 33);
  EXPECT_NE(log.find("item 1 of an earlier stream is replaced"), std::string::npos) << log;
  // The combination record after the two items landed in entry 0.
  EXPECT_NE(shellStatics().cGameShared.combinationTable->get(0), nullptr);

  // A new load starts a new table: ids 1.. are free again.
  cGame::createItemTable();
  loadLogged(room);
  EXPECT_EQ(cGame::getItemField(1, 1), 22);
}

TEST_F(ItemsTest, FieldsOutsideTheTableReadAsNoItem) {
  makeItem(1, 0, 1, 77);
  makeItem(29, 4, 0, 5);
  struct Case {
    int32_t id, field, expected;
  };
  // Field 6 is the value and field 2 the use kind. Ids run 1..29 and fields 0..6, so id 0, 30, -1
  // or 1 << 30, field -1 or 7, and id 2, which has no record, all read -1.
  for (const Case& c : {Case{1, 6, 77}, Case{29, 2, 4}, Case{0, 0, -1}, Case{-1, 2, -1}, Case{30, 2, -1},
                        Case{2, 2, -1}, Case{1, -1, -1}, Case{1, 7, -1}, Case{1 << 30, 0, -1}}) {
    EXPECT_EQ(cGame::getItemField(c.id, c.field), c.expected) << "item " << c.id << " field " << c.field;
  }
  cGame::setItemRecord(newIntArray(7), 30);  // past the table: ignored
  cGame::setItemRecord(newIntArray(7), -1);
  // Neither write reached the table: id 30 still reads -1.
  EXPECT_EQ(cGame::getItemField(30, 0), -1);
  // With the tables released, every read gives -1 and there is no free combination to find.
  cGame::releaseItemTables();
  EXPECT_EQ(cGame::getItemField(1, 6), -1) << "no table at all";
  EXPECT_EQ(cGame::findFreeCombination(), -1);
}

TEST_F(ItemsTest, APairIsFoundInEitherOrderAndTheLowerEntryWins) {
  for (int32_t id = 1; id <= 5; ++id) makeItem(id, 1, 1);
  // Entry 0 needs items 3 and 4, so it does not match the carried 1 and 2; entry 1 makes 3 from
  // them.
  combine(5, 3, 4);
  combine(3, 1, 2);
  combine(4, 2, 1);  // the same pair again: never reached
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "b with a" : "a with b");
    // A fresh slot array for each round, since the first round used up both ingredients.
    m_player->items = newObjectArray(15);
    carry(0, 1, 1);
    carry(1, 2, 1);
    const int32_t result = reversed ? cGame::findCombination(m_player, 1, 0) : cGame::findCombination(m_player, 0, 1);
    // Both ingredients are counted with count 1, so both slots empty and 3 takes slot 0; item 4,
    // from the later entry, never appears.
    EXPECT_EQ(result, 0) << "the result takes the first free slot";
    EXPECT_EQ(m_player->findInventorySlot(3), 0);
    EXPECT_EQ(m_player->findInventorySlot(4), -1);
    EXPECT_EQ(m_player->findInventorySlot(1), -1);
    EXPECT_EQ(m_player->findInventorySlot(2), -1);
  }
  // No entry for the pair: nothing changes.
  carry(1, 5, 1);
  const auto before = slots();
  EXPECT_EQ(cGame::findCombination(m_player, 0, 1), -1);
  EXPECT_EQ(slots(), before);
}

TEST_F(ItemsTest, UncountedIngredientsStayAndCountedOnesLoseOne) {
  makeItem(1, 1, 0);  // uncounted
  makeItem(2, 1, 0);
  makeItem(3, 1, 1);
  makeItem(4, 1, 1);
  makeItem(5, 1, 2);
  combine(3, 1, 2);
  combine(5, 3, 4);
  carry(0, 1, 0);
  carry(1, 2, 0);
  // Items 1 and 2 have amount 0 and stay in slots 0 and 1 with count 0; 3 goes to the first free
  // slot, 2, with its amount 1 as count.
  EXPECT_EQ(cGame::findCombination(m_player, 0, 1), 2);
  EXPECT_EQ(slots()[0], std::make_pair(1, 0));
  EXPECT_EQ(slots()[1], std::make_pair(2, 0));
  EXPECT_EQ(slots()[2], std::make_pair(3, 1));

  carry(3, 4, 3);
  // Item 3 had count 1: losing one empties slot 2, which then takes 5 with count 2; item 4 goes
  // from 3 to 2.
  EXPECT_EQ(cGame::findCombination(m_player, 3, 2), 2) << "slot 2 emptied and took the result";
  EXPECT_EQ(slots()[2], std::make_pair(5, 2)) << "the result's own amount";
  EXPECT_EQ(slots()[3], std::make_pair(4, 2));
}

TEST_F(ItemsTest, UsingAnIngredientAppliesItsUseKind) {
  makeItem(1, 0, 1, 20);  // heals 20 % of 100
  makeItem(2, 1, 1);
  makeItem(3, 1, 1);
  combine(3, 1, 2);
  carry(0, 1, 2);
  carry(1, 2, 1);
  m_player->hp = 10;
  // Item 1 keeps a count of 1 in slot 0; the last of item 2 frees slot 1, where 3 lands.
  EXPECT_EQ(cGame::findCombination(m_player, 0, 1), 1);
  // Use kind 0 heals the value as a percentage of param 3: 20 % of 100 is 20, so 10 becomes 30.
  EXPECT_EQ(m_player->hp, 30);
}

TEST_F(ItemsTest, WithoutRoomForTheResultNothingIsUsed) {
  // Ids 1..20 are counted ingredients that do nothing when used; 21 heals 50 %.
  for (int32_t id = 1; id <= 20; ++id) makeItem(id, 1, 1);
  makeItem(21, 0, 1, 50);
  combine(20, 1, 2);
  combine(20, 21, 2);
  // Fifteen kinds carried, two of each: nothing empties, no slot is free.
  for (int32_t slot = 0; slot < 15; ++slot) carry(slot, slot + 1, 2);
  m_player->hp = 10;
  const auto full = slots();
  // With no free slot the call returns -1 before any count drops or any slot changes.
  EXPECT_EQ(cGame::findCombination(m_player, 0, 1), -1);
  EXPECT_EQ(slots(), full) << "both ingredients are kept";

  // The healing ingredient is not eaten either.
  carry(0, 21, 2);
  const auto withFood = slots();
  EXPECT_EQ(cGame::findCombination(m_player, 0, 1), -1);
  EXPECT_EQ(slots(), withFood);
  // Eating item 21 would have raised hp to 60 (10 + 50 % of 100); it stays 10.
  EXPECT_EQ(m_player->hp, 10);

  // Using the last one of an ingredient makes the room.
  carry(0, 1, 1);
  // Slot 0 held the last 1, so it empties and takes 20 with count 1; item 2 in slot 1 goes from 2
  // to 1.
  EXPECT_EQ(cGame::findCombination(m_player, 0, 1), 0);
  EXPECT_EQ(slots()[0], std::make_pair(20, 1));
  EXPECT_EQ(slots()[1], std::make_pair(2, 1));

  // A result the player carries already needs no new slot.
  carry(0, 1, 2);
  carry(2, 20, 1);
  // Slot 2 already holds 20, so its count rises by the result's amount, from 1 to 2, and the call
  // returns that slot.
  EXPECT_EQ(cGame::findCombination(m_player, 0, 1), 2);
  EXPECT_EQ(slots()[2], std::make_pair(20, 2));
}

TEST_F(ItemsTest, AResultTheLevelDoesNotDefineUsesNothing) {
  makeItem(1, 1, 1);
  makeItem(2, 1, 1);
  combine(9, 1, 2);   // no record for 9
  combine(40, 2, 1);  // past the table
  carry(0, 1, 1);
  carry(1, 2, 1);
  const auto before = slots();
  testing::internal::CaptureStdout();
  // The entry for 9 is the first match; with no record for 9 the call returns -1, leaves both
  // slots alone and prints the item it would make.
  EXPECT_EQ(cGame::findCombination(m_player, 0, 1), -1);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(slots(), before);
  EXPECT_NE(log.find("makes item 9"), std::string::npos) << log;
}

TEST_F(ItemsTest, EmptySlotsTheSameSlotOrNoPlayerCombineNothing) {
  makeItem(1, 1, 1);
  makeItem(2, 1, 1);
  // An entry that pairs item 1 with itself, so combining slot 0 with slot 0 fails because it is
  // the same slot, not for lack of an entry.
  combine(1, 1, 1);
  combine(2, 1, 2);
  carry(0, 1, 1);
  struct Case {
    cActorMC* player;
    int32_t i, j;
  };
  // No player, slot 1 empty in either order, the same slot twice, and indexes -1 and 15 outside
  // the fifteen slots.
  for (const Case& c : {Case{nullptr, 0, 1}, Case{m_player, 0, 1}, Case{m_player, 1, 0}, Case{m_player, 0, 0},
                        Case{m_player, -1, 0}, Case{m_player, 0, 15}}) {
    EXPECT_EQ(cGame::findCombination(c.player, c.i, c.j), -1) << c.i << " with " << c.j;
  }
  // None of the refused calls used up the carried item.
  EXPECT_EQ(slots()[0], std::make_pair(1, 1));
  // A player with no slot array at all also gives -1.
  m_player->items = nullptr;
  EXPECT_EQ(cGame::findCombination(m_player, 0, 1), -1);
}

}  // namespace
