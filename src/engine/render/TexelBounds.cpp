/*
 * Scans a picture's alpha row by row to find the smallest block holding each texel that is not
 * fully transparent, working on an ARGB copy when the pixels have another layout.
 */
#include "engine/render/TexelBounds.h"

#include <algorithm>

#include <SDL.h>

namespace engine {

void FindVisibleTexels(Texture& texture, SDL_Surface* surface) {
  texture.visible = {0, 0, surface ? surface->w : 0, surface ? surface->h : 0};
  if (!surface || !surface->format->Amask) return;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return;
  if (SDL_LockSurface(argb) == 0) {
    int x0 = argb->w, y0 = argb->h, x1 = 0, y1 = 0;
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      int first = 0;
      while (first < argb->w && (row[first] >> 24) == 0) ++first;
      if (first == argb->w) continue;
      // This row has a visible texel, so the scan from the right stops at first or sooner.
      int last = argb->w - 1;
      while ((row[last] >> 24) == 0) --last;
      x0 = std::min(x0, first);
      // Right and bottom edges are exclusive: texels in columns 3 to 5 give x0 = 3, x1 = 6.
      x1 = std::max(x1, last + 1);
      y0 = std::min(y0, y);
      y1 = y + 1;
    }
    SDL_UnlockSurface(argb);
    texture.visible = x1 > x0 ? Texture::Block{x0, y0, x1, y1} : Texture::Block{0, 0, 0, 0};
  }
  if (argb != surface) SDL_FreeSurface(argb);
}

}  // namespace engine
