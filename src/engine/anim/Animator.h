#pragma once
// Animation state by named parameters: game code sets bools and triggers, the animator moves
// between named states by its transitions, and states call back on entry and at their event times
// (a strike lands, a death finishes). Drawing reads the current state and its normalised time.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
 public:
  struct Event {
    float time;  // seconds into the state
    std::function<void()> callback;
  };
  struct State {
    std::string name;
    float length = 1;  // seconds of one cycle
    bool loop = true;
    std::string next;  // state entered when a non-looping state ends; empty stays on the last frame
    std::vector<Event> events;
    std::function<void()> onEnter;
  };
  // Taken when the condition holds: a bool with its value, or a trigger (consumed when taken).
  struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::string parameter;
    bool isTrigger = false;
    bool value = true;
  };

  float speed = 1;  // scaled by the game clock too

  void AddState(State state);
  void AddTransition(Transition transition);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void Play(const std::string& state);

  const std::string& currentState() const { return current; }
  float stateTime() const { return time; }
  // 0..1 through the current cycle.
  float normalizedTime() const;

  void Update() override;

 private:
  void Evaluate();
  void Enter(const std::string& state);
  const State* Find(const std::string& name) const;

  std::vector<State> states;
  std::vector<Transition> transitions;
  std::unordered_map<std::string, bool> bools;
  std::unordered_map<std::string, bool> triggers;
  std::string current;
  float time = 0;
  size_t nextEvent = 0;
};

}  // namespace engine
