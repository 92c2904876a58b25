#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {

void Animator::AddState(State state) {
  std::sort(state.events.begin(), state.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
  bool first = states.empty();
  states.push_back(std::move(state));
  if (first) current = states.back().name;
}

void Animator::AddTransition(Transition transition) { transitions.push_back(std::move(transition)); }

void Animator::SetBool(const std::string& name, bool value) {
  bools[name] = value;
  Evaluate();
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools.find(name);
  return it != bools.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
  triggers[name] = true;
  Evaluate();
}

void Animator::ResetTrigger(const std::string& name) { triggers.erase(name); }

void Animator::Play(const std::string& state) { Enter(state); }

const Animator::State* Animator::Find(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

float Animator::normalizedTime() const {
  const State* s = Find(current);
  if (!s || s->length <= 0) return 0;
  float t = time / s->length;
  return s->loop ? t - static_cast<float>(static_cast<int>(t)) : std::min(t, 1.0f);
}

void Animator::Enter(const std::string& state) {
  const State* s = Find(state);
  if (!s) return;
  current = state;
  time = 0;
  nextEvent = 0;
  if (s->onEnter) s->onEnter();
}

// Transitions are checked in the order they were added; the first that holds is taken.
void Animator::Evaluate() {
  for (const Transition& t : transitions) {
    if (!t.from.empty() && t.from != current) continue;
    if (t.to == current) continue;
    if (t.isTrigger) {
      auto it = triggers.find(t.parameter);
      if (it == triggers.end() || !it->second) continue;
      triggers.erase(it);
    } else if (GetBool(t.parameter) != t.value) {
      continue;
    }
    Enter(t.to);
    return;
  }
}

void Animator::Update() {
  const State* s = Find(current);
  if (!s) return;
  time += Time::deltaTime * speed;
  // Events may change state; stop at the first that does.
  std::string at = current;
  while (nextEvent < s->events.size() && s->events[nextEvent].time <= time) {
    auto callback = s->events[nextEvent++].callback;
    if (callback) callback();
    if (current != at) return;
  }
  if (time >= s->length && s->length > 0) {
    if (s->loop) {
      time -= s->length;
      nextEvent = 0;
    } else if (!s->next.empty()) {
      Enter(s->next);
    }
  }
}

}  // namespace engine
