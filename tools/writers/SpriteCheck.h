#pragma once
// The sprite writers' checks run per pixel and per byte: a message is only
// built for a failure, given either as text or as a function that makes it.
#include <stdexcept>
#include <string>
#include <type_traits>

namespace tools::spritecheck {

template <class Message>
void need(bool ok, Message&& what) {
  if (ok) [[likely]]
    return;
  if constexpr (std::is_invocable_v<Message>)
    throw std::runtime_error("sprite: " + std::string(what()));
  else
    throw std::runtime_error("sprite: " + std::string(what));
}

}  // namespace tools::spritecheck
