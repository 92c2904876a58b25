#pragma once
// Finds which texels of a picture are not fully transparent, when it is handed to the renderer.

#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine {

// Sets texture.visible from the surface's pixels (the whole picture when it has no alpha or cannot
// be read).
void FindVisibleTexels(Texture& texture, SDL_Surface* surface);

}  // namespace engine
