// Pictures for the real-window render tests: made texel by texel, saved as PNG, and frames read
// back as RGBA to compare pixel for pixel.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::picture_files {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps some of what it allocates at start until the program ends; the leak checker
// is to look at ours, so what this thread allocates while a test's window lives is not counted.
inline void CountLeaks(bool on) {
  on ? __lsan_enable() : __lsan_disable();
}
#else
inline void CountLeaks(bool) {}
#endif

// An RGBA surface filled by fill(x, y) -> 0xAARRGGBB.
template <typename Fill>
SDL_Surface* MakeSurface(int w, int h, Fill fill) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = fill(x, y);
  return s;
}

// Such a surface saved as dir/name; returns the path.
template <typename Fill>
std::string SavePicture(const std::filesystem::path& dir, const char* name, int w, int h, Fill fill) {
  SDL_Surface* s = MakeSurface(w, h, fill);
  std::string path = (dir / name).string();
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// A frame read back as RGBA (empty when the file cannot be read).
struct Frame {
  int w = 0, h = 0;
  std::vector<Uint8> rgba;
  const Uint8* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

inline Frame Read(const std::string& path) {
  Frame f;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return f;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  f.w = s->w, f.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    f.rgba.insert(f.rgba.end(), row, row + s->w * 4);
  }
  SDL_FreeSurface(s);
  return f;
}

}  // namespace engine::picture_files
