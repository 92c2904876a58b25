#pragma once
// An interface picture: a sprite from the resource folder, tinted by colour, or a flat (optionally
// rounded) panel when it has no sprite. Filled images show part of the picture (bars, radial timers).

#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::string sprite;  // resource path, e.g. "Sprites/UpgradeIcons/ATK"; empty draws a panel
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top
  bool preserveAspect = false;
  float cornerRadius = 0;  // panels only
  Color outlineColor = Color::Clear();
  float outlineWidth = 0;

  void Draw(Renderer& renderer, const Rect& rect, float alpha) override;

 private:
  // The picture last drawn: the same sprite at the same size skips the cache's lookup by path.
  Renderer::TextureMemo textureMemo;
};

}  // namespace engine
