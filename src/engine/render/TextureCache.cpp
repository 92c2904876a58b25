#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool EndsWithIgnoreCase(const std::string& s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  }
  return true;
}

// Tools and tests name files directly; the game names resources.
std::string ResolveAbsolute(const std::string& path) {
  if (fs::path(path).has_extension() && IsFile(path)) return path;
  for (const char* ext : {".svg", ".png"}) {
    std::string candidate = path + ext;
    if (IsFile(candidate)) return candidate;
  }
  Log::Warning("Renderer: missing picture {}", path);
  return "";
}

constexpr int kMaxTextureSize = 4096;

// SDL_image leaks the parsed picture of an SVG that has no size, so files without an <svg> element
// that states one are turned away before it sees them.
bool SvgHasSize(std::string_view svg) {
  size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return false;
  std::string_view tag = svg.substr(start, svg.find('>', start) - start);
  return tag.find("viewBox") != std::string_view::npos ||
         (tag.find("width") != std::string_view::npos && tag.find("height") != std::string_view::npos);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* sdlRenderer) : renderer(sdlRenderer) {}

TextureCache::~TextureCache() {
  Clear();
}

void TextureCache::Clear() {
  for (auto& [path, entry] : entries) {
    for (auto& [bucket, texture] : entry.sizes) SDL_DestroyTexture(texture->handle);
  }
  entries.clear();
}

int TextureCache::SizeBucket(int sizePx) {
  if (sizePx <= 0) return 0;
  int bucket = 16;
  bool half = false;
  // 16, 24, 32, 48, 64, 96, ...: each step at most 1.5x the previous.
  while (bucket < sizePx && bucket < kMaxTextureSize) {
    bucket = half ? bucket / 3 * 4 : bucket / 2 * 3;
    half = !half;
  }
  return std::min(bucket, kMaxTextureSize);
}

TextureCache::Entry& TextureCache::Resolve(const std::string& path) {
  auto it = entries.find(path);
  if (it != entries.end()) return it->second;
  Entry entry;
  entry.file = fs::path(path).is_absolute() ? ResolveAbsolute(path) : Resources::Resolve(path, {".svg", ".png"});
  // Resources::Resolve has already reported a missing resource; this entry keeps it from asking again.
  entry.failed = entry.file.empty();
  entry.svg = EndsWithIgnoreCase(entry.file, ".svg");
  return entries.emplace(path, std::move(entry)).first->second;
}

const Texture* TextureCache::Load(const std::string& path, int sizePx) {
  if (!renderer) return nullptr;
  Entry& entry = Resolve(path);
  if (entry.failed) return nullptr;
  int bucket = entry.svg ? SizeBucket(sizePx) : 0;
  for (auto& [size, texture] : entry.sizes) {
    if (size == bucket) return texture.get();
  }
  std::unique_ptr<Texture> texture = Create(entry, bucket);
  if (!texture) {
    entry.failed = true;
    return nullptr;
  }
  entry.sizes.emplace_back(bucket, std::move(texture));
  return entry.sizes.back().second.get();
}

std::unique_ptr<Texture> TextureCache::Create(const Entry& entry, int bucket) {
  SDL_Surface* surface = nullptr;
  if (entry.svg) {
    size_t size = 0;
    void* data = SDL_LoadFile(entry.file.c_str(), &size);
    if (!data) {
      Log::Warning("Renderer: cannot read picture {}: {}", entry.file, SDL_GetError());
      return nullptr;
    }
    if (!SvgHasSize(std::string_view(static_cast<const char*>(data), size))) {
      Log::Warning("Renderer: cannot load picture {}: no <svg> element with a width and height or a viewBox",
                   entry.file);
      SDL_free(data);
      return nullptr;
    }
    if (SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size))) {
      // Both bounds the same: the picture's longer side becomes bucket, keeping its shape.
      surface = IMG_LoadSizedSVG_RW(rw, bucket, bucket);
      SDL_RWclose(rw);
    }
    SDL_free(data);
  } else {
    surface = IMG_Load(entry.file.c_str());
  }
  if (!surface) {
    Log::Warning("Renderer: cannot load picture {}: {}", entry.file, IMG_GetError());
    return nullptr;
  }
  std::unique_ptr<Texture> texture = Upload(surface);
  SDL_FreeSurface(surface);
  if (!texture) Log::Warning("Renderer: cannot upload picture {}: {}", entry.file, SDL_GetError());
  return texture;
}

namespace {
bool FullyOpaque(SDL_Surface* surface) {
  if (!surface->format->Amask) return true;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  bool opaque = true;
  if (SDL_LockSurface(argb) == 0) {
    for (int y = 0; y < argb->h && opaque; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x)
        if ((row[x] >> 24) != 0xFF) {
          opaque = false;
          break;
        }
    }
    SDL_UnlockSurface(argb);
  } else {
    opaque = false;
  }
  if (argb != surface) SDL_FreeSurface(argb);
  return opaque;
}
}  // namespace

std::unique_ptr<Texture> TextureCache::Upload(SDL_Surface* surface) {
  SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer, surface);
  if (!handle) return nullptr;
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
  auto texture = std::make_unique<Texture>();
  texture->width = surface->w;
  texture->height = surface->h;
  texture->handle = handle;
  texture->opaque = FullyOpaque(surface);
  return texture;
}

}  // namespace engine
