#pragma once
// Text with colour tags, split into its plain characters and coloured ranges:
//   "Deal <color=#FF4040>120%</color> damage"  ->  "Deal 120% damage" with bytes 5..9 red.
// Accepted: <color=#RGB>, #RGBA, #RRGGBB, #RRGGBBAA, or a colour name (red, green, yellow, white,
// black, blue, orange, ...), optionally quoted; tags nest. Anything else in angle brackets stays
// literal text, and a stray </color> is dropped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

struct RichText {
  struct Span {
    size_t begin = 0, end = 0;  // byte range in plain
    bool tagged = false;        // false: the text's own colour
    Color color;
  };

  std::string plain;
  std::vector<Span> spans;  // cover plain from start to end, in order, none empty

  static RichText Parse(std::string_view markup);
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
