#include "engine/services/Connectivity.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {

struct Subscriber {
  int id;
  Connectivity::StatusChanged statusChanged;
  Connectivity::CheckComplete checkComplete;
  bool reported = false;  // has had its first check
};

struct ConnectivityState {
  std::vector<Subscriber> subscribers;
  int nextId = 1;
  bool connected = false;
  bool checked = false;
  bool monitoring = false;  // the periodic check is posted
  uint64_t generation = 0;
  std::vector<std::pair<int, bool>> spareTargets;  // kept room for Check's snapshot
};

ConnectivityState& State() {
  static ConnectivityState state;
  return state;
}

// The store's "DEV_OFFLINE", kept: a check reads it here, not from the store (whose reads allocate
// inside SQLite), and any change of the key or of the whole store makes the next check read it again.
struct OfflineSetting {
  Connection watch;
  bool watching = false;
  bool known = false;
  bool offline = false;
};

OfflineSetting& Setting() {
  static OfflineSetting setting;
  return setting;
}

bool StoreSaysOffline() {
  OfflineSetting& s = Setting();
  if (!s.watching) {
    // Connected before the first read, so a change right after it is not missed.
    s.watch = Prefs::Changed().Connect([](std::string_view key) {
      if (key.empty() || key == Connectivity::kOfflineKey) Setting().known = false;
    });
    s.watching = true;
  }
  if (!s.known) {
    s.offline = Prefs::GetInt(Connectivity::kOfflineKey, 0) == 1;
    s.known = true;
  }
  return s.offline;
}

Subscriber* FindSubscriber(int id) {
  for (Subscriber& s : State().subscribers)
    if (s.id == id) return &s;
  return nullptr;
}

void Check(uint64_t generation, bool periodic);

void Post(int frames, bool periodic) {
  ConnectivityState& s = State();
  if (periodic) s.monitoring = true;
  uint64_t generation = s.generation;
  MainThreadQueue::Post([generation, periodic] { Check(generation, periodic); }, frames);
}

// Subscribers that have not had a check yet get check-complete and the status; the others hear of
// the status only when it changed.
void Check(uint64_t generation, bool periodic) {
  ConnectivityState& s = State();
  if (s.generation != generation) return;
  if (periodic) s.monitoring = false;
  if (s.subscribers.empty()) return;  // nobody listens: stop until someone subscribes again

  bool online = Connectivity::SettingSaysOnline();
  bool changed = !s.checked || online != s.connected;
  s.connected = online;
  s.checked = true;
  if (changed) Log::Info("Connectivity: {}", online ? "online" : "offline");
  auto reachability = online ? Connectivity::Reachability::ReachableViaLocalAreaNetwork
                             : Connectivity::Reachability::NotReachable;

  // Handlers may subscribe or unsubscribe: walk a snapshot of the ids and call those still there.
  std::vector<std::pair<int, bool>> targets;  // id, first report
  targets.swap(s.spareTargets);
  for (Subscriber& sub : s.subscribers) {
    targets.emplace_back(sub.id, !sub.reported);
    sub.reported = true;
  }
  for (auto [id, first] : targets) {
    if (!first) continue;
    if (Subscriber* sub = FindSubscriber(id); sub && sub->checkComplete) {
      auto handler = sub->checkComplete;
      handler(online, reachability);
    }
  }
  for (auto [id, first] : targets) {
    if (!first && !changed) continue;
    if (Subscriber* sub = FindSubscriber(id); sub && sub->statusChanged) {
      auto handler = sub->statusChanged;
      handler(online);
    }
  }
  ConnectivityState& after = State();
  targets.clear();
  if (after.spareTargets.capacity() < targets.capacity()) after.spareTargets.swap(targets);
  if (periodic && after.generation == generation && !after.subscribers.empty() && !after.monitoring)
    Post(Connectivity::kRecheckFrames, true);
}

int Add(Subscriber subscriber) {
  ConnectivityState& s = State();
  subscriber.id = s.nextId++;
  int id = subscriber.id;
  s.subscribers.push_back(std::move(subscriber));
  // A new listener hears the state soon, not at the next periodic check.
  Post(Connectivity::kFirstCheckFrames, !s.monitoring);
  return id;
}

}  // namespace

int Connectivity::SubscribeStatusChanged(StatusChanged handler) {
  return Add({0, std::move(handler), {}});
}

int Connectivity::SubscribeCheckComplete(CheckComplete handler) {
  return Add({0, {}, std::move(handler)});
}

void Connectivity::Unsubscribe(int subscription) {
  auto& subs = State().subscribers;
  subs.erase(std::remove_if(subs.begin(), subs.end(), [subscription](const Subscriber& s) { return s.id == subscription; }),
             subs.end());
}

bool Connectivity::IsConnected() {
  return State().connected;
}

bool Connectivity::HasChecked() {
  return State().checked;
}

bool Connectivity::SettingSaysOnline() {
  const char* env = std::getenv(kOfflineEnvironment);
  if (env && std::strcmp(env, "1") == 0) return false;
  return !StoreSaysOffline();
}

void Connectivity::Reset() {
  ConnectivityState& s = State();
  uint64_t generation = s.generation + 1;
  s = ConnectivityState{};
  s.generation = generation;
  Setting().known = false;
}

}  // namespace engine
