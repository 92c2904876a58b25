/*
 * Simulates particles on the CPU and keeps one shared list of the enabled systems. Play restarts
 * the clock and emits a burst; Update then adds streamed particles, repeats the burst when
 * looping, and moves, ages and drops particles. Enabling adds a system to the list; disabling
 * removes it and discards its particles, so the list's raw pointers rely on OnDisable running
 * before destruction.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> all;
  return all;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::Active() { return Registry(); }

void ParticleSystem::OnEnable() {
  Registry().push_back(this);
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  Clear();
}

void ParticleSystem::Play() {
  playing = true;
  playTime = 0;
  emitCarry = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() {
  particles.clear();
  playing = false;
}

// The most particles alive at once: a burst per loop still alive, plus the stream over one lifetime.
size_t ParticleSystem::MostAlive() const {
  const float life = std::max(lifetime, 0.0f);
  // With looping, a life of 0.6 and a duration of 0.5, this is ceil(1.2) + 1 = 3 bursts; at 12
  // each and no stream the result is 36 + 1 = 37.
  const int bursts = loop && duration > 0 ? static_cast<int>(std::ceil(life / duration)) + 1 : 1;
  const float streamed = std::max(emissionRate, 0.0f) * (life + 0.1f) + 1;  // a frame of slack, at speed 3 too
  return static_cast<size_t>(std::max(burstCount, 0)) * static_cast<size_t>(bursts) +
         static_cast<size_t>(std::min(streamed, 1e6f));
}

void ParticleSystem::Emit(int count) {
  // Room for the most the effect can hold, once: a pooled effect then never grows its list again.
  if (count > 0 && particles.size() + static_cast<size_t>(count) > particles.capacity())
    particles.reserve(std::max(MostAlive(), particles.size() + static_cast<size_t>(count)));
  Vector3 origin = gameObject()->transform()->position();
  for (int i = 0; i < count; ++i) {
    float angle = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    float speed = Random::Range(speedMin, speedMax);
    Particle p;
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
    p.life = lifetime * Random::Range(0.7f, 1.0f);
    p.spin = Random::Range(-180.0f, 180.0f);
    particles.push_back(p);
  }
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime;
  if (playing) {
    playTime += dt;
    if (emissionRate > 0) {
      // The fraction carries over so slow rates still emit: at 30 per second and 0.016 s frames it
      // runs 0.48, 0.96, 1.44, and the third frame emits one, keeping 0.44.
      emitCarry += emissionRate * dt;
      int n = static_cast<int>(emitCarry);
      emitCarry -= static_cast<float>(n);
      Emit(n);
    }
    if (playTime >= duration) {
      if (loop) {
        playTime = 0;
        Emit(burstCount);
      } else {
        playing = false;
      }
    }
  }
  // Runs even when not playing, so live particles finish after Stop; those emitted above also age
  // by this frame.
  for (Particle& p : particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    // A life of zero counts as fully aged, which avoids dividing by it.
    float t = p.life > 0 ? std::min(1.0f, p.age / p.life) : 1;
    p.size = startSize + (endSize - startSize) * t;
  }
  particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.life; }),
                  particles.end());
}

}  // namespace engine
