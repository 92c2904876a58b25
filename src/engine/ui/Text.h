#pragma once
// An interface label: UTF-8 text with optional <color=...> tags, drawn with the game's font.

#include <string>

#include "engine/render/TextOptions.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 32;
  TextOptions options{TextAlign::Center, TextVAlign::Middle};

  void Draw(Renderer& renderer, const Rect& rect, float alpha) override;
};

}  // namespace engine
