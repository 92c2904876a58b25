#pragma once
// A picture on the renderer, sized in texels. The renderer's texture cache owns it: a pointer from
// Renderer::LoadTexture stays valid until the renderer closes. Game code only passes it back to the
// renderer, so the SDL handle stays opaque.

struct SDL_Texture;

namespace engine {

struct Texture {
  int width = 0;
  int height = 0;
  SDL_Texture* handle = nullptr;
  // Every texel fully opaque: drawn untinted it replaces what is below instead of blending, which
  // is much cheaper for a software rasteriser (the battle map covers the whole screen).
  bool opaque = false;
};

}  // namespace engine
