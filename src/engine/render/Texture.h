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
  // The smallest block of texels holding every one that is not fully transparent (x0, y0 inclusive,
  // x1, y1 exclusive; empty when the whole picture is clear). A sprite's quad is cut down to it,
  // since blending a clear texel changes nothing but still costs a software rasteriser its pixels.
  // Unknown (the whole picture) until the cache has looked.
  struct Block {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool Known() const { return x1 >= 0; }
  } visible;
};

}  // namespace engine
