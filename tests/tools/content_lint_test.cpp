// The content lint over a small archive made by the writers, each case
// spoiling one thing the code relies on; and over the real content.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "runtime/LiteralIds.h"
#include "tools/compiler/ContentCompiler.h"
#include "tools/compiler/LevelAssembler.h"
#include "tools/compiler/LiteralTable.h"
#include "tools/lint/ContentLint.h"
#include "tools/lint/ContentOrigins.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/LiteralPoolWriter.h"
#include "tools/writers/PackWriter.h"
#include "tools/writers/SpriteWriter.h"
#include "tools/writers/TextPackWriter.h"
#include "tools/writers/TypedArrayWriter.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
namespace req = contentrequirement;

// Reads the whole file as bytes. A path that cannot be opened gives an empty vector, which the
// compiler test catches with its check that the first run is not empty.
Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A sprite of one-pixel image modules: frames place the given module counts,
// animations show frame 0 once each.
tools::SpriteDescription spriteOf(int frames, int animations, int palettes, int emptyFrame = -1) {
  // Two 1 x 1 modules, so frames can alternate between module 0 and module 1. For example,
  // spriteOf(3, 1, 2, 1) gives frames 0 and 2 with a module and frame 1 with none; that is the
  // panel's default.
  tools::SpriteDescription sprite;
  sprite.flags = 0x1000000;
  for (int m = 0; m < 2; ++m) {
    tools::SpriteModule module;
    module.width = module.height = 1;
    module.indices = {1};
    sprite.modules.push_back(module);
  }
  for (int f = 0; f < frames; ++f) {
    tools::SpriteFrame frame;
    // The x of 3 is what makes each font glyph 3 px wide in the text-box tests. The frame numbered
    // emptyFrame keeps no module at all.
    if (f != emptyFrame) frame.modules.push_back({.index = f % 2, .x = 3});
    sprite.frames.push_back(frame);
  }
  for (int a = 0; a < animations; ++a) sprite.anims.push_back({{{.frame = 0}}});
  // Each palette holds two colours, and the second one differs by palette number, so no two
  // palettes are the same.
  for (int p = 0; p < palettes; ++p) sprite.palettes.push_back({0, 0xFF000000u + uint32_t(p)});
  return sprite;
}

// Describes the archive as plain fields. archive() writes it afresh on every call, so a case
// changes one field and then lints. A default Fixture lints with no problems.
struct Fixture {
  // Read from the real literals.txt, so the pack names in the expected messages ("/ui", "/en",
  // "/10") come from the content's own pool.
  std::vector<std::string> literals;
  std::u16string fontCharacters = u"AB %s0";
  int fontFrames = -1;  // -1: the fallback, the metrics and one per character
  // Seven palettes, numbered 0..6, so a palette code of 7 in a text selects none of them.
  int fontPalettes = 7;
  // Three frames with frame 1 empty, one animation and two palettes: exactly what panelNeeds asks
  // for, since only frames 0 and 2 are painted.
  tools::SpriteDescription panel = spriteOf(3, 1, 2, 1);
  // Entry 0 is the shared entry and entry 1 is room 0's. Shared text 0 may be empty because it is
  // not in shownTexts. Text 2 carries the %s0 that textsWithArgument asks for.
  std::vector<std::vector<std::string>> texts = {{"", "AB", "A %s0"}, {"B"}};
  // Layer sizes (columns, rows) of layers 0..4; {0, 0} leaves a layer out.
  std::array<std::pair<int, int>, 5> layers = {{{2, 2}, {0, 0}, {2, 2}, {0, 0}, {2, 2}}};
  std::vector<Bytes> sounds;  // none: no sound pack
  // Tile bytes of layers 0..4 in place of zeros; empty keeps the zeros.
  std::array<Bytes, 5> tiles;
  std::vector<Bytes> tileSets;  // none: no tile-set pack; an empty entry stays empty
  std::vector<Bytes> levels;    // none: no level pack
  // Runs after the panel is added, so anything added here starts at entry 1 of the ui pack.
  std::function<void(tools::PackWriter&)> extraPanelEntries;
  // Runs last, after every pack the fixture writes itself. Tests use it to add packs the fixture
  // leaves out, such as the objects pack.
  std::function<void(tools::ArchiveWriter&)> extraEntries;

  Fixture() {
    const fs::path source = fs::path(QUENDRILL_CONTENT_DIR) / "literals.txt";
    std::ifstream in(source, std::ios::binary);
    literals = tools::parseLiteralTable(std::string(std::istreambuf_iterator<char>(in), {}), source.string()).texts;
  }

  // at() throws for an id past the pool rather than reading past it.
  const std::string& literal(LiteralId id) const { return literals.at(size_t(id)); }

  // The writer may return several files for one pack name, and each goes into the archive under
  // its own name.
  static void addPack(tools::ArchiveWriter& archive, std::string name, const tools::PackWriter& pack) {
    // Pack literals begin with a slash, as the messages show ("/ui"); the archive names are stored
    // without it.
    if (name.starts_with('/')) name.erase(0, 1);
    for (tools::PackFile& file : pack.write(name)) archive.add(file.name, std::move(file.bytes));
  }

  Bytes fontPack() const {
    // The map starts with five values built from the first character and the count of the others.
    // Each further character i is then paired with frame 2 + i; for example, '0' at i = 5 maps to
    // frame 7.
    std::vector<int32_t> map = {1, fontCharacters[0], 2, 0, int32_t(fontCharacters.size()) - 1};
    for (size_t i = 1; i < fontCharacters.size(); ++i) {
      map.push_back(fontCharacters[i]);
      map.push_back(int32_t(2 + i));
    }
    tools::PackWriter pack;
    pack.add(0, tools::writeTypedArray(tools::TypedArrayValue::ofShorts(map)));
    // The default is 2 + 6 = 8 frames, so frame 7 exists. Setting fontFrames = 7 leaves '0' mapped
    // past the last frame, which the lint reports.
    const int frames = fontFrames >= 0 ? fontFrames : int(2 + fontCharacters.size());
    // Two identical fonts with no animations and fontPalettes palettes each.
    for (int font = 0; font < 2; ++font) pack.add(0, tools::writeSprite(spriteOf(frames, 0, fontPalettes)));
    // Only the first written file is kept. It is stored whole as the font pack's entry.
    return pack.write("fonts").at(0).bytes;
  }

  Bytes archive() const {
    tools::ArchiveWriter archive;
    archive.add("constants.bin", tools::writeLiteralPool(literals));
    archive.add(literal(LiteralId::fontPack).substr(1), fontPack());
    tools::PackWriter ui;
    // The panel is always entry 0, the entry the panel requirement names. It is compressed only
    // when that makes it smaller.
    ui.add(0, tools::writeSprite(panel), tools::PackWriter::Compression::ifSmaller);
    if (extraPanelEntries) extraPanelEntries(ui);
    addPack(archive, literal(LiteralId::uiSpritePack), ui);
    tools::PackWriter textPack;
    for (const auto& entry : texts) textPack.add(0, tools::writeTextPack(entry));
    // The language-0 text pack. Its name appears as "/en" in the messages.
    addPack(archive, literal(LiteralId::packNamePrefix) + literal(LiteralId::languageSuffix0), textPack);
    tools::PackWriter map;
    // Each layer takes three entries: a size header, the tiles and an empty entry. An absent layer
    // takes three empty entries, so the later layers keep their places. For example, layer 4
    // always sits at entries 12..14.
    for (size_t layer = 0; layer < layers.size(); ++layer) {
      const auto [columns, rows] = layers[layer];
      if (columns == 0) {
        for (int i = 0; i < 3; ++i) map.addEmpty();
        continue;
      }
      // Columns and rows as 16-bit little-endian values; for example, 3 x 2 is written as {3, 0,
      // 2, 0}.
      map.add(0, {uint8_t(columns), uint8_t(columns >> 8), uint8_t(rows), uint8_t(rows >> 8)});
      // Without tiles given, the layer gets columns x rows zero bytes: 4 for a 2 x 2 layer.
      map.add(0, tiles[layer].empty() ? Bytes(size_t(columns * rows), 0) : tiles[layer]);
      map.addEmpty();
    }
    // The map pack of the first room. The messages name it "/10", and the complete-set test calls
    // it chapter 0's map.
    addPack(archive, literal(LiteralId::packNamePrefix) + "10", map);
    // Tile sets and levels are written the same way. An empty list writes no pack at all, and an
    // empty entry stays an empty entry, so later entries keep their numbers.
    for (const auto& [entries, name] : {std::pair{&tileSets, LiteralId::tileSetPack}, std::pair{&levels, LiteralId::levelPack}}) {
      if (entries->empty()) continue;
      tools::PackWriter pack;
      for (const Bytes& entry : *entries) entry.empty() ? pack.addEmpty() : pack.add(0, entry);
      addPack(archive, literal(name), pack);
    }
    // With no sounds, the sound pack is left out entirely.
    if (!sounds.empty()) {
      tools::PackWriter soundPack;
      for (const Bytes& sound : sounds) sound.empty() ? soundPack.addEmpty() : soundPack.add(0, sound);
      addPack(archive, literal(LiteralId::soundPack), soundPack);
    }
    if (extraEntries) extraEntries(archive);
    return archive.write();
  }
};

// The panel's painted frames. Frame 1 is not listed, so the panel's empty frame 1 raises no
// problem.
const int32_t panelFrames[] = {0, 2};
// Two requirements. The panel sits in the ui pack at entry 0, sprite slot 50. The world thing sits
// in the objects pack at entry 7, slot 23, and asks for 79 modules and 103 frames. The fixture
// writes no objects pack, so the second requirement applies only where a test adds one or sets
// complete.
const req::SpriteRequirement panelNeeds[] = {
    {"panel", 50, LiteralId::uiSpritePack, 0, 2, 0, 1, 2, panelFrames},
    {"world thing", 23, LiteralId::objectSpritePack, 7, 79, 103, 0, 0, {}, true},
};
// Shared texts 1 and 2 must not be empty; text 0 may be.
const int32_t shownTexts[] = {1, 2};
// Shared text 2 must contain the %s0 the code fills in.
const int32_t textsWithArgument[] = {2};

// The spans point at the static arrays above, so the rules stay valid after this returns.
tools::LintRules fixtureRules() {
  tools::LintRules rules;
  rules.sprites = panelNeeds;
  rules.textsShown = shownTexts;
  rules.textsWithOneArgument = textsWithArgument;
  // The shared entry holds exactly texts 0..2, so room texts are numbered from 3 in the joined
  // pack; a fourth shared text is reported.
  rules.sharedTextCount = 3;
  rules.rooms = 1;
  return rules;
}

// An empty string means the lint found nothing. The default rules are rebuilt on each call.
std::string lint(const Fixture& fixture, const tools::LintRules& rules = fixtureRules()) {
  return tools::describeProblems(tools::lintContent(fixture.archive(), rules));
}

TEST(ContentLint, PassesContentThatHasEverythingTheCodeAsksFor) { EXPECT_EQ(lint(Fixture()), ""); }

// Each case spoils one thing and expects exactly the problem naming it.
TEST(ContentLint, NamesWhatTheCodeAsksForAndTheContentLacks) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> spoil;
    std::string expected;
  };
  // Each case starts from a clean default fixture, so its expected text is the whole report, not
  // just part of it.
  const Case cases[] = {
      {"a painted frame is missing", [](Fixture& f) { f.panel = spriteOf(2, 1, 2, 1); },
       "pack \"/ui\" entry 0 (panel, sprite slot 50): has no frame 2 (2 frames)\n"},
      {"a painted frame is empty", [](Fixture& f) { f.panel = spriteOf(3, 1, 2, 2); },
       "pack \"/ui\" entry 0 (panel, sprite slot 50): frame 2 is painted but shows nothing\n"},
      {"too few palettes and animations", [](Fixture& f) { f.panel = spriteOf(3, 0, 1, 1); },
       "pack \"/ui\" entry 0 (panel, sprite slot 50): has 0 animations, the code uses 1\n"
       "pack \"/ui\" entry 0 (panel, sprite slot 50): has 1 palettes, the code uses 2\n"},
      {"a text character the fonts lack", [](Fixture& f) { f.texts[1][0] = "B\xE2\x82\xAC"; },
       "text pack \"/en\" entry 1 text 0: character U+20AC is not in the fonts\n"},
      {"a character mapped to a frame the fonts lack", [](Fixture& f) { f.fontFrames = 7; },
       "text pack \"/en\" entry 0 text 2: character U+0030 '0' is not in the fonts\n"},
      {"a palette code past the fonts' palettes", [](Fixture& f) { f.texts[0][1] = "A\\7B"; },
       "text pack \"/en\" entry 0 text 1: a backslash followed by U+0037 '7' selects no palette of the fonts (7)\n"},
      {"a text of more lines than the line-break table holds",
       [](Fixture& f) { f.texts[1][0] = "B" + std::string(199, '\n'); },
       "text pack \"/en\" entry 1 text 0: holds 200 lines; wrapped text holds at most 199\n"},
      {"a shown text is empty", [](Fixture& f) { f.texts[0][1] = ""; },
       "text pack \"/en\" entry 0 text 1: is empty, but the code shows it\n"},
      {"a text lacks its argument", [](Fixture& f) { f.texts[0][2] = "A B"; },
       "text pack \"/en\" entry 0 text 2: lacks the %s0 the code fills in\n"},
      {"the shared entry holds one text too many", [](Fixture& f) { f.texts[0].push_back("A"); },
       "text pack \"/en\" entry 0: holds 4 texts; the rooms' texts are addressed from 3\n"},
      {"a room's first text is empty", [](Fixture& f) { f.texts[1][0] = ""; },
       "text pack \"/en\" entry 1: the room's first text (id 3 of the joined pack) is empty\n"},
      {"a literal the code names is past the pool", [](Fixture& f) { f.literals.resize(300); },
       "constants.bin: literal 300 (recordStoreSeparator) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 301 (recordStorePrefix) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 302 (recordStoreSuffix) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 303 (recordStoreRecordInfix) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 304 (recordStoreDefaultVendor) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 305 (recordStoreOwnerSuffix) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 306 (recordStoreFull) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 307 (recordStoreWriteFailed) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 308 (recordStoreBadIndex) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 309 (recordStoreNameTaken) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 310 (recordStoreReadFailed) is named by the code but the pool holds 300 literals\n"
       "constants.bin: literal 311 (savedGameRefusedInfix) is named by the code but the pool holds 300 literals\n"},
      {"a language suffix that names a map pack",
       [](Fixture& f) { f.literals[size_t(LiteralId::languageSuffix3)] = "12"; },
       "constants.bin: language suffix literal 203 \"12\" is a number and would name a map pack\n"},
      {"a palette switch that is not the painter's code",
       [](Fixture& f) { f.literals[size_t(LiteralId::paletteSwitchCode)] = "\x02"; },
       "constants.bin: literal 161 is not the palette-switch code U+0001 that the text painter reads\n"},
      {"a first map number that is no number", [](Fixture& f) { f.literals[size_t(LiteralId::firstMapPack)] = "/x"; },
       "constants.bin: literal 155 \"/x\" is not a number after its first character\n"},
      {"a layer of another size than layer 0", [](Fixture& f) { f.layers[4] = {3, 2}; },
       "map pack \"/10\" layer 4: is 3 x 2 tiles, layer 0 is 2 x 2\n"},
      {"a played sound that is no sound",
       [](Fixture& f) {
         // Thirty-four five-byte entries beginning "RIFF". The report names only entry 3, so
         // neither these nor the emptied entry 6 count as problems.
         f.sounds.assign(34, Bytes{'R', 'I', 'F', 'F', 0});
         f.sounds[6].clear();  // plays sound 5
         f.sounds[3] = {'M', 'T', 'h', 'd'};
       },
       "pack \"/sounds\" entry 3: sound 3 is played but is neither WAV nor Ogg\n"},
      {"a sound pack short of sounds", [](Fixture& f) { f.sounds.assign(33, Bytes{'O', 'g', 'g', 'S'}); },
       "pack \"/sounds\": holds 33 sounds, the game plays 34\n"},
      {"a room without its collision layer", [](Fixture& f) { f.layers[4] = {0, 0}; },
       "map pack \"/10\" layer 4: is missing\n"},
  };
  // A fresh fixture for every case, with SCOPED_TRACE naming the case if its check fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fixture;
    c.spoil(fixture);
    EXPECT_EQ(lint(fixture), c.expected);
  }
}

// What the runtime's readers refuse: sizes, counts and damaged bytes.
TEST(ContentLint, RefusesWhatTheReadersRefuse) {
  // The writer refuses a module larger than the pixel buffer itself; the
  // lint must too when the bytes come from elsewhere, so the block is
  // patched after writing: module 0's width and height bytes (flags 0: one
  // byte each) follow the module count and its kind byte.
  Bytes block = tools::writeSprite(spriteOf(3, 1, 2, 1));
  // 200 x 200 = 40000 pixels, more than the 20480 the message gives for the pixel buffer.
  block[6 + 2 + 1] = 200;
  block[6 + 2 + 2] = 200;
  Fixture tooLarge;
  // Captures by reference. The hook runs inside lint(), while both block and tooLarge are still
  // alive. Seven empty entries put the sprite at entry 7, where the world-thing requirement looks.
  tooLarge.extraEntries = [&](tools::ArchiveWriter& archive) {
    tools::PackWriter objects;
    for (int i = 0; i < 7; ++i) objects.addEmpty();
    objects.add(0, block);
    Fixture::addPack(archive, tooLarge.literal(LiteralId::objectSpritePack), objects);
  };
  EXPECT_EQ(lint(tooLarge),
            "pack \"/objects\" entry 7 (world thing, sprite slot 23): the game cannot use it as a sprite: image module 0 "
            "is larger than the pixel buffer (20480 pixels)\n");

  // An encoding the game has no decoder for: the art would never show.
  Bytes unknownEncoding = tools::writeSprite(spriteOf(3, 1, 2, 1));
  const uint8_t paletteHeader[] = {0x88, 0x88, 2, 2};  // ARGB 8888, two palettes of two colours
  const auto at = std::search(unknownEncoding.begin(), unknownEncoding.end(), std::begin(paletteHeader),
                              std::end(paletteHeader));
  // Stops the test if the header is not found, so the writes below never go through the end
  // iterator. The 16 bytes after the 4 header bytes are two palettes of two four-byte colours. The
  // two bytes after those are overwritten with 0x40 and 0xA6, which the message reads as 42560
  // (0xA640), low byte first.
  ASSERT_NE(at, unknownEncoding.end());
  *(at + 4 + 16) = 0x40;
  *(at + 4 + 17) = 0xA6;
  Fixture undecodable;
  undecodable.extraEntries = [&](tools::ArchiveWriter& archive) {
    tools::PackWriter objects;
    for (int i = 0; i < 7; ++i) objects.addEmpty();
    objects.add(0, unknownEncoding);
    Fixture::addPack(archive, undecodable.literal(LiteralId::objectSpritePack), objects);
  };
  EXPECT_EQ(lint(undecodable),
            "pack \"/objects\" entry 7 (world thing, sprite slot 23): the game cannot use it as a sprite: pixel encoding "
            "42560 is not one the game decodes\n");

  Fixture damaged;
  // addStored puts these four bytes into the ui pack unchanged, as entry 1 after the panel. The
  // lint reads them as LZMA data and finds the header cut short.
  damaged.extraPanelEntries = [](tools::PackWriter& pack) { pack.addStored({127, 1, 2, 3}); };
  EXPECT_EQ(lint(damaged), "pack \"/ui\" entry 1: LZMA header cut short\n");

  Fixture notASprite;
  // An empty description has zero modules. Only that one problem is looked for, since an empty
  // sprite may raise others too.
  notASprite.panel = tools::SpriteDescription{};
  EXPECT_NE(lint(notASprite).find("pack \"/ui\" entry 0 (panel, sprite slot 50): has 0 modules"), std::string::npos)
      << lint(notASprite);
}

// Without complete, a missing world pack such as "/objects" is not reported. With complete, it is.
TEST(ContentLint, SkipsTheWorldsPacksUntilTheSetIsComplete) {
  Fixture fixture;
  EXPECT_EQ(lint(fixture), "");
  tools::LintRules complete = fixtureRules();
  complete.complete = true;
  const std::string problems = lint(fixture, complete);
  EXPECT_NE(problems.find("pack \"/objects\": is missing from the archive\n"), std::string::npos) << problems;
  EXPECT_NE(problems.find("map pack \"/19\": of chapter 9 is missing from the archive\n"), std::string::npos)
      << problems;
  // The fixture writes "/10", so only the absent chapters' maps are reported.
  EXPECT_EQ(problems.find("\"/10\""), std::string::npos) << "chapter 0's map is there";
  // A world pack that is there is checked in any case.
  fixture.extraEntries = [&](tools::ArchiveWriter& archive) {
    tools::PackWriter objects;
    for (int i = 0; i < 7; ++i) objects.addEmpty();
    // A hundred frames and two modules fall short of the 103 and 79 asked for. No other shortfall
    // is reported for this entry.
    objects.add(0, tools::writeSprite(spriteOf(100, 0, 1)));
    Fixture::addPack(archive, fixture.literal(LiteralId::objectSpritePack), objects);
  };
  EXPECT_EQ(lint(fixture),
            "pack \"/objects\" entry 7 (world thing, sprite slot 23): has 2 modules, the code uses 79\n"
            "pack \"/objects\" entry 7 (world thing, sprite slot 23): has 100 frames, the code uses 103\n");
}

// Going by the messages, tile set s draws layer 0 with tile-set entry 6s + 2 and layer 2 with 6s +
// 4. Tile 255 is the empty tile and may appear anywhere.
TEST(ContentLint, HoldsMapTilesToTheTileSetTheRoomHeaderNames) {
  // Tile set 0: layer 0 draws with entry 2 (3 frames), layer 2 with entry 4
  // (2 frames); sprite set 2 would use entries 14, 16 and 18.
  const auto withTileSets = [](Fixture& f) {
    const Bytes none;
    f.tileSets = {none, none, tools::writeSprite(spriteOf(3, 0, 1)), none, tools::writeSprite(spriteOf(2, 0, 1)), none};
    f.tiles[0] = {0, 1, 2, 255};
  };
  // A ten-byte level record whose second byte names the sprite set. The cut-short case below
  // expects 10 bytes for record 2.
  const auto header = [](uint8_t spriteSet) { return Bytes{2, spriteSet, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}; };
  // Each case starts from the tile sets above and then spoils one thing.
  const struct {
    const char* what;
    std::function<void(Fixture&)> spoil;
    std::string expected;
  } cases[] = {
      {"tiles within the frames, the empty tile anywhere", [](Fixture& f) { f.tiles[2] = {255, 1, 0, 255}; }, ""},
      {"tiles past the frames", [](Fixture& f) { f.tiles[2] = {0, 255, 2, 3}; },
       "map pack \"/10\" layer 2: tile 2 at column 0, row 1 is past the 2 frames of tile set 0 (pack \"/tilesets\" "
       "entry 4); 2 tiles in all\n"},
      {"sprite set 1 reads as 0",
       [&](Fixture& f) {
         // Level entry 1 holds only this header record. For example, with tiles[2] = {0, 0, 0, 2},
         // the tile at index 3 of a 2-wide layer is column 1, row 1, and frame 2 is past the 2
         // frames of entry 4.
         f.levels = {{1}, header(1), {0}};
         f.tiles[2] = {0, 0, 0, 2};
       },
       "map pack \"/10\" layer 2: tile 2 at column 1, row 1 is past the 2 frames of tile set 0 (pack \"/tilesets\" "
       "entry 4)\n"},
      {"a sprite set the pack lacks", [&](Fixture& f) { f.levels = {{1}, header(2), {0}}; },
       "map pack \"/10\" layer 0: is drawn with tile set 2, but pack \"/tilesets\" entry 14 holds no sprite\n"
       "map pack \"/10\" layer 2: is drawn with tile set 2, but pack \"/tilesets\" entry 16 holds no sprite\n"},
      {"a layer drawn with an empty entry", [](Fixture& f) { f.tileSets[4].clear(); },
       "map pack \"/10\" layer 2: is drawn with tile set 0, but pack \"/tilesets\" entry 4 holds no sprite\n"},
      {"a level record cut short", [&](Fixture& f) { f.levels = {{1}, {1, 2, 0, 1}, {0}}; },
       "pack \"/levels\" entry 1: record 2 at byte 1 needs 10 bytes, 3 are left\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fixture;
    withTileSets(fixture);
    c.spoil(fixture);
    EXPECT_EQ(lint(fixture), c.expected);
  }
  // Without a tile-set pack there is nothing to hold them to (yet).
  Fixture noTileSets;
  // Tiles of 9 pass, since no tile-set pack exists to hold them to.
  noTileSets.tiles[2] = {9, 9, 9, 9};
  EXPECT_EQ(lint(noTileSets), "");
}

TEST(ContentLint, NamesAnAnimationTheCodePlaysByNumberThatTheSpriteLacks) {
  // Animations 1 and 3 are played by number. A sprite with 4 animations (0..3) passes; a sprite
  // with 3 lacks animation 3.
  const int32_t played[] = {1, 3};
  const req::SpriteRequirement needs[] = {
      {"panel", 50, LiteralId::uiSpritePack, 0, 0, 0, 0, 0, {}, false, played}};
  tools::LintRules rules = fixtureRules();
  rules.sprites = needs;
  Fixture fixture;
  fixture.panel = spriteOf(3, 4, 2);
  EXPECT_EQ(lint(fixture, rules), "");
  fixture.panel = spriteOf(3, 3, 2);
  EXPECT_EQ(lint(fixture, rules),
            "pack \"/ui\" entry 0 (panel, sprite slot 50): lacks animation 3 (it has 3), which the code plays\n");
}

// Room 0's records against the sprites its progress list loads: the
// objects pack holds slots 16 and 22..48 (entry slot - 16; a leader in 22),
// the cast packs 17, 18 and 19..21; every sprite has the animations given,
// each of one frame.
TEST(ContentLint, HoldsTheRoomsRecordsToTheSpritesTheirRoomLoads) {
  // Animation counts for each sprite. Every case overrides one of them to fall short.
  struct Sprites {
    int player = 108, partner = 34, murklings = 68, leader = 40, people = 8, breakables = 50;
  };
  // Builds the shared level and room 0 against it, and stores them as level entries 0 and 1. The
  // hook captures the fixture by reference, so the fixture must be linted where it is, not copied.
  const auto withRoom = [](Fixture& f, const std::string& source, Sprites sizes) {
    const tools::AssembledLevel shared = tools::assembleLevel("nop\n", "shared.lvl");
    const tools::AssembledLevel room =
        tools::assembleLevel(source, "room0.lvl", tools::LevelContext{.progress = 0, .shared = &shared});
    f.levels = {shared.bytes, room.bytes, {0}};
    f.extraEntries = [&f, sizes](tools::ArchiveWriter& archive) {
      const auto sprite = [](int animations) { return tools::writeSprite(spriteOf(2, animations, 2)); };
      tools::PackWriter objects;
      // Objects entry = slot - 16. Slots 17..21 are left empty because the cast packs hold them.
      for (int slot = 16; slot <= 48; ++slot) {
        if (slot == 16) objects.add(0, sprite(sizes.player));
        else if (slot == 22) objects.add(0, sprite(sizes.leader));
        else if (slot == 31) objects.add(0, sprite(sizes.breakables));
        else if (slot >= 17 && slot <= 21) objects.addEmpty();
        else objects.add(0, sprite(8));
      }
      Fixture::addPack(archive, f.literal(LiteralId::objectSpritePack), objects);
      tools::PackWriter castA, castB;
      // castA holds slots 17 (partner) and 18; castB holds slots 19 (murklings), 20 and 21.
      castA.add(0, sprite(sizes.partner));
      castA.add(0, sprite(sizes.people));
      castB.add(0, sprite(sizes.murklings));
      castB.add(0, sprite(sizes.people));
      castB.add(0, sprite(sizes.people));
      Fixture::addPack(archive, f.literal(LiteralId::castSpritePackA), castA);
      Fixture::addPack(archive, f.literal(LiteralId::castSpritePackB), castB);
    };
  };
  // The first partner uses slot 16 and the second uses slot 17. Their needs show in the cases: 108
  // and 34 animations.
  const std::string partners =
      "character id=@bram x=100 y=100 sprite=16 facing=3 abilityFlags=0 partnerIndex=0\n"
      "character id=@wren x=200 y=100 sprite=17 facing=3 abilityFlags=0 partnerIndex=1\n";
  // Builds the id from the sprite and the type, so two creatures in one room never share an id.
  const auto creature = [](const std::string& sprite, int anim, int type, int base) {
    return "creature id=@c" + sprite + std::to_string(type) + " x=50 y=50 sprite=" + sprite + " anim=" +
           std::to_string(anim) + " box=0,0,8,8 options=0 maxHp=5 dropItem=none route=none type=" +
           std::to_string(type) + " active=true reinforcementA=none reinforcementB=none palette=0 viewHalfAngle=0 " +
           "sightCells=0 animBase=" + std::to_string(base) + "\n";
  };
  const std::string where = "pack \"/levels\" entry 1 record ";
  // Going by the expected messages: an ordinary creature's table runs 68 animations from its base,
  // so base 4 needs up to 71. A caller's reinforcements need 60..62 and 66..67. A breakable hit on
  // animation 46 needs animation 47.
  const struct {
    const char* what;
    std::string source;
    Sprites sizes;
    std::string expected;
  } cases[] = {
      {"a room whose cast has everything", partners + creature("19", 2, 0, 0) + creature("22", 2, 1, 0) +
                                               "scenery id=@pot x=9 y=9 sprite=31 anim=42 active=true\n",
       {}, ""},
      {"the first partner's sprite stops short of carrying", partners, {.player = 104},
       where + "4 (character) at byte 0: the first partner on sprite slot 16 lacks animations 104, 105, 106, 107 (it "
               "has 104)\n"},
      {"the second partner's sprite lacks its shots", partners, {.partner = 22},
       where + "4 (character) at byte 11: the second partner on sprite slot 17 lacks animations 22, 23, 24, 25, 26, "
               "27, 28, 29 and 4 more (it has 22)\n"},
      {"an ordinary creature's base leaves its table past the sprite", creature("19", 0, 0, 4), {},
       where + "5 (creature) at byte 0: an ordinary creature (animation base 4) on sprite slot 19 lacks animations 70, "
               "71 (it has 68)\n"},
      {"a start animation the sprite lacks", creature("22", 45, 1, 0), {},
       where + "5 (creature) at byte 0: its start on sprite slot 22 lacks animation 45 (it has 40)\n"},
      {"a caller whose reinforcements lack their table", creature("19", 0, 2, 0), {.murklings = 60},
       where + "5 (creature) at byte 0: a caller's reinforcements on sprite slot 19 lack animations 60, 61, 62, 66, "
               "67 (it has 60)\n"},
      {"a breakable without its hit", "scenery id=@crate x=9 y=9 sprite=31 anim=46 active=true\n", {.breakables = 47},
       where + "17 (scenery) at byte 0: a breakable object's hit on sprite slot 31 lacks animation 47 (it has 47)\n"},
  };
  // The objects pack is here for the records: slot 23's own needs are not this test's.
  tools::LintRules rules = fixtureRules();
  // Only the panel requirement, since slot 23's own needs would add problems here.
  rules.sprites = std::span(panelNeeds, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fixture;
    withRoom(fixture, c.source, c.sizes);
    EXPECT_EQ(lint(fixture, rules), c.expected);
  }

  // The assembler refuses a slot the room does not load, so the stream is
  // patched: slot 22 (stored 6) is loaded by progress 0 only, slot 24 (8)
  // not by progress 0.
  Fixture unloaded;
  withRoom(unloaded, "scenery id=@thing x=9 y=9 sprite=22 anim=0 active=true\n", {});
  // The stored slot is slot - 16. Byte 7 of the room's record holds it, so 22 is stored as 6 and
  // 24 as 8.
  ASSERT_EQ(unloaded.levels[1][7], 6);
  unloaded.levels[1][7] = 8;
  // Copying the room into shared entry 0 shows the shared rule as well: a slot there must be
  // loaded by every room.
  unloaded.levels[0] = unloaded.levels[1];
  EXPECT_EQ(lint(unloaded, rules), "pack \"/levels\" entry 0 record 17 (scenery) at byte 0: uses sprite slot 24, which not "
                            "every room loads\n"
                            "pack \"/levels\" entry 1 record 17 (scenery) at byte 0: uses sprite slot 24, which room 0's "
                            "progress list does not load\n");
}

TEST(ContentLint, WarnsOfASpawnerThatGetsTheIdleSpawnedObjects) {
  const std::string spawner =
      "spawner id=@s x=0 y=0 active=true sprite=none anim=0 box=0,0,1,1 p0=4 p1=0 trigger=0,0,1,1 p2=0 p3=0 p4=0 "
      "p5=0 p6=0 hitPoints=1 p7=0\n";
  const tools::AssembledLevel shared = tools::assembleLevel("nop\n", "shared.lvl");
  const tools::AssembledLevel room =
      tools::assembleLevel(spawner, "room0.lvl", tools::LevelContext{.progress = 0, .shared = &shared});
  Fixture f;
  f.levels = {shared.bytes, room.bytes, {0}};
  // Exactly one problem, flagged as a warning. describeProblems prefixes warnings with "warning:
  // ".
  const auto problems = tools::lintContent(f.archive(), fixtureRules());
  ASSERT_EQ(problems.size(), 1u) << tools::describeProblems(problems);
  EXPECT_TRUE(problems[0].warning);
  EXPECT_EQ(tools::describeProblems(problems),
            "warning: pack \"/levels\" entry 1 record 18 (spawner) at byte 0: p0 4 gets 10 spawned objects from the "
            "loader that nothing drives\n");
}

TEST(ContentLint, PassesTheRealContent) {
  // The real content, linted with the default rules rather than the fixture's.
  const Bytes archive = tools::compileContent(QUENDRILL_CONTENT_DIR);
  EXPECT_EQ(tools::describeProblems(tools::lintContent(archive)), "");
}

TEST(ContentLint, ProblemsCarryThePackEntryAndTextTheyAreAbout) {
  Fixture fixture;
  fixture.texts[1][0] = "B\xE2\x82\xAC";
  // A 1 x 2 layer 2 against a 2 x 2 layer 0. This map problem carries entry -1, since the layer is
  // named in its message, and it is listed after the text problem.
  fixture.layers[2] = {1, 2};
  const auto problems = tools::lintContent(fixture.archive(), fixtureRules());
  ASSERT_EQ(problems.size(), 2u) << tools::describeProblems(problems);
  EXPECT_EQ(problems[0].pack, "/en");
  EXPECT_EQ(problems[0].entry, 1);
  EXPECT_EQ(problems[0].text, 0);
  EXPECT_EQ(problems[1].pack, "/10");
  EXPECT_EQ(problems[1].entry, -1);
}

// A refused build names the source to mend.
TEST(ContentLint, FindsTheSourceBehindAProblem) {
  // ContentOrigins maps a problem's pack, entry and text back to the source file. For example,
  // text entry 2 traces to room 1's section, map "/12" to room2.map, and level entries 5 and 6 to
  // room 2's .lvl and .evs. The fonts have no source, so they give "".
  const fs::path content = QUENDRILL_CONTENT_DIR;
  const tools::ContentOrigins origins(content);
  struct Case {
    tools::LintProblem problem;
    std::string source;
  };
  const Case cases[] = {
      {{"constants.bin", "", "", -1, -1}, (content / "literals.txt").string()},
      {{"", "", "/en", 0, 6}, (content / "texts" / "en.txt").string() + " [common] BUTTON_YES"},
      {{"", "", "/en", 2, -1}, (content / "texts" / "en.txt").string() + " [room 1]"},
      {{"", "", "/ui", 1, -1}, (content / "sprites" / "ui/hud.json").string()},
      {{"", "", "/common", 3, -1}, (content / "sprites" / "common.pack.json").string()},
      {{"", "", "/12", -1, -1}, (content / "maps" / "room2.map").string()},
      {{"", "", "/fonts", 1, -1}, ""},
      {{"", "", "/levels", 0, -1}, (content / "levels" / "shared.lvl").string()},
      {{"", "", "/levels", 5, -1}, (content / "levels" / "room2.lvl").string()},
      {{"", "", "/levels", 6, -1}, (content / "levels" / "room2.evs").string()},
  };
  for (const Case& c : cases) EXPECT_EQ(origins.sourceOf(c.problem), c.source) << c.problem.pack;

  // A pack entry may name its description inside an object.
  std::string pattern = (fs::temp_directory_path() / "origins-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string needs a writable buffer. The test stops here
  // if the folder cannot be made.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  fs::copy_file(content / "literals.txt", folder / "literals.txt");
  fs::create_directory(folder / "sprites");
  std::ofstream(folder / "sprites" / "objects.pack.json")
      << R"({"pack": 145, "sprites": [{"empty": true}, {"sprite": "world/thing.json", "compress": false}]})";
  // Entry 1 names its own sprite file. Entry 0 is empty, so it falls back to the pack description
  // itself.
  const tools::ContentOrigins objects(folder);
  EXPECT_EQ(objects.sourceOf({"", "", "/objects", 1, -1}), (folder / "sprites" / "world/thing.json").string());
  EXPECT_EQ(objects.sourceOf({"", "", "/objects", 0, -1}), (folder / "sprites" / "objects.pack.json").string());
  // Removed only on success; a failed ASSERT above leaves the folder behind.
  fs::remove_all(folder);
}

// Two runs of the compiler, each in a process of its own as the build runs
// it, write the same bytes as a run in this process.
TEST(ContentLint, TheCompilerWritesTheSameArchiveEveryRun) {
  std::string pattern = (fs::temp_directory_path() / "contentc-twice-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  std::vector<Bytes> runs;
  for (const char* name : {"a", "b"}) {
    const fs::path output = folder / name / "data.bar";
    // The paths are single-quoted for the shell, which std::system runs the command with.
    const std::string command = std::string("'") + QUENDRILL_CONTENTC + "' --content '" + QUENDRILL_CONTENT_DIR +
                                "' --output '" + output.string() + "'";
    const int status = std::system(command.c_str());
    // WIFEXITED and WEXITSTATUS decode system's wait status, so a crash or a nonzero exit both
    // fail the test.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    runs.push_back(readFile(output));
  }
  fs::remove_all(folder);
  ASSERT_FALSE(runs[0].empty());
  // Only equality is checked, with a short message rather than a byte dump.
  EXPECT_TRUE(runs[0] == runs[1]) << "two runs differ";
  EXPECT_TRUE(runs[0] == tools::compileContent(QUENDRILL_CONTENT_DIR)) << "the run in this process differs";
}

// Each glyph of the fixture's fonts is 3 px wide (its first module's x).
TEST(ContentLint, HoldsTextsToTheWidthAndLinesOfTheirBoxes) {
  struct Case {
    req::TextBox box;
    bool fits;
  };
  const Case cases[] = {
      {{"name", 1, 1, 6, 6, 1}, true},     // "AB": 6 px
      {{"name", 1, 1, 5, 5, 1}, false},    // one pixel short
      {{"label", 2, 2, 9, 9, 2}, true},    // "A %s0" wraps into "A" and "%s0" (9 px)
      {{"label", 2, 2, 9, 9, 1}, false},   // ... but the box holds one line
      {{"label", 2, 2, 8, 8, 2}, false},   // "%s0" alone is wider than the box
      {{"label", 2, 2, 15, 15, 1}, true},  // on one line: 3 + 3 + 9
      {{"label", 2, 2, 15, 9, 2}, false},  // the painter keeps it on one line, wider than the box
  };
  // Each case gives the rules a single box. Only whether "runs past its box" appears is checked,
  // not the full report.
  for (const Case& c : cases) {
    tools::LintRules rules = fixtureRules();
    rules.textBoxes = std::span(&c.box, 1);
    const std::string problems = lint(Fixture(), rules);
    EXPECT_EQ(problems.find("runs past its box") == std::string::npos, c.fits)
        << c.box.first << " in " << c.box.width << " x " << c.box.maxLines << ": " << problems;
  }
  // A line break of the text's own counts as a line.
  Fixture broken;
  // Two lines of 3 px each still exceed a box of one line, however wide the box is.
  broken.texts[0][1] = "A\nB";
  tools::LintRules rules = fixtureRules();
  const req::TextBox oneLine{"name", 1, 1, 60, 60, 1};
  rules.textBoxes = std::span(&oneLine, 1);
  EXPECT_EQ(lint(broken, rules),
            "text pack \"/en\" entry 0 text 1: runs past its box: as name it wraps into 2 lines up to 3 px wide; the "
            "box holds 1 of 60 px\n");
}

TEST(ContentLint, HoldsTheAnswersOfTheRoomsQuestionsToTheirButtons) {
  // One cutscene, one plain track, one keyframe with a question whose
  // answers are the room's texts 0 and 1.
  Bytes script = {1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 61};
  // Each operand is written as 16-bit little-endian, so -1 becomes 0xFF, 0xFF.
  for (int16_t operand : {0, 0, -1, 0, 1, -1, -1, -1, 0, -1, -1}) {
    script.push_back(uint8_t(operand));
    script.push_back(uint8_t(uint16_t(operand) >> 8));
  }
  const req::TextBox button{"answer", -1, -1, 40, 12, 1};
  tools::LintRules rules = fixtureRules();
  rules.textBoxes = std::span(&button, 1);
  Fixture f;
  // The script goes in level entry 2, and entries 0 and 1 stay empty.
  f.levels = {{}, {}, script};
  // The answers are room texts 0 and 1. "ABAB" is 4 x 3 = 12 px and just fits the 12 px box;
  // "ABABA" is 15 px and does not.
  f.texts[1] = {"B", "ABAB"};
  EXPECT_EQ(lint(f, rules), "");
  f.texts[1][1] = "ABABA";
  EXPECT_EQ(lint(f, rules),
            "text pack \"/en\" entry 1 text 1: runs past its box: as answer it wraps into 1 line up to 15 px wide; the "
            "box holds 1 of 12 px\n");
}

TEST(ContentLint, GivesEveryNamedSpeakerAPortraitOfTheirOwn) {
  tools::LintRules rules = fixtureRules();
  // No text boxes, so only the portrait rules are checked.
  rules.textBoxes = {};
  rules.speakerNameText = 1;  // speakers 0 ("AB") and 1 ("A %s0")
  rules.strangerPortrait = 9;
  const int32_t own[] = {5, 6};
  const int32_t shared[] = {5, 5};
  const int32_t stranger[] = {5, 9};
  // A list too short for speaker 1 is reported just like one that gives speaker 1 the stranger's
  // frame.
  const int32_t tooFew[] = {5};
  rules.speakerPortraits = own;
  EXPECT_EQ(lint(Fixture(), rules), "");
  rules.speakerPortraits = shared;
  EXPECT_EQ(lint(Fixture(), rules),
            "text pack \"/en\" entry 0 text 2 (speaker 1): shares portrait frame 5 with speaker 0\n");
  const std::string without =
      "text pack \"/en\" entry 0 text 2 (speaker 1): is a named speaker without a portrait of their own (the "
      "stranger's, frame 9)\n";
  rules.speakerPortraits = stranger;
  EXPECT_EQ(lint(Fixture(), rules), without);
  rules.speakerPortraits = tooFew;
  EXPECT_EQ(lint(Fixture(), rules), without);
  // An empty name ends the speakers.
  Fixture f;
  // Emptying text 2 ends the names after speaker 0, so the one-entry portrait list is enough and
  // no speaker is reported.
  f.texts[0][2] = "";
  EXPECT_EQ(lint(f, rules).find("speaker"), std::string::npos);
}

}  // namespace
