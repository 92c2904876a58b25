#pragma once
// A small burst-and-stream particle effect in world space: dust, sparks, coins bursting, smoke.
// Particles are plain data drawn by the scene renderer (no scene object each).

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0, life = 1, size = 0.1f, spin = 0, rotation = 0;
  };

  std::string sprite;  // empty draws round dots
  Color startColor = Color::White();
  Color endColor = {1, 1, 1, 0};
  float startSize = 0.15f, endSize = 0.05f;
  float lifetime = 0.6f;
  float speedMin = 1, speedMax = 3;
  float gravity = 0;  // world units / s^2, downwards
  float emissionRate = 0;  // particles per second while playing; 0 = bursts only
  int burstCount = 12;
  float duration = 0.5f;  // emission time of one Play
  bool loop = false;
  bool playOnEnable = false;
  int sortingOrder = 100;

  void Play();
  void Stop();  // stops emitting; live particles finish
  void Clear();
  bool isPlaying() const { return playing; }
  bool IsAlive() const { return playing || !particles.empty(); }
  const std::vector<Particle>& live() const { return particles; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static const std::vector<ParticleSystem*>& Active();

 private:
  void Emit(int count);
  size_t MostAlive() const;
  std::vector<Particle> particles;
  bool playing = false;
  float playTime = 0;
  float emitCarry = 0;
};

}  // namespace engine
