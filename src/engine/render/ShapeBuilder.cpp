#include "engine/render/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c) {
  return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

SDL_Color Transparent(SDL_Color c) {
  c.a = 0;
  return c;
}

}  // namespace

void ShapeBuilder::Clear() {
  vertexBuffer.clear();
  indexBuffer.clear();
}

int ShapeBuilder::CircleSegments(float radius, float pixelScale) {
  // About 4 output pixels per edge: smooth at any size without wasting triangles on small dots.
  int n = static_cast<int>(2 * kPi * radius * pixelScale / 4.0f);
  return std::clamp(n, 12, 160);
}

int ShapeBuilder::AddVertex(float x, float y, SDL_Color color) {
  SDL_Vertex v;
  v.position = SDL_FPoint{x, y};
  v.color = color;
  v.tex_coord = SDL_FPoint{0, 0};
  vertexBuffer.push_back(v);
  return static_cast<int>(vertexBuffer.size()) - 1;
}

void ShapeBuilder::AddTriangle(int a, int b, int c) {
  indexBuffer.push_back(a);
  indexBuffer.push_back(b);
  indexBuffer.push_back(c);
}

void ShapeBuilder::AddQuad(int a, int b, int c, int d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void ShapeBuilder::AddBand(int inner, int outer, int count) {
  for (int i = 0; i < count; ++i) {
    int j = (i + 1) % count;
    AddQuad(inner + i, outer + i, outer + j, inner + j);
  }
}

void ShapeBuilder::AddCircle(Vector2 center, float radius, Color color, float feather) {
  if (radius <= 0 || color.a <= 0) return;
  SDL_Color solid = ToSdl(color);
  float inner = std::max(0.0f, radius - feather * 0.5f);
  float outer = radius + feather * 0.5f;
  int n = CircleSegments(radius, feather > 0 ? 1.0f / feather : 1.0f);
  float step = 2 * kPi / static_cast<float>(n);
  float cs = std::cos(step), sn = std::sin(step);

  int middle = AddVertex(center.x, center.y, solid);
  int innerStart = static_cast<int>(vertexBuffer.size());
  float dx = 1, dy = 0;
  // The loops are stepped by rotation, which keeps trigonometry out of the per-vertex work.
  for (int i = 0; i < n; ++i) {
    AddVertex(center.x + dx * inner, center.y + dy * inner, solid);
    float nx = dx * cs - dy * sn;
    dy = dx * sn + dy * cs;
    dx = nx;
  }
  int outerStart = static_cast<int>(vertexBuffer.size());
  dx = 1, dy = 0;
  for (int i = 0; i < n; ++i) {
    AddVertex(center.x + dx * outer, center.y + dy * outer, Transparent(solid));
    float nx = dx * cs - dy * sn;
    dy = dx * sn + dy * cs;
    dx = nx;
  }
  for (int i = 0; i < n; ++i) AddTriangle(middle, innerStart + i, innerStart + (i + 1) % n);
  AddBand(innerStart, outerStart, n);
}

void ShapeBuilder::AddRing(Vector2 center, float radius, float thickness, Color color, float feather) {
  if (radius <= 0 || thickness <= 0 || color.a <= 0) return;
  float half = thickness * 0.5f;
  float solidIn = radius - half + feather * 0.5f;
  float solidOut = radius + half - feather * 0.5f;
  if (solidOut < solidIn) {
    // Thinner than the feather: a faint hairline reads better than a full-strength one.
    color.a *= thickness / feather;
    solidIn = solidOut = radius;
  }
  float radii[4] = {std::max(0.0f, radius - half - feather * 0.5f), std::max(0.0f, solidIn), solidOut,
                    radius + half + feather * 0.5f};
  SDL_Color solid = ToSdl(color);
  SDL_Color colors[4] = {Transparent(solid), solid, solid, Transparent(solid)};

  int n = CircleSegments(radius + half, feather > 0 ? 1.0f / feather : 1.0f);
  float step = 2 * kPi / static_cast<float>(n);
  float cs = std::cos(step), sn = std::sin(step);
  int start[4];
  for (int loop = 0; loop < 4; ++loop) {
    start[loop] = static_cast<int>(vertexBuffer.size());
    float dx = 1, dy = 0;
    for (int i = 0; i < n; ++i) {
      AddVertex(center.x + dx * radii[loop], center.y + dy * radii[loop], colors[loop]);
      float nx = dx * cs - dy * sn;
      dy = dx * sn + dy * cs;
      dx = nx;
    }
  }
  for (int loop = 0; loop < 3; ++loop) AddBand(start[loop], start[loop + 1], n);
}

void ShapeBuilder::AddRoundedRect(const Rect& rect, float radius, Color color, float feather) {
  if (rect.w <= 0 || rect.h <= 0 || color.a <= 0) return;
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
  SDL_Color solid = ToSdl(color);
  int perCorner = std::clamp(static_cast<int>(radius / std::max(feather, 0.01f) * 0.4f), 3, 24);
  float inner = std::max(0.0f, radius - feather * 0.5f);
  float outer = radius + feather * 0.5f;
  // Corner centres, clockwise from the bottom right in y-down screen space.
  const Vector2 centers[4] = {{rect.x + rect.w - radius, rect.y + rect.h - radius},
                              {rect.x + radius, rect.y + rect.h - radius},
                              {rect.x + radius, rect.y + radius},
                              {rect.x + rect.w - radius, rect.y + radius}};
  // Each corner's arc starts and ends exactly on an axis, so the straight parts below meet the
  // corners along shared lines.
  const Vector2 axes[5] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  outline.clear();
  for (int corner = 0; corner < 4; ++corner) {
    outline.push_back(axes[corner]);
    for (int i = 1; i < perCorner; ++i) {
      float angle = (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(perCorner)) * kPi * 0.5f;
      outline.push_back({std::cos(angle), std::sin(angle)});
    }
    outline.push_back(axes[corner + 1]);
  }
  int count = static_cast<int>(outline.size());
  int innerStart = static_cast<int>(vertexBuffer.size());
  for (int i = 0; i < count; ++i) {
    const Vector2& c = centers[i / (perCorner + 1)];
    AddVertex(c.x + outline[i].x * inner, c.y + outline[i].y * inner, solid);
  }
  int outerStart = static_cast<int>(vertexBuffer.size());
  for (int i = 0; i < count; ++i) {
    const Vector2& c = centers[i / (perCorner + 1)];
    AddVertex(c.x + outline[i].x * outer, c.y + outline[i].y * outer, Transparent(solid));
  }
  // The solid inside: a small fan in each corner and three rectangles between them (across the
  // middle, and the strips above and below it), rather than one fan of long thin triangles from the
  // centre, which a software rasteriser fills slowly. None overlap, so a translucent panel is even.
  int centre[4], first[4], last[4];
  for (int corner = 0; corner < 4; ++corner) {
    centre[corner] = AddVertex(centers[corner].x, centers[corner].y, solid);
    first[corner] = innerStart + corner * (perCorner + 1);
    last[corner] = first[corner] + perCorner;
    for (int i = 0; i < perCorner; ++i) AddTriangle(centre[corner], first[corner] + i, first[corner] + i + 1);
  }
  AddQuad(first[2], last[3], first[0], last[1]);          // across the middle, corner centre to corner centre
  AddQuad(last[2], first[3], centre[3], centre[2]);       // the strip above it
  AddQuad(centre[1], centre[0], last[0], first[1]);       // the strip below it
  AddBand(innerStart, outerStart, count);
}

void ShapeBuilder::AddLine(Vector2 a, Vector2 b, float thickness, Color color, float feather) {
  if (thickness <= 0 || color.a <= 0) return;
  Vector2 dir = b - a;
  float length = dir.Magnitude();
  if (length < 1e-4f) return;
  dir = dir / length;
  Vector2 normal{-dir.y, dir.x};
  float half = thickness * 0.5f;
  float solidHalf = half - feather * 0.5f;
  if (solidHalf < 0) {
    color.a *= thickness / feather;
    solidHalf = 0;
  }
  float edgeHalf = half + feather * 0.5f;
  SDL_Color solid = ToSdl(color);
  // Across the line: outer edge, solid, solid, outer edge; at both ends.
  const float offsets[4] = {-edgeHalf, -solidHalf, solidHalf, edgeHalf};
  const SDL_Color colors[4] = {Transparent(solid), solid, solid, Transparent(solid)};
  int first = static_cast<int>(vertexBuffer.size());
  for (const Vector2& end : {a, b}) {
    for (int k = 0; k < 4; ++k) AddVertex(end.x + normal.x * offsets[k], end.y + normal.y * offsets[k], colors[k]);
  }
  for (int k = 0; k < 3; ++k) AddQuad(first + k, first + k + 1, first + 4 + k + 1, first + 4 + k);
}

}  // namespace engine
