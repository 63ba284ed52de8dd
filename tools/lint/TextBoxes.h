#pragma once
// What the content lint needs to hold texts to their boxes and speakers to
// their portraits: the lines the text painter's wrap makes of a text in a
// width, the answers of the questions in a compiled event script, and the
// speakers the portrait table leaves without one of their own.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/ContentRequirements.h"

namespace tools::textbox {

struct Wrapped {
  int32_t lines = 0;
  int32_t widest = 0;  // the widest line, or the widest word when one alone overflows
};

// Wraps text at spaces (and its own line breaks) into lines no wider than
// width, as the painter does; inline codes and their operands take no room.
// advance gives a character's width in pixels.
Wrapped wrap(std::u16string_view text, const std::function<int32_t(char16_t)>& advance, int32_t width);

// Why text runs past its box (more lines than it holds, or a line wider
// than it), or nothing when it fits; an empty text fits.
std::optional<std::string> overflow(std::u16string_view text, const std::function<int32_t(char16_t)>& advance,
                                    const contentrequirement::TextBox& box);

// Speakers 0..named-1 without a portrait of their own: a code past the
// table or with the stranger's frame, or sharing a frame with an earlier
// speaker; (code, reason) each.
std::vector<std::pair<int32_t, std::string>> portraitProblems(int32_t named, std::span<const int32_t> portraits,
                                                               int32_t stranger);

// The script text ids of every answer of every question in an event script
// block (the game adds the shared text count); nothing when the block
// cannot be read.
std::optional<std::vector<int32_t>> questionAnswers(std::span<const uint8_t> script);

}  // namespace tools::textbox
