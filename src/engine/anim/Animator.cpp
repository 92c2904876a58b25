#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Time.h"

namespace engine {

void Animator::AddState(State state) {
  std::sort(state.events.begin(), state.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
  states.push_back(std::move(state));
  if (current == kNone) {
    current = 0;
    CacheCurrent();
  }
  resolvedUpToDate = false;
}

void Animator::AddTransition(Transition transition) {
  transitions.push_back(std::move(transition));
  resolvedUpToDate = false;
}

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return kNone;
}

// Animators have a handful of parameters: a short scan beats hashing the name.
const Animator::Parameter* Animator::FindParameter(const std::string& name) const {
  for (const Parameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

size_t Animator::ParameterSlot(const std::string& name) {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return i;
  parameters.push_back({name});
  return parameters.size() - 1;
}

void Animator::Resolve() {
  resolvedUpToDate = true;
  resolved.clear();
  resolved.reserve(transitions.size());
  for (const Transition& t : transitions)
    resolved.push_back(
        {t.from.empty() ? kAny : FindState(t.from), FindState(t.to), ParameterSlot(t.parameter), t.isTrigger, t.value});
  successors.clear();
  successors.reserve(states.size());
  for (const State& s : states) successors.push_back(s.next.empty() ? kNone : FindState(s.next));
}

const std::string& Animator::currentState() const {
  static const std::string kNoState;
  return current == kNone ? kNoState : states[static_cast<size_t>(current)].name;
}

void Animator::SetBool(const std::string& name, bool value) {
  parameters[ParameterSlot(name)].value = value;
  Evaluate();
}

bool Animator::GetBool(const std::string& name) const {
  const Parameter* p = FindParameter(name);
  return p && p->value;
}

void Animator::SetTrigger(const std::string& name) {
  parameters[ParameterSlot(name)].triggered = true;
  Evaluate();
}

void Animator::ResetTrigger(const std::string& name) {
  for (Parameter& p : parameters)
    if (p.name == name) p.triggered = false;
}

void Animator::Play(const std::string& state) { Enter(FindState(state)); }

void Animator::Rewind() {
  for (Parameter& p : parameters) p.value = p.triggered = false;
  time = 0;
  nextEvent = 0;
  current = states.empty() ? kNone : 0;
  if (current != kNone) CacheCurrent();
}

float Animator::normalizedTime() const {
  if (current == kNone || cycleLength <= 0) return 0;
  const float t = time / cycleLength;
  if (!std::isfinite(t)) return 0;
  // floor, not a cast to int: a time far past INT_MAX cycles (a huge speed) must not overflow.
  return cycleLoops ? std::clamp(t - std::floor(t), 0.0f, 1.0f) : std::clamp(t, 0.0f, 1.0f);
}

void Animator::CacheCurrent() {
  const State& s = states[static_cast<size_t>(current)];
  cycleLength = s.length;
  cycleLoops = s.loop;
  CacheNextEvent();
}

void Animator::CacheNextEvent() {
  const std::vector<Event>& events = states[static_cast<size_t>(current)].events;
  nextEventTime = nextEvent < events.size() ? events[nextEvent].time : std::numeric_limits<float>::infinity();
}

// An unknown state is not entered: the animator stays where it is.
void Animator::Enter(int state) {
  if (state == kNone) return;
  current = state;
  time = 0;
  nextEvent = 0;
  CacheCurrent();
  const State& s = states[static_cast<size_t>(state)];
  if (s.onEnter) s.onEnter();
}

// Transitions are checked in the order they were added; the first that holds is taken. One to an
// unknown state still consumes its trigger and ends the search, though nothing is entered.
void Animator::Evaluate() {
  if (!resolvedUpToDate) Resolve();
  for (size_t i = 0; i < resolved.size(); ++i) {
    const Resolved& r = resolved[i];
    // A named source that is not a state never matches, not even before any state is added.
    if (r.from != kAny && (r.from == kNone || r.from != current)) continue;
    // Without states the current name is empty, which only an empty target name matches.
    if (current == kNone ? transitions[i].to.empty() : r.to == current) continue;
    Parameter& p = parameters[r.parameter];
    if (r.isTrigger) {
      if (!p.triggered) continue;
      p.triggered = false;
    } else if (p.value != r.value) {
      continue;
    }
    Enter(r.to);
    return;
  }
}

// Events may change state; stop at the first that does.
bool Animator::RunDueEvents() {
  const int at = current;
  while (nextEvent < states[static_cast<size_t>(at)].events.size() &&
         states[static_cast<size_t>(at)].events[nextEvent].time <= time) {
    auto callback = states[static_cast<size_t>(at)].events[nextEvent++].callback;
    if (callback) callback();
    if (current != at) return false;
  }
  CacheNextEvent();
  return true;
}

void Animator::Update() {
  if (current == kNone) return;
  time += Time::deltaTime * speed;
  if (nextEventTime <= time && !RunDueEvents()) return;
  if (time >= cycleLength && cycleLength > 0) {
    if (cycleLoops) {
      // A frame longer than many cycles (a huge game speed) wraps into the cycle at once.
      time = std::fmod(time, cycleLength);
      if (!std::isfinite(time)) time = 0;
      nextEvent = 0;
      CacheNextEvent();
    } else {
      if (!resolvedUpToDate) Resolve();  // an event may have added the state named as next
      Enter(successors[static_cast<size_t>(current)]);
    }
  }
}

}  // namespace engine
