/*
 * Draws a sprite or a flat panel in one of three ways: a bar cut off by a clip, a pie made of
 * strokes, or the whole picture. Draw settles the tint first, leaves early when there is nothing
 * to show, then picks the texture and the target rect that the later branches share. Both partial
 * fills return before the final outline step, so an outline appears only around a whole picture or
 * as a frame alone.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Tries the full width first and falls back to the full height when that overflows. A 200 x 100
// rect with aspect 1 would need height 200, so it becomes 100 x 100, moved 50 to the right to stay
// centred.
Rect FitAspect(const Rect& r, float aspect) {
  if (aspect <= 0) return r;
  float w = r.w, h = r.w / aspect;
  if (h > r.h) {
    h = r.h;
    w = r.h * aspect;
  }
  return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}
}  // namespace

void Image::Draw(Renderer& renderer, const Rect& rect, float alpha) {
  Color tint = WithAlpha(color, alpha);
  if (rect.w <= 0 || rect.h <= 0) return;
  const bool outlined = outlineWidth > 0 && outlineColor.a > 0;
  // A clear fill with an outline is a frame alone.
  if (tint.a <= 0.001f) {
    if (outlined) renderer.DrawRect(rect, WithAlpha(outlineColor, alpha), outlineWidth);
    return;
  }
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (type == Type::Filled && fill <= 0) return;

  // A null texture covers both an empty sprite and a failed load, so every use below tests it.
  const Texture* texture = sprite.empty() ? nullptr : renderer.LoadTexture(textureMemo, sprite, static_cast<int>(std::max(rect.w, rect.h)));
  Rect dst = rect;
  if (texture && preserveAspect) dst = FitAspect(rect, static_cast<float>(texture->width) / static_cast<float>(texture->height));

  if (type == Type::Filled && fillMethod != FillMethod::Radial360 && fill < 1) {
    bool horizontal = fillMethod == FillMethod::Horizontal;
    Rect part = dst;
    if (horizontal) {
      part.w = dst.w * fill;
      if (fillFromEnd) part.x = dst.x + dst.w - part.w;
    } else {
      part.h = dst.h * fill;
      if (!fillFromEnd) part.y = dst.y + dst.h - part.h;  // vertical bars fill from the bottom
    }
    // The picture is drawn at its full size under a clip, so a bar at 0.25 shows a quarter of it
    // instead of squeezing it all in.
    renderer.PushClip(part);
    if (texture) renderer.DrawTexture(*texture, dst, 0, {0.5f, 0.5f}, tint);
    else if (cornerRadius > 0) renderer.FillRoundedRect(dst, cornerRadius, tint);
    else renderer.FillRect(dst, tint);
    renderer.PopClip();
    return;
  }

  if (type == Type::Filled && fillMethod == FillMethod::Radial360 && fill < 1) {
    // A pie swept clockwise from the top, drawn as radial strokes close enough to leave no gaps.
    Vector2 c{dst.x + dst.w / 2, dst.y + dst.h / 2};
    float r = std::min(dst.w, dst.h) / 2;
    float sweep = 2 * std::numbers::pi_v<float> * fill;
    // Steps are at most 1.5 px apart along the rim, less than the stroke width of 2. Radius 30 at
    // half fill gives an arc of 94.2 and so 63 steps.
    int steps = std::max(8, static_cast<int>(std::ceil(sweep * r / 1.5f)));
    for (int i = 0; i <= steps; ++i) {
      float a = -std::numbers::pi_v<float> / 2 + sweep * static_cast<float>(i) / static_cast<float>(steps);
      renderer.DrawLine(c, {c.x + r * std::cos(a), c.y + r * std::sin(a)}, tint, 2);
    }
    return;
  }

  if (texture) {
    renderer.DrawTexture(*texture, dst, 0, {0.5f, 0.5f}, tint);
  } else {
    // No sprite, or a missing one (already reported by the renderer): the panel stands in for it.
    if (cornerRadius > 0) renderer.FillRoundedRect(dst, cornerRadius, tint);
    else renderer.FillRect(dst, tint);
  }
  if (outlined) renderer.DrawRect(dst, WithAlpha(outlineColor, alpha), outlineWidth);
}

}  // namespace engine
