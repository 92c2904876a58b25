/*
 * Draws a scene frame from back to front: background, world sprites, particles, the optional
 * overlay, then the interface. Sprites and particles are placed through the main camera and are
 * skipped when it is missing or inactive; the other layers are drawn regardless. DrawIfChanged
 * runs the same Draw first as a recording and, if needed, again for real, so anything called from
 * Draw may run twice for one frame.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceWalk.h"

namespace engine {

namespace {
void DrawWorld(Renderer& renderer, const Camera& camera) {
  // Sorted copy: the registry's order changes as renderers come and go; the object id breaks ties so
  // equal orders always draw the same way.
  static std::vector<SpriteRenderer*> order;
  // The static vector keeps its storage between frames; assign replaces the old pointers before
  // any is read.
  order.assign(SpriteRenderer::Active().begin(), SpriteRenderer::Active().end());
  std::sort(order.begin(), order.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->gameObject()->id() < b->gameObject()->id();
  });
  float ppu = camera.PixelsPerUnit();
  for (SpriteRenderer* s : order) {
    if (s->sprite.empty() || s->color.a <= 0.001f || !s->gameObject()->activeInHierarchy()) continue;
    Transform* t = s->gameObject()->transform();
    Vector3 scale = t->lossyScale();
    // Size takes the scale's magnitude; its sign is turned into a flip further down.
    float w = s->size.x * std::abs(scale.x) * ppu, h = s->size.y * std::abs(scale.y) * ppu;
    if (w < 0.5f || h < 0.5f) continue;
    Vector2 c = camera.WorldToScreenPoint(t->position());
    // The pivot's y counts up from the bottom while screen y runs down, hence 1 - pivot.y. With h
    // = 200, pivot.y = 0 and c.y = 640 the top is 440 and the bottom edge sits on the point.
    Rect dst{c.x - w * s->pivot.x, c.y - h * (1 - s->pivot.y), w, h};
    if (dst.x > 720 || dst.y > 1280 || dst.x + dst.w < 0 || dst.y + dst.h < 0) continue;
    const Texture* tex = renderer.LoadTexture(s->textureMemo, s->sprite, static_cast<int>(std::max(w, h)));
    if (!tex) continue;
    // A negative scale mirrors the picture, so together with a set flip flag the two cancel out.
    bool flipX = s->flipX != (scale.x < 0), flipY = s->flipY != (scale.y < 0);
    // World rotation is counter-clockwise with y up; the screen turns clockwise with y down.
    renderer.DrawTexture(*tex, dst, -t->rotation(), {s->pivot.x, 1 - s->pivot.y}, s->color, flipX, flipY);
  }
}

void DrawParticles(Renderer& renderer, const Camera& camera) {
  float ppu = camera.PixelsPerUnit();
  for (ParticleSystem* system : ParticleSystem::Active()) {
    // Looked up once per system; without a texture the particles are drawn as circles.
    const Texture* tex = system->sprite.empty() ? nullptr : renderer.LoadTexture(system->sprite, 64);
    for (const ParticleSystem::Particle& p : system->live()) {
      // Share of life used, held to at most 1: age 0.5 of life 2 gives 0.25. A life of zero goes
      // straight to the end colour and avoids the division.
      float t = p.life > 0 ? std::min(1.0f, p.age / p.life) : 1.0f;
      Color c = Color::Lerp(system->startColor, system->endColor, t);
      Vector2 at = camera.WorldToScreenPoint(p.position);
      float size = p.size * ppu;
      if (tex) renderer.DrawTexture(*tex, {at.x - size / 2, at.y - size / 2, size, size}, -p.rotation, {0.5f, 0.5f}, c);
      else renderer.FillCircle(at, size / 2, c);
    }
  }
}

void DrawInterface(Renderer& renderer) {
  std::vector<Rect> clips;
  InterfaceWalk::Walk(
      [&](const InterfaceNode& node) {
        // A clip that covers the whole canvas is not pushed, which saves clip changes. The same
        // flag guards the pop, so the two stay paired even when alpha hides the node.
        bool clipped = node.clip.w < 720 || node.clip.h < 1280 || node.clip.x > 0 || node.clip.y > 0;
        if (clipped) renderer.PushClip(node.clip);
        if (node.alpha > 0.001f)
          for (Graphic* g : node.graphics)
            if (g->enabled()) g->Draw(renderer, node.rect, node.alpha);
        if (clipped) renderer.PopClip();
      });
}
}  // namespace

void SceneRenderer::Draw(Renderer& renderer) {
  Camera* camera = Camera::main;
  renderer.BeginFrame(camera ? camera->backgroundColor : Color::Hex(0x1B2233));
  if (camera && camera->gameObject()->activeInHierarchy()) {
    DrawWorld(renderer, *camera);
    DrawParticles(renderer, *camera);
  }
  if (worldOverlay) worldOverlay(renderer);
  DrawInterface(renderer);
}

// Returns true when the frame was really drawn; presenting it is left to the caller.
bool SceneRenderer::DrawIfChanged(Renderer& renderer, bool force) {
  renderer.BeginRecording();
  Draw(renderer);
  // EndRecording stands first so that it runs even when force is set: it has to end the recording
  // before the second Draw can rasterise.
  if (!renderer.EndRecording() && !force) return false;
  Draw(renderer);
  return true;
}

}  // namespace engine
