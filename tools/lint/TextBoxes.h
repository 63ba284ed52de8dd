#pragma once
// What the content lint needs to hold texts to their boxes: the lines the
// text painter's wrap makes of a text in a width, and the answers of the
// questions in a compiled event script.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tools::textbox {

struct Wrapped {
  int32_t lines = 0;
  int32_t widest = 0;  // the widest line, or the widest word when one alone overflows
};

// Wraps text at spaces (and its own line breaks) into lines no wider than
// width, as the painter does; inline codes and their operands take no room.
// advance gives a character's width in pixels.
Wrapped wrap(std::u16string_view text, const std::function<int32_t(char16_t)>& advance, int32_t width);

// The script text ids of every answer of every question in an event script
// block (the game adds the shared text count); nothing when the block
// cannot be read.
std::optional<std::vector<int32_t>> questionAnswers(std::span<const uint8_t> script);

}  // namespace tools::textbox
