#pragma once
// Builds triangle meshes for the renderer's filled shapes (circles, rings, rounded rectangles, thick
// lines). Edges get a feather band fading to transparent, about one output pixel wide, which stands in
// for antialiasing the renderer does not have. The buffers are reused from draw to draw, so a frame of
// shapes allocates nothing once they have grown. Internal to the render layer.

#include <vector>

#include <SDL_render.h>

#include "engine/math/Vector.h"

namespace engine {

class ShapeBuilder {
 public:
  void Clear();
  // feather: width of the soft edge in logical px.
  void AddCircle(Vector2 center, float radius, Color color, float feather);
  // A stroke of the given thickness centred on the circle of the radius.
  void AddRing(Vector2 center, float radius, float thickness, Color color, float feather);
  void AddRoundedRect(const Rect& rect, float radius, Color color, float feather);
  void AddLine(Vector2 a, Vector2 b, float thickness, Color color, float feather);

  const std::vector<SDL_Vertex>& vertices() const { return vertexBuffer; }
  const std::vector<int>& indices() const { return indexBuffer; }

  // Segments for a full circle of radius r (logical px) drawn at pixelScale output px per logical px.
  static int CircleSegments(float radius, float pixelScale);

 private:
  int AddVertex(float x, float y, SDL_Color color);
  void AddTriangle(int a, int b, int c);
  void AddQuad(int a, int b, int c, int d);  // a-b-c-d in order around the quad
  // A closed band between two loops of count vertices starting at inner and outer.
  void AddBand(int inner, int outer, int count);

  std::vector<SDL_Vertex> vertexBuffer;
  std::vector<int> indexBuffer;
  std::vector<Vector2> outline;  // unit directions, reused
};

}  // namespace engine
