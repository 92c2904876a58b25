#pragma once
// Animation state by named parameters: game code sets bools and triggers, the animator moves
// between named states by its transitions, and states call back on entry and at their event times
// (a strike lands, a death finishes). Drawing reads the current state and its normalised time.

#include <functional>
#include <string>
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
  // Back to the state it was built in: the first state at its start, every bool and trigger off
  // (a pooled object starting a new life).
  void Rewind();

  const std::string& currentState() const;
  // The current state's place among the states (-1 before any state): cheap to compare each frame.
  int currentStateIndex() const { return current; }
  float stateTime() const { return time; }
  // 0..1 through the current cycle.
  float normalizedTime() const;

  void Update() override;

 private:
  // The frame works on indices: transitions and state successors are resolved from their names
  // once (again after a state or transition is added), and bools and triggers live in one slot
  // per parameter name, so neither the update nor the transition checks compare strings.
  static constexpr int kNone = -1;  // no state (an unknown name)
  static constexpr int kAny = -2;   // a transition from any state
  struct Parameter {
    std::string name;
    bool value = false;      // as a bool
    bool triggered = false;  // as a trigger (bools and triggers of one name are independent)
  };
  struct Resolved {
    int from;
    int to;
    size_t parameter;
    bool isTrigger;
    bool value;
  };

  void Resolve();
  void Evaluate();
  void Enter(int state);
  int FindState(const std::string& name) const;
  size_t ParameterSlot(const std::string& name);
  const Parameter* FindParameter(const std::string& name) const;

  // What the update needs of the current state, kept beside the clock: a frame of a crowd of
  // animators then reads only the animators themselves.
  void CacheCurrent();
  void CacheNextEvent();
  // Runs the events due; false when one of them changed the state.
  bool RunDueEvents();

  int current = kNone;
  float time = 0;
  size_t nextEvent = 0;
  float nextEventTime = 0;  // of events[nextEvent]; infinity when none is left
  float cycleLength = 0;
  bool cycleLoops = true;
  bool resolvedUpToDate = true;

  std::vector<State> states;
  std::vector<Transition> transitions;
  std::vector<Parameter> parameters;
  std::vector<Resolved> resolved;  // one per transition, in the same order
  std::vector<int> successors;     // each state's next, resolved
};

}  // namespace engine
