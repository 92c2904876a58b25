#pragma once
// Loads pictures onto the renderer once and keeps them: PNG at their own size, SVG rasterised at the
// size they will be drawn at (rounded up to a few size steps, one texture per step). A missing or
// broken file is reported once and gives nullptr from then on. Internal to the render layer.

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // path: a resource path ("Sprites/turret", extension optional) or an absolute file path.
  // sizePx: the largest dimension the picture will be drawn at, in output pixels (0: its own size).
  const Texture* Load(const std::string& path, int sizePx);
  void Clear();

  // The rasterisation size for a requested size: the next step of a roughly x1.4 ladder, so a
  // picture drawn at many sizes keeps a handful of textures.
  static int SizeBucket(int sizePx);

 private:
  struct Entry {
    std::string file;  // "" when the path could not be resolved or loaded
    bool svg = false;
    bool failed = false;
    std::vector<std::pair<int, std::unique_ptr<Texture>>> sizes;  // bucket -> texture
  };

  Entry& Resolve(const std::string& path);
  std::unique_ptr<Texture> Create(const Entry& entry, int bucket);
  std::unique_ptr<Texture> Upload(SDL_Surface* surface);

  SDL_Renderer* renderer;
  std::unordered_map<std::string, Entry> entries;
};

}  // namespace engine
