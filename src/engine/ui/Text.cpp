/*
 * Draws a label faded by the inherited alpha.
 */
#include "engine/ui/Text.h"

#include "engine/render/Renderer.h"

namespace engine {

void Text::Draw(Renderer& renderer, const Rect& rect, float alpha) {
  if (text.empty()) return;
  Color c{color.r, color.g, color.b, color.a * alpha};
  if (c.a <= 0.001f) return;
  // Fading a copy keeps the outline's alpha from shrinking further every frame.
  TextOptions o = options;
  o.outlineColor.a *= alpha;
  renderer.DrawText(text, rect, fontSize, c, o);
}

}  // namespace engine
