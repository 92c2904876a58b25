/*
 * Turns text with colour tags into plain bytes and coloured spans in one left-to-right pass. Parse
 * copies ordinary bytes out and, at a recognised tag, closes the running span and then pushes or
 * pops a stack of colours whose top is the colour in force. ParseColor reads a tag's value as hex
 * digits or a name; when it gives nullopt, Parse keeps that tag as literal text.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

struct NamedColor {
  std::string_view name;
  unsigned rgb;
};

// The names content authors reach for, with the usual web values.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},   {"black", 0x000000},     {"blue", 0x0000FF},    {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},   {"gray", 0x808080},      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},    {"olive", 0x808000},
    {"orange", 0xFFA500}, {"purple", 0x800080},    {"red", 0xFF0000},     {"silver", 0xC0C0C0},
    {"teal", 0x008080},   {"white", 0xFFFFFF},     {"yellow", 0xFFFF00},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Sizes are compared first, so std::equal can't read past the end of b. The casts matter because
// tolower is undefined for negative values, which UTF-8 bytes become where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
  // Needs two characters, so that a lone quote is not taken as both the opening and the closing
  // one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value[0] == '#') {
    std::string_view hex = value.substr(1);
    int digits[8];
    // Stops at eight, the size of the array; a longer value still reaches the switch and is
    // refused there by its length.
    for (size_t i = 0; i < hex.size() && i < 8; ++i) {
      digits[i] = HexDigit(hex[i]);
      if (digits[i] < 0) return std::nullopt;
    }
    auto pair = [&](int i) { return (digits[i] * 16 + digits[i + 1]) / 255.0f; };
    // Multiplying by 17 repeats the digit, so #F80 equals #FF8800: 8 * 17 = 136 = 0x88.
    auto single = [&](int i) { return digits[i] * 17 / 255.0f; };
    switch (hex.size()) {
      case 3: return Color{single(0), single(1), single(2), 1};
      case 4: return Color{single(0), single(1), single(2), single(3)};
      case 6: return Color{pair(0), pair(2), pair(4), 1};
      case 8: return Color{pair(0), pair(2), pair(4), pair(6)};
      default: return std::nullopt;
    }
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(named.name, value)) return Color::Hex(named.rgb);
  }
  return std::nullopt;
}

RichText RichText::Parse(std::string_view markup) {
  RichText result;
  result.plain.reserve(markup.size());
  std::vector<Color> stack;

  size_t spanStart = 0;
  // Closes the span so far; called before the colour changes.
  auto closeSpan = [&]() {
    // Tags with no text between them leave no span here, which keeps every span non-empty.
    if (result.plain.size() > spanStart) {
      Span span;
      span.begin = spanStart;
      span.end = result.plain.size();
      // Reads the colour from the stack, so this must run before the push or pop that changes it.
      span.tagged = !stack.empty();
      if (span.tagged) span.color = stack.back();
      result.spans.push_back(span);
    }
    spanStart = result.plain.size();
  };

  size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] == '<') {
      std::string_view rest = markup.substr(i);
      if (rest.size() >= kOpen.size() && EqualsIgnoreCase(rest.substr(0, kOpen.size()), kOpen)) {
        size_t close = rest.find('>');
        if (close != std::string_view::npos) {
          // On a bad colour or a missing '>' control falls through to the copy below, which takes
          // just the '<'; the following bytes are then scanned as usual.
          if (auto color = ParseColor(rest.substr(kOpen.size(), close - kOpen.size()))) {
            closeSpan();
            stack.push_back(*color);
            // close counts from the '<', not from the start of markup: in <color=red> it is 10, so
            // i moves on by 11.
            i += close + 1;
            continue;
          }
        }
      } else if (rest.size() >= kClose.size() && EqualsIgnoreCase(rest.substr(0, kClose.size()), kClose)) {
        if (!stack.empty()) {
          closeSpan();
          stack.pop_back();
        }
        i += kClose.size();
        continue;
      }
    }
    result.plain += markup[i];
    ++i;
  }
  // Text after the last tag has nothing else to close it; a colour left open runs to the end.
  closeSpan();
  return result;
}

}  // namespace engine
