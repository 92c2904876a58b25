#pragma once
// The name table of an enumeration whose members run 0, 1, 2, ...: member to text for the state
// dump, the logs and stored texts, and text to member where data is read. Each enumeration writes
// its names once, in member order, beside a static_assert that the count matches:
//
//   constexpr auto kNames = MakeEnumNames<GAME_STATE>({"HOME_MENU", "PLAYING", ...});
//   static_assert(kNames.size() == static_cast<size_t>(GAME_STATE::WIN) + 1);

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

template <typename Enum, std::size_t N>
class EnumNames {
 public:
  constexpr explicit EnumNames(const std::array<const char*, N>& names) : table(names) {}

  static constexpr std::size_t size() { return N; }

  // The member's name; otherwise for a value outside the enumeration.
  constexpr const char* Name(Enum value, const char* otherwise) const {
    const auto index = static_cast<long long>(value);
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : otherwise;
  }
  // The member's name; for a value outside the enumeration its number as text.
  std::string NameOrNumber(Enum value) const {
    const char* name = Name(value, nullptr);
    return name ? std::string(name) : std::to_string(static_cast<long long>(value));
  }
  // The member the text names exactly (case included); nullopt for any other text.
  constexpr std::optional<Enum> Parse(std::string_view name) const {
    for (std::size_t i = 0; i < N; ++i)
      if (name == table[i]) return static_cast<Enum>(i);
    return std::nullopt;
  }

 private:
  std::array<const char*, N> table;
};

template <typename Enum, std::size_t N>
constexpr EnumNames<Enum, N> MakeEnumNames(const char* const (&names)[N]) {
  std::array<const char*, N> table{};
  for (std::size_t i = 0; i < N; ++i) table[i] = names[i];
  return EnumNames<Enum, N>(table);
}
