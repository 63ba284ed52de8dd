/*
 * Measures texts against the boxes they are shown in and checks speaker portraits and question
 * answers for the lint. wrap replays greedy wrapping at spaces and line breaks, counting lines and
 * tracking the widest line. overflow compares that result with a box's line limit and pixel width
 * and phrases a reason. portraitProblems walks speaker codes in order, remembering which speaker
 * first took each frame. questionAnswers walks a compiled event script through its cutscene
 * header, tracks, keyframes and commands, collecting the answer text operands of question
 * commands; it gives nothing for the whole block on a refused opcode or a read past the end.
 */
#include "tools/lint/TextBoxes.h"

#include <algorithm>
#include <map>

#include "game/story/EventScriptFormat.h"
#include "game/toolkit/SpriteTextCodes.h"

namespace tools::textbox {

Wrapped wrap(std::u16string_view text, const std::function<int32_t(char16_t)>& advance, int32_t width) {
  using namespace spritetext;
  Wrapped out;
  const int32_t spaceWidth = advance(space);
  int32_t line = 0;   // width of the line so far; 0 while empty
  int32_t word = 0;   // width of the word being read
  bool lineOpen = false, wordOpen = false;
  auto endWord = [&] {
    if (!wordOpen) return;
    if (lineOpen && line + spaceWidth + word > width) {
      out.widest = std::max(out.widest, line);
      ++out.lines;
      line = 0;
      lineOpen = false;
    }
    line = lineOpen ? line + spaceWidth + word : word;
    lineOpen = true;
    word = 0;
    wordOpen = false;
  };
  // endLine always counts a line, even an empty one, so consecutive line breaks each add a line
  // and the final call gives an empty text one line of width 0.
  auto endLine = [&] {
    endWord();
    out.widest = std::max(out.widest, line);
    ++out.lines;
    line = 0;
    lineOpen = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == escape || c == paletteCode || c == glyphCode) {
      // The code character and its operand both take no width; a code in the last position steps i
      // past the end and ends the loop.
      ++i;  // the operand
    } else if (c == newline) {
      endLine();
    } else if (c == space) {
      // A space with no open word does nothing, so a run of spaces joins words with a single
      // spaceWidth.
      endWord();
    } else {
      word += advance(c);
      wordOpen = true;
    }
  }
  endLine();
  return out;
}

std::optional<std::string> overflow(std::u16string_view text, const std::function<int32_t(char16_t)>& advance,
                                    const contentrequirement::TextBox& box) {
  if (text.empty()) return std::nullopt;
  // The text wraps at wrapWidth but its widest line is held to width; the two may differ.
  const Wrapped fit = wrap(text, advance, box.wrapWidth);
  if (fit.lines <= box.maxLines && fit.widest <= box.width) return std::nullopt;
  return "runs past its box: as " + std::string(box.what) + " it wraps into " + std::to_string(fit.lines) +
         (fit.lines == 1 ? " line" : " lines") + " up to " + std::to_string(fit.widest) + " px wide; the box holds " +
         std::to_string(box.maxLines) + " of " + std::to_string(box.width) + " px";
}

std::vector<std::pair<int32_t, std::string>> portraitProblems(int32_t named, std::span<const int32_t> portraits,
                                                               int32_t stranger) {
  std::vector<std::pair<int32_t, std::string>> problems;
  std::map<int32_t, int32_t> owners;  // portrait frame -> speaker code
  for (int32_t code = 0; code < named; ++code) {
    // Codes past the end of the portrait table fall back to the stranger's frame and are reported
    // for it.
    const int32_t frame = size_t(code) < portraits.size() ? portraits[size_t(code)] : stranger;
    if (frame == stranger)
      problems.emplace_back(code, "is a named speaker without a portrait of their own (the stranger's, frame " +
                                      std::to_string(frame) + ")");
    else if (const auto [at, added] = owners.emplace(frame, code); !added)
      problems.emplace_back(code, "shares portrait frame " + std::to_string(frame) + " with speaker " +
                                      std::to_string(at->second));
  }
  return problems;
}

namespace {

// Little-endian reader that, on any overrun, marks failure, jumps to the end and returns 0, so
// every later take fails too.
struct Bytes {
  std::span<const uint8_t> data;
  size_t at = 0;
  bool failed = false;
  int32_t take(int32_t n, bool isSigned) {
    if (at + size_t(n) > data.size()) {
      failed = true;
      at = data.size();
      return 0;
    }
    uint32_t value = 0;
    for (int32_t k = 0; k < n; ++k) value |= uint32_t(data[at + size_t(k)]) << (8 * k);
    at += size_t(n);
    // Sign-extends the narrower widths: for n=1 and byte 0xFF, (0xFF ^ 0x80) - 0x80 = 127 - 128 =
    // -1.
    if (!isSigned || n == 4) return int32_t(value);
    const uint32_t sign = 1u << (8 * n - 1);
    return int32_t(value ^ sign) - int32_t(sign);
  }
};

}  // namespace

std::optional<std::vector<int32_t>> questionAnswers(std::span<const uint8_t> script) {
  using namespace eventscript;
  std::vector<int32_t> answers;
  // An empty block has no answers, which is not a failure.
  if (script.empty()) return answers;
  Bytes in{script};
  const int32_t cutscenes = in.take(1, false);
  int32_t tracks = 0;
  for (int32_t k = 0; k < cutscenes; ++k) {
    in.take(2, true);
    // Each cutscene contributes a 2-byte field and a signed track count; a negative count adds no
    // tracks.
    tracks += std::max(in.take(1, true), 0);
  }
  for (int32_t t = 0; t < tracks && !in.failed; ++t) {
    const int32_t type = in.take(1, true);
    in.take(1, true);
    // Actor and spawn tracks carry one extra 2-byte field before their keyframe count.
    if (type == track::actor || type == track::spawn) in.take(2, true);
    const int32_t keyframes = in.take(2, true);
    for (int32_t k = 0; k < keyframes && !in.failed; ++k) {
      in.take(2, true);
      const int32_t commands = in.take(1, false);
      for (int32_t c = 0; c < commands && !in.failed; ++c) {
        const uint8_t opcode = uint8_t(in.take(1, false));
        if (isRefused(opcode)) return std::nullopt;
        const Command* command = findCommand(opcode);
        if (command == nullptr) continue;  // an opcode without operands
        for (const Operand& operand : command->operands) {
          const int32_t size = sizeOf(operand.type);
          // u8 and boolean operands are read unsigned and every other operand type signed, at the
          // width sizeOf gives.
          const int32_t value = in.take(size, operand.type != OperandType::u8 && operand.type != OperandType::boolean);
          // Only non-negative text operands of a question whose name begins with "answer" are
          // kept; these are script text ids without the shared offset.
          if (command->op == op::question && operand.role == OperandRole::text && operand.name.starts_with("answer") &&
              value >= 0)
            answers.push_back(value);
        }
      }
    }
  }
  // An overrun anywhere discards the answers gathered so far.
  if (in.failed) return std::nullopt;
  return answers;
}

}  // namespace tools::textbox
