/*
 * Compiles a line-based cutscene script into the byte block the game reads, throwing runtime_error
 * with "source:line: problem" at the first fault and collecting warnings on the side. Lines lose
 * '#' comments and blank ones are dropped; numberCutscenes then fixes every cutscene's name and id
 * before anything else, so commands can refer to cutscenes written further down. Assembler walks
 * the lines in order: cutscene opens a CutsceneOut, track adds a TrackOut to the last cutscene, at
 * adds a keyframe to the last track. run then checks each cutscene whole and lays out a cutscene
 * table followed by every track's bytes.
 */
#include "tools/compiler/ScriptAssembler.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "game/RoomSpriteSlots.h"
#include "game/story/EventScriptFormat.h"
#include "tools/compiler/LevelSource.h"

namespace tools {
namespace {

using eventscript::Command;
using eventscript::Operand;
using eventscript::OperandRole;
using eventscript::OperandType;

// Times, track offsets and track lengths must fit 2-byte signed shorts; the cutscene count is one
// byte, and a cutscene's track count one byte kept under 128.
constexpr int32_t largestTenths = 32767;
constexpr int32_t largestOffset = 32767;
constexpr int32_t largestCutscenes = 255;
constexpr int32_t largestTracks = 127;

// Strips spaces, tabs and CRs from both ends; all-blank text gives an empty string.
std::string trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// Splits on any run of whitespace, so no word is empty.
std::vector<std::string> words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// number is the 1-based source line used in messages; words is never empty, since linesOf drops
// lines without any.
struct Line {
  int number;
  std::vector<std::string> words;
  std::string text;  // without its comment
};

std::vector<Line> linesOf(std::string_view text) {
  std::vector<Line> lines;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // A '#' anywhere ends the line, including inside a command's operands.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> w = words(line);
    if (!w.empty()) lines.push_back({number, std::move(w), line});
  }
  return lines;
}

[[noreturn]] void refuse(const std::string& source, int line, const std::string& problem) {
  throw std::runtime_error(source + ":" + std::to_string(line) + ": " + problem);
}

// A cutscene line's name and written id: "@name", "@name=7" or "7".
struct CutsceneHeader {
  std::string name;
  std::optional<int32_t> id;
};

CutsceneHeader parseCutsceneHeader(const Line& line, const std::string& source) {
  if (line.words.size() != 2)
    refuse(source, line.number, "a cutscene is written: cutscene @name, cutscene @name=<id> or cutscene <id>");
  // '@door=7' gives the name 'door' and id text '7'; '@door' returns with no id; '7' skips the
  // name branch and is read as the id.
  std::string word = line.words[1];
  CutsceneHeader header;
  std::string idText = word;
  if (word.starts_with('@')) {
    const size_t equals = word.find('=');
    header.name = word.substr(1, equals == std::string::npos ? std::string::npos : equals - 1);
    LevelValue name;
    // The name is checked by giving '@name' to the level-value parser, the same one that reads
    // @name operands.
    if (!parseLevelValue("@" + header.name, name))
      refuse(source, line.number, "\"" + word + "\" is not a name (@ then letters, digits, _)");
    if (equals == std::string::npos) return header;
    idText = word.substr(equals + 1);
  }
  LevelValue id;
  // The id must parse as an integer from 1 to 32767, since run writes it in 2 bytes.
  if (!parseLevelValue(idText, id) || !std::holds_alternative<int64_t>(id) || std::get<int64_t>(id) < 1 ||
      std::get<int64_t>(id) > 32767)
    refuse(source, line.number, "a cutscene's id is 1..32767, not \"" + idText + "\"");
  header.id = int32_t(std::get<int64_t>(id));
  return header;
}

// Each cutscene line's id: written ones as written, the others the lowest
// from 1 that no cutscene of the script takes.
std::vector<std::pair<CutsceneHeader, int>> numberCutscenes(const std::vector<Line>& lines, const std::string& source) {
  // taken collects every written id before any is handed out; names maps each name to its first
  // line for the duplicate message.
  std::vector<std::pair<CutsceneHeader, int>> headers;
  std::set<int32_t> taken;
  std::map<std::string, int> names;
  for (const Line& line : lines) {
    if (line.words[0] != "cutscene") continue;
    CutsceneHeader header = parseCutsceneHeader(line, source);
    if (!header.name.empty()) {
      if (const auto [at, fresh] = names.emplace(header.name, line.number); !fresh)
        refuse(source, line.number, "@" + header.name + " is declared twice (first at line " +
                                        std::to_string(at->second) + ")");
    }
    // A written id already taken is refused.
    if (header.id && !taken.insert(*header.id).second)
      refuse(source, line.number, "id " + std::to_string(*header.id) +
                                      " is already a cutscene's; lookups would only ever find the first");
    headers.emplace_back(std::move(header), line.number);
  }
  // headers[255] is the 256th cutscene, so the message points at the first one over the limit.
  if (headers.size() > largestCutscenes)
    refuse(source, headers[largestCutscenes].second, "a script holds at most 255 cutscenes");
  // Second pass: unnumbered cutscenes take the lowest free id in file order, after all written ids
  // are reserved. For 'cutscene @a', 'cutscene 1', 'cutscene @b', 'cutscene 3', the first pass
  // takes 1 and 3, then @a gets 2 and @b gets 4.
  int32_t next = 1;
  for (auto& [header, line] : headers) {
    if (header.id) continue;
    while (taken.contains(next)) ++next;
    header.id = next;
    taken.insert(next);
  }
  return headers;
}

// Whether a value fits the operand's stored width; an enum value not listed falls through to
// false.
bool fits(int64_t value, OperandType type) {
  switch (type) {
    case OperandType::u8: return value >= 0 && value <= 255;
    case OperandType::s8: return value >= -128 && value <= 127;
    case OperandType::s16: return value >= -32768 && value <= 32767;
    case OperandType::s32: return value >= INT32_MIN && value <= INT32_MAX;
    case OperandType::boolean: return value == 0 || value == 1;
  }
  return false;
}

// The roles whose ids checkReference checks and that accept none.
bool isReference(OperandRole role) {
  return role == OperandRole::actorRef || role == OperandRole::actionRef || role == OperandRole::cutsceneRef;
}

// header is copied as is before the keyframe count; lastTenths starts at -1 so a first keyframe at
// 0 passes the order check; type is set by track before use.
struct TrackOut {
  int line;
  std::vector<uint8_t> header;  // type, flags, reference
  std::vector<uint8_t> keyframes;
  int32_t keyframeCount = 0;
  int32_t lastTenths = -1;
  int32_t type;
};

// questionLine 0 means no question yet, since source lines start at 1; followedTracks is checked
// only in finishCutscene because a cameraFollow may name a track written later.
struct CutsceneOut {
  int line;
  int32_t id;
  std::vector<TrackOut> tracks = {};
  bool offersSkip = false;
  int questionLine = 0;
  std::vector<std::pair<int, int32_t>> followedTracks = {};  // line, track
};

class Assembler {
 public:
  // Numbering runs here, before any statement, so m_out already holds every cutscene's name and id
  // when commands refer to them. m_source and m_context are held by reference and must outlive the
  // Assembler.
  Assembler(std::string_view text, const std::string& source, const ScriptContext& context)
      : m_source(source), m_context(context), m_lines(linesOf(text)) {
    for (const auto& [header, line] : numberCutscenes(m_lines, source)) {
      m_cutsceneIdAtLine[line] = *header.id;
      m_out.cutsceneIds.insert(*header.id);
      if (!header.name.empty()) m_out.cutscenes[header.name] = *header.id;
    }
  }

  AssembledScript run() {
    // Everything is checked before any byte is written: every statement, then finishCutscene on
    // every cutscene.
    for (const Line& line : m_lines) statement(line);
    for (const CutsceneOut& cutscene : m_cutscenes) finishCutscene(cutscene);
    // One count byte, then per cutscene its 2-byte id and 1-byte track count, then the tracks in
    // cutscene and track order. With one cutscene of one track the table is 1 + 3 = 4 bytes, so
    // that track starts at byte 4.
    m_out.bytes.push_back(uint8_t(m_cutscenes.size()));
    for (const CutsceneOut& cutscene : m_cutscenes) {
      put(m_out.bytes, cutscene.id, 2);
      m_out.bytes.push_back(uint8_t(cutscene.tracks.size()));
    }
    for (const CutsceneOut& cutscene : m_cutscenes)
      for (const TrackOut& track : cutscene.tracks) {
        // The game keeps each track's offset and length as shorts and
        // refuses a block that does not fit them.
        const size_t offset = m_out.bytes.size();
        if (offset > size_t{largestOffset})
          refuse(track.line, "this track would start at byte " + std::to_string(offset) +
                                 " of the script; the game reads tracks only up to byte 32767");
        m_out.bytes.insert(m_out.bytes.end(), track.header.begin(), track.header.end());
        put(m_out.bytes, track.keyframeCount, 2);
        m_out.bytes.insert(m_out.bytes.end(), track.keyframes.begin(), track.keyframes.end());
        // A plain track with one keyframe holding a one-byte command is 2 header + 2 count + 4
        // keyframe (2 time, 1 count, 1 opcode) = 8 bytes.
        const size_t length = m_out.bytes.size() - offset;
        if (length > size_t{largestOffset})
          refuse(track.line, "this track is " + std::to_string(length) + " bytes; the game takes at most 32767");
      }
    // m_out is moved out, so run yields a result only once per Assembler.
    return std::move(m_out);
  }

 private:
  [[noreturn]] void refuse(int line, const std::string& problem) const { tools::refuse(m_source, line, problem); }
  // A warning is only recorded; assembly goes on.
  void warn(int line, const std::string& problem) {
    m_out.warnings.push_back(m_source + ":" + std::to_string(line) + ": " + problem);
  }

  // Writes the low width bytes of value, least significant first, in two's complement: put(out,
  // 0x1234, 2) adds 0x34 0x12 and -1 adds 0xFF 0xFF. Higher bytes are dropped, so callers
  // range-check first.
  static void put(std::vector<uint8_t>& out, int64_t value, int32_t width) {
    for (int32_t i = 0; i < width; ++i) out.push_back(uint8_t(uint64_t(value) >> (8 * i)));
  }

  void statement(const Line& line) {
    const std::string& keyword = line.words[0];
    if (keyword == "cutscene") {
      // at() finds the id, since numberCutscenes numbered every cutscene line.
      m_cutscenes.push_back({line.number, m_cutsceneIdAtLine.at(line.number), {}});
    } else if (keyword == "track") {
      if (m_cutscenes.empty()) refuse(line.number, "a track belongs to a cutscene: write the cutscene first");
      track(line);
    } else if (keyword == "at") {
      if (m_cutscenes.empty() || m_cutscenes.back().tracks.empty())
        refuse(line.number, "a keyframe belongs to a track: write the track first");
      keyframe(line);
    } else {
      refuse(line.number, "unknown statement \"" + keyword + "\" (cutscene, track or at)");
    }
  }

  void track(const Line& line) {
    CutsceneOut& cutscene = m_cutscenes.back();
    // Checked before the new track is added, so 127 is the most a cutscene reaches.
    if (cutscene.tracks.size() >= largestTracks) refuse(line.number, "a cutscene holds at most 127 tracks");
    if (line.words.size() < 2) refuse(line.number, "a track is plain, camera, actor <id> or spawn <sprite slot>");
    const std::string& kind = line.words[1];
    // type 0 is a placeholder; each accepted kind below sets it.
    TrackOut out{line.number, {}, {}, 0, -1, 0};
    size_t next = 2;
    int64_t reference = 0;
    if (kind == "plain") {
      out.type = eventscript::track::plain;
    } else if (kind == "camera") {
      out.type = eventscript::track::camera;
    } else if (kind == "actor" || kind == "spawn") {
      out.type = kind == "actor" ? eventscript::track::actor : eventscript::track::spawn;
      if (line.words.size() < 3) refuse(line.number, "track " + kind + " names its " + (kind == "actor" ? "actor" : "sprite slot"));
      // An actor is given by id or @name and checked against the room; a spawn's sprite slot is
      // stored minus the first script sprite slot.
      reference = kind == "actor" ? actorId(line.words[2], line.number) : spriteSlot(line.words[2], line.number, true);
      if (kind == "actor") targetWarning(int32_t(reference), line.number, "a track that drives it holds its behaviour");
      next = 3;
    } else {
      refuse(line.number, "unknown track \"" + kind + "\" (plain, camera, actor or spawn)");
    }
    int32_t flags = 0;
    for (; next < line.words.size(); ++next) {
      const std::string& flag = line.words[next];
      if (flag == "interpolate") flags |= eventscript::track::interpolate;
      else if (flag == "nowait") flags |= eventscript::track::notWaitedFor;
      else if (flag == "stepped") flags |= eventscript::track::steppedAnyway;
      else refuse(line.number, "unknown track flag \"" + flag + "\" (interpolate, nowait, stepped)");
    }
    if ((flags & eventscript::track::steppedAnyway) != 0 && (flags & eventscript::track::notWaitedFor) == 0)
      refuse(line.number, "stepped means a nowait track is stepped all the same: write nowait too");
    out.header.push_back(uint8_t(out.type));
    out.header.push_back(uint8_t(flags));
    // Only actor and spawn tracks carry a 2-byte reference, so their headers are 4 bytes and the
    // others 2.
    if (out.type == eventscript::track::actor || out.type == eventscript::track::spawn) put(out.header, reference, 2);
    cutscene.tracks.push_back(std::move(out));
  }

  int32_t tenthsOf(const std::string& written, int line) const {
    // Turns seconds into tenths without floating point: '3.5' gives 35 and '12' gives 120, while
    // '3.50', '.5' and '3.' are refused. At most 5 digits keeps stoll from overflowing; 99999
    // reads as 999990 and is refused by the limit.
    const size_t dot = written.find('.');
    const std::string whole = written.substr(0, dot);
    const std::string tenth = dot == std::string::npos ? "" : written.substr(dot + 1);
    const auto digitsOnly = [](const std::string& s) {
      return !s.empty() && s.size() <= 5 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digitsOnly(whole) || (dot != std::string::npos && (tenth.size() != 1 || !digitsOnly(tenth))))
      refuse(line, "a keyframe's time is seconds with at most one decimal (at 3.5:), not \"" + written + "\"");
    const int64_t tenths = std::stoll(whole) * 10 + (tenth.empty() ? 0 : tenth[0] - '0');
    if (tenths > largestTenths) refuse(line, "a keyframe's time is at most 3276.7 seconds");
    return int32_t(tenths);
  }

  void keyframe(const Line& line) {
    // The colon is found in the raw text, so 'at 3.5:' and 'at 3.5 :' both work though their words
    // differ.
    const size_t colon = line.text.find(':');
    if (colon == std::string::npos) refuse(line.number, "a keyframe is written: at <seconds>: <commands>");
    const std::vector<std::string> head = words(std::string_view(line.text).substr(0, colon));
    if (head.size() != 2) refuse(line.number, "a keyframe is written: at <seconds>: <commands>");
    const int32_t tenths = tenthsOf(head[1], line.number);
    CutsceneOut& cutscene = m_cutscenes.back();
    TrackOut& track = cutscene.tracks.back();
    // Equal times pass, so several keyframes may share one moment.
    if (tenths < track.lastTenths)
      refuse(line.number, "keyframes stand in time order: " + head[1] + " s comes before the one above");
    track.lastTenths = tenths;
    std::vector<uint8_t> commands;
    int32_t count = 0;
    std::string rest = line.text.substr(colon + 1);
    // Each ';'-separated part is one command; empty parts from ';;' or a trailing ';' are skipped
    // and not counted, and the loop ends after the last part.
    for (size_t start = 0; start <= rest.size();) {
      const size_t semicolon = rest.find(';', start);
      const std::string part = trim(std::string_view(rest).substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
      if (!part.empty()) {
        command(words(part), line.number, cutscene, track, commands);
        ++count;
      }
      if (semicolon == std::string::npos) break;
      start = semicolon + 1;
    }
    if (count > eventscript::maxCommandsPerKeyframe) refuse(line.number, "a keyframe holds at most 127 commands");
    if (++track.keyframeCount > 32767) refuse(line.number, "a track holds at most 32767 keyframes");
    // A keyframe is its 2-byte time in tenths, a count byte and the commands' bytes: 'at 1.5:'
    // with two commands starts 0x0F 0x00 0x02.
    put(track.keyframes, tenths, 2);
    track.keyframes.push_back(uint8_t(count));
    track.keyframes.insert(track.keyframes.end(), commands.begin(), commands.end());
  }

  void command(const std::vector<std::string>& w, int line, CutsceneOut& cutscene, const TrackOut& track,
               std::vector<uint8_t>& out) {
    // op writes a bare opcode with no operands, and only for opcodes that have no command name and
    // are not refused.
    if (w[0] == "op") {
      LevelValue number;
      if (w.size() != 2 || !parseLevelValue(w[1], number) || !std::holds_alternative<int64_t>(number) ||
          std::get<int64_t>(number) < 0 || std::get<int64_t>(number) > 255)
        refuse(line, "op is written: op <opcode 0..255>");
      const auto opcode = uint8_t(std::get<int64_t>(number));
      if (eventscript::isRefused(opcode))
        refuse(line, "opcode " + std::to_string(opcode) + " is refused: its operands have no agreed size");
      if (const Command* named = eventscript::findCommand(opcode))
        refuse(line, "opcode " + std::to_string(opcode) + " is written by its name, " + std::string(named->name));
      out.push_back(opcode);
      return;
    }
    const Command* command = eventscript::findCommand(std::string_view(w[0]));
    if (command == nullptr) refuse(line, "unknown command \"" + w[0] + "\"");
    const auto operands = command->operands;
    std::vector<std::optional<std::string>> given(operands.size());
    // Operands come by position, as name=value, or as a name word followed by its value; after any
    // named operand a positional one is refused.
    size_t position = 0;
    bool named = false;
    for (size_t i = 1; i < w.size(); ++i) {
      std::string name, value;
      if (const size_t equals = w[i].find('='); equals != std::string::npos) {
        name = w[i].substr(0, equals);
        value = w[i].substr(equals + 1);
      } else if (isOperandName(w[i])) {
        if (i + 1 >= w.size()) refuse(line, w[0] + ": " + w[i] + " has no value");
        name = w[i];
        value = w[++i];
      } else {
        if (named) refuse(line, w[0] + ": \"" + w[i] + "\" by position after operands by name");
        while (position < operands.size() && operands[position].role == OperandRole::unused) ++position;
        if (position >= operands.size()) refuse(line, w[0] + " takes " + operandList(*command) + ": \"" + w[i] + "\" is one too many");
        given[position++] = w[i];
        continue;
      }
      named = true;
      size_t k = 0;
      while (k < operands.size() && operands[k].name != name) ++k;
      if (k == operands.size()) refuse(line, w[0] + " has no operand " + name + " (it takes " + operandList(*command) + ")");
      if (given[k]) refuse(line, w[0] + ": " + name + " is given twice");
      given[k] = value;
    }
    // The opcode, then every operand in its declared order and size, whatever order they were
    // written in; unused operands are zero-filled.
    out.push_back(command->op);
    std::vector<int64_t> values(operands.size());
    for (size_t k = 0; k < operands.size(); ++k) {
      const Operand& operand = operands[k];
      if (!given[k]) {
        if (operand.role == OperandRole::unused) {
          put(out, 0, eventscript::sizeOf(operand.type));
          continue;
        }
        refuse(line, w[0] + " lacks " + std::string(operand.name) + " (it takes " + operandList(*command) + ")");
      }
      values[k] = value(*command, operand, *given[k], line);
      put(out, values[k], eventscript::sizeOf(operand.type));
    }
    // The values go to checkCommand, which records what the whole cutscene is checked for later.
    checkCommand(*command, values, line, cutscene, track);
  }

  static bool isOperandName(const std::string& word) {
    // true, false and none are values, so they stay positional though they start with a letter.
    if (word == "true" || word == "false" || word == "none") return false;
    return !word.empty() && ((word[0] >= 'a' && word[0] <= 'z') || (word[0] >= 'A' && word[0] <= 'Z'));
  }

  static std::string operandList(const Command& command) {
    std::string list;
    for (const Operand& operand : command.operands) {
      if (operand.role == OperandRole::unused) continue;
      list += (list.empty() ? "" : " ") + std::string(operand.name);
    }
    return list.empty() ? "no operands" : list;
  }

  // Booleans become 1 or 0, none becomes -1, @name goes through symbolValue and plain numbers stay
  // as written; then the role's own check and the type's range apply.
  int64_t value(const Command& command, const Operand& operand, const std::string& written, int line) {
    const std::string what = std::string(command.name) + " " + std::string(operand.name) + "=" + written;
    LevelValue parsed;
    if (!parseLevelValue(written, parsed)) refuse(line, what + " is not a number, true, false, none or @name");
    if (operand.type == OperandType::boolean) {
      if (!std::holds_alternative<bool>(parsed)) refuse(line, what + ": " + std::string(operand.name) + " is true or false");
      return std::get<bool>(parsed) ? 1 : 0;
    }
    if (std::holds_alternative<bool>(parsed)) refuse(line, what + ": " + std::string(operand.name) + " is a number");
    int64_t number = 0;
    if (std::holds_alternative<LevelNone>(parsed)) {
      const bool mayBeNone = isReference(operand.role) || operand.role == OperandRole::text;
      if (!mayBeNone) refuse(line, what + ": none stands for no actor, action, cutscene or text");
      // -1 stands for none; a u8 operand then fails fits, a signed one stores it as all ones.
      number = -1;
    } else if (const auto* symbol = std::get_if<LevelSymbol>(&parsed)) {
      number = symbolValue(operand.role, symbol->name, what, line);
    } else {
      number = std::get<int64_t>(parsed);
    }
    switch (operand.role) {
      case OperandRole::actorRef:
      case OperandRole::actionRef:
      case OperandRole::cutsceneRef:
        checkReference(operand.role, number, what, line);
        break;
      case OperandRole::itemRef:
        checkItem(number, what, line);
        break;
      case OperandRole::text:
        checkText(number, what, line);
        break;
      case OperandRole::spriteSlot:
        // A sprite slot returns its stored value, the slot minus the first script slot, without
        // the fits check.
        return spriteSlot(written, line, false);
      default:
        break;
    }
    if (!fits(number, operand.type)) refuse(line, what + " does not fit " + std::string(operand.name));
    return number;
  }

  int64_t symbolValue(OperandRole role, const std::string& name, const std::string& what, int line) const {
    // Room symbols are searched before shared ones, so a room name hides a shared name of the same
    // kind; cutscene names come only from this script.
    const auto find = [&](auto member) -> std::optional<int32_t> {
      for (const AssembledLevel* level : {m_context.room, m_context.shared}) {
        if (level == nullptr) continue;
        const auto& table = level->symbols.*member;
        if (const auto it = table.find(name); it != table.end()) return it->second;
      }
      return std::nullopt;
    };
    std::optional<int32_t> found;
    if (role == OperandRole::actorRef) found = find(&LevelSymbols::actors);
    else if (role == OperandRole::actionRef) found = find(&LevelSymbols::actions);
    else if (role == OperandRole::itemRef) found = find(&LevelSymbols::items);
    else if (role == OperandRole::cutsceneRef) {
      if (const auto it = m_out.cutscenes.find(name); it != m_out.cutscenes.end()) found = it->second;
    } else {
      refuse(line, what + ": a name stands only for an actor, an action, an item or a cutscene");
    }
    if (!found) refuse(line, what + ": @" + name + " is declared nowhere the script can see");
    return *found;
  }

  // ids points at the set member, so one loop serves both actor ids and action ids.
  bool levelDefines(std::set<int32_t> AssembledLevel::*ids, int64_t id) const {
    for (const AssembledLevel* level : {m_context.room, m_context.shared})
      if (level != nullptr && (level->*ids).contains(int32_t(id))) return true;
    return false;
  }

  void checkReference(OperandRole role, int64_t id, const std::string& what, int line) const {
    // none passes; cutscene ids must belong to this script; actor and action ids are checked only
    // when a room is given, and may come from the room or the shared objects.
    if (id == -1) return;
    if (id < 1) refuse(line, what + ": ids start at 1; write none for none");
    if (role == OperandRole::cutsceneRef) {
      if (!m_out.cutsceneIds.contains(int32_t(id)))
        refuse(line, what + ": this script has no cutscene with id " + std::to_string(id));
      return;
    }
    if (m_context.room == nullptr) return;
    const bool actor = role == OperandRole::actorRef;
    if (!levelDefines(actor ? &AssembledLevel::actorIds : &AssembledLevel::actionIds, id))
      refuse(line, what + ": the room has no " + (actor ? "actor" : "action") + " with id " + std::to_string(id));
  }

  // Items are numbered in the one stream that defines them (the shared
  // objects or the room's own).
  void checkItem(int64_t id, const std::string& what, int line) const {
    if (id < 1) refuse(line, what + ": item ids start at 1");
    if (m_context.room == nullptr) return;
    // The larger item count of the two levels bounds the id; with no room only the lower bound is
    // checked.
    int32_t defined = 0;
    for (const AssembledLevel* level : {m_context.room, m_context.shared})
      if (level != nullptr) defined = std::max(defined, level->items);
    if (id > defined) refuse(line, what + ": the room has no item with id " + std::to_string(id));
  }

  void checkText(int64_t id, const std::string& what, int line) const {
    if (id == -1) return;
    if (id < 0) refuse(line, what + ": a text id is 0 or more, or none");
    // With 10 texts the accepted ids are 0..9; with no text count any id from 0 passes.
    if (m_context.textCount && id >= *m_context.textCount)
      refuse(line, what + ": the room has " + std::to_string(*m_context.textCount) + " texts (0.." +
                       std::to_string(*m_context.textCount - 1) + ")");
  }

  int64_t actorId(const std::string& written, int line) const {
    LevelValue parsed;
    // Takes an id or @name; none and booleans are refused, and the id must fit the 2-byte
    // reference in the track header.
    if (!parseLevelValue(written, parsed)) refuse(line, "track actor " + written + " is not an id or @name");
    int64_t id = 0;
    if (const auto* symbol = std::get_if<LevelSymbol>(&parsed)) {
      id = symbolValue(OperandRole::actorRef, symbol->name, "track actor " + written, line);
    } else if (const auto* number = std::get_if<int64_t>(&parsed)) {
      id = *number;
    } else {
      refuse(line, "track actor " + written + ": a driven track names its actor");
    }
    if (id < 1 || id > 32767) refuse(line, "track actor " + written + ": actor ids are 1..32767");
    checkReference(OperandRole::actorRef, id, "track actor " + written, line);
    return id;
  }

  // A sprite slot as the game draws from it; stored minus 16.
  int64_t spriteSlot(const std::string& written, int line, bool scriptSprite) const {
    LevelValue parsed;
    if (!parseLevelValue(written, parsed) || !std::holds_alternative<int64_t>(parsed))
      refuse(line, "sprite " + written + " is a sprite slot number");
    const int64_t slot = std::get<int64_t>(parsed);
    // A track spawn ends at the last script sprite slot; an operand may go up to 51.
    const int64_t last = scriptSprite ? eventscript::scriptSpriteFirstSlot + eventscript::scriptSpriteCount - 1 : 51;
    if (slot < eventscript::scriptSpriteFirstSlot || slot > last)
      refuse(line, "sprite " + written + ": a slot 16.." + std::to_string(last));
    // When the room's progress is known, the slot must also be loaded in that room.
    if (m_context.progress && !roomsprite::isLoadedInRoom(int32_t(slot), *m_context.progress))
      refuse(line, "sprite " + written + ": sprite slot " + std::to_string(slot) + " is empty here; room " +
                       std::to_string(*m_context.progress) + " does not load it");
    return slot - eventscript::scriptSpriteFirstSlot;
  }

  void checkCommand(const Command& command, const std::vector<int64_t>& values, int line, CutsceneOut& cutscene,
                    const TrackOut&) {
    // Records what finishCutscene checks once the cutscene is complete, and warns when the first
    // operand of opcode 51 names the room's target creature.
    switch (command.op) {
      case eventscript::op::offerSkip: cutscene.offersSkip = true; break;
      case eventscript::op::question:
        // Only the first question's line is kept, for the message.
        if (cutscene.questionLine == 0) cutscene.questionLine = line;
        break;
      // values[0] is the followed track's index.
      case eventscript::op::cameraFollow: cutscene.followedTracks.emplace_back(line, int32_t(values[0])); break;
      case 51: targetWarning(int32_t(values[0]), line, "killing it skips its defeat"); break;
      default: break;
    }
  }

  void finishCutscene(const CutsceneOut& cutscene) {
    // Rules that need every line read: at least one track, a keyframe in each, no question
    // alongside offerSkip, and each followed index within the cutscene's tracks.
    if (cutscene.tracks.empty()) refuse(cutscene.line, "a cutscene has at least one track");
    for (const TrackOut& track : cutscene.tracks)
      if (track.keyframeCount == 0) refuse(track.line, "a track has at least one keyframe");
    if (cutscene.offersSkip && cutscene.questionLine != 0)
      refuse(cutscene.questionLine, "a question never stands in a cutscene that offers the skip control: a skip "
                                    "would pass over it");
    for (const auto& [line, k] : cutscene.followedTracks)
      if (k >= int32_t(cutscene.tracks.size()))
        refuse(line, "cameraFollow track=" + std::to_string(k) + ": the cutscene has tracks 0.." +
                         std::to_string(cutscene.tracks.size() - 1));
  }

  // In rooms 3 and 7 the creature of type 1, in room 9 that of type 2, is
  // the story's target: its gauge and its defeat end the chapter.
  void targetWarning(int32_t id, int line, const std::string& consequence) {
    // Both the room number and its level are needed; with either missing no warning is given.
    if (!m_context.progress || m_context.room == nullptr) return;
    const int32_t room = *m_context.progress;
    const int32_t targetType = room == 3 || room == 7 ? 1 : room == 9 ? 2 : -1;
    if (targetType < 0) return;
    for (const AssembledLevel* level : {m_context.room, m_context.shared}) {
      if (level == nullptr) continue;
      // One warning per level whose creatureTypes gives this id the target type.
      if (const auto it = level->creatureTypes.find(id); it != level->creatureTypes.end() && it->second == targetType)
        warn(line, "actor " + std::to_string(id) + " is room " + std::to_string(room) +
                       "'s target creature; " + consequence);
    }
  }

  // Both refer to the caller's objects.
  const std::string& m_source;
  const ScriptContext& m_context;
  std::vector<Line> m_lines;
  // Cutscene line number to its id, filled by the constructor and read by statement.
  std::map<int, int32_t> m_cutsceneIdAtLine;
  // Cutscenes in file order; the last one and its last track receive new tracks and keyframes.
  std::vector<CutsceneOut> m_cutscenes;
  // Holds cutscene names, ids and warnings during assembly, and the bytes once run lays them out.
  AssembledScript m_out;
};

}  // namespace

// Runs only the numbering pass: names and ids come out as assembleScript would give them for the
// same text, and only the cutscene lines are checked.
ScriptCutscenes declareScriptCutscenes(std::string_view text, const std::string& source) {
  ScriptCutscenes cutscenes;
  for (const auto& [header, line] : numberCutscenes(linesOf(text), source)) {
    if (!header.name.empty()) cutscenes.names[header.name] = *header.id;
    cutscenes.ids.insert(*header.id);
  }
  return cutscenes;
}

AssembledScript assembleScript(std::string_view text, const std::string& source, const ScriptContext& context) {
  // A temporary Assembler; the first refusal escapes as runtime_error and no partial script is
  // returned.
  return Assembler(text, source, context).run();
}

}  // namespace tools
