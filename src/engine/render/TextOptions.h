#pragma once
// How a block of text is laid out in its box: alignment, wrapping, outline and best fit.

#include "engine/math/Vector.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextOptions {
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  bool bold = false;
  bool wrap = false;          // break on spaces to the box width; "\n" always breaks
  float outline = 0;          // outline thickness in logical px; 0 draws none
  Color outlineColor = {0.06f, 0.06f, 0.09f, 0.9f};
  bool bestFit = false;       // shrink from the requested size until the text fits the box
  int minSize = 10;           // best fit goes down to this; a text that does not fit even here
                              // shrinks on (to 6 px) rather than overflow its box
  float lineSpacing = 1;      // multiple of the font's line distance
};

}  // namespace engine
