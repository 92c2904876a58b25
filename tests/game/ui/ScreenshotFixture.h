#pragma once
// The render tests' harness over the fixture that builds their scene: draws the frame off-screen the
// way the window does, saves it as a PNG (in the test's temporary folder, or in the folder named by
// RINGWARDEN_SCREENSHOTS, to keep the pictures) and reads the saved picture's pixels back.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/RectTransform.h"

template <class SceneFixture>
class ScreenshotFixture : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(renderer.OpenOffscreen());
  }
  void TearDown() override {
    if (surface) SDL_FreeSurface(surface);
    renderer.Close();
    SceneFixture::TearDown();
  }

  void Shoot(const std::string& name) {
    engine::SceneRenderer::Draw(renderer);
    // Tests run side by side in processes of their own: the process id keeps their shots apart.
    std::filesystem::path file = std::filesystem::path(testing::TempDir()) / (name + "-" + std::to_string(getpid()) + ".png");
    if (const char* dir = std::getenv("RINGWARDEN_SCREENSHOTS")) file = std::filesystem::path(dir) / (name + ".png");
    ASSERT_TRUE(renderer.SavePNG(file.string()));
    if (surface) SDL_FreeSurface(surface);
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(surface, nullptr);
  }

  // The last shot's colour at a screen point.
  engine::Color Pixel(engine::Vector2 at) const {
    auto* p = static_cast<const Uint8*>(surface->pixels) + static_cast<int>(at.y) * surface->pitch + static_cast<int>(at.x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
  engine::Rect RectOf(const std::string& path) const { return engine::RectTransform::Of(this->Find(path))->ScreenRect(); }

  engine::Renderer renderer;
  SDL_Surface* surface = nullptr;
};
