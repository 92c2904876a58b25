#pragma once
// Depth sorting by height on screen: the drawing order of every sprite of the object (children,
// inactive ones included) is its authored order minus y x 10000, so lower objects cover higher ones.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}

class SortingLayerBaseOnYAxis : public engine::Component {
 public:
  enum class TypeSorting { Update = 0, OneTime = 1, Initial = 2 };

  static constexpr float kMoveThreshold = 0.001f;

  TypeSorting type = TypeSorting::Initial;
  float lastPosYAxist = 0;
  int offset = 10000;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Initial(float y, TypeSorting t);
  // A sprite added to the object after its sprites were collected (a part created when first
  // needed): sorted with the rest from now on, its order as authored taken as its default.
  void Track(engine::SpriteRenderer* sprite);
  // The drawing order for an authored order at height y.
  int OrderFor(int defaultOrder, float y) const;

 private:
  void CollectSprites();
  void SetOrders(float y);

  // A sprite with its order as authored. The first few are kept in the component itself, so that a
  // crowd's frame re-sorts each enemy without fetching lists from elsewhere on the heap.
  struct Element {
    engine::SpriteRenderer* sprite = nullptr;
    int defaultOrder = 0;
  };
  static constexpr size_t kNearElements = 2;
  void AddElement(engine::SpriteRenderer* sprite);

  std::array<Element, kNearElements> nearElements{};
  size_t elementCount = 0;
  std::vector<Element> farElements;  // those past kNearElements
  bool collected = false;
  bool following = false;  // re-sorting every frame (the Update kind while enabled)
};
