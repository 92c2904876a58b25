/*
 * Measures the start-up as a chain of intervals on the steady clock and logs them. One shared
 * state holds the moment main began, the end of the last phase and the time the process ran before
 * main; MainEntered fills it, each Phase call logs the time since the last one and moves the mark,
 * and FirstFrameShown logs the total once.
 */
#include "app/StartupTimes.h"

#include <chrono>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include <time.h>
#include <unistd.h>

#include "engine/Log.h"

namespace app {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct TimesState {
  bool mainEntered = false;
  SteadyClock::time_point main;
  // The end of the previous phase, or main's start before the first one.
  SteadyClock::time_point last;
  double beforeMainMs = -1;  // unknown
  bool firstFrameLogged = false;
};

TimesState& State() {
  static TimesState state;
  return state;
}

double Ms(SteadyClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// How long the process ran before main(): its start time (field 22 of /proc/self/stat, in clock
// ticks since boot) against the boot-time clock now. -1 where the system does not say.
double BeforeMainMs() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');  // the command name may hold spaces and parentheses
  if (close == std::string::npos) return -1;
  // Skipping the ')' and the space after it leaves the stream at field 3, which is why the count
  // below starts at 3.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) startTicks = std::stoull(field);
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  // startTicks is still 0 when the line ended before field 22.
  if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  // At 100 ticks per second, 12345 ticks are 123450 ms, and the result is exact only to 10 ms.
  const double startMs = static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
  return nowMs >= startMs ? nowMs - startMs : -1;
}

// Lets Phase and SinceMain work without MainEntered: the first call then stands in for main's
// start.
void EnsureMain() {
  TimesState& s = State();
  if (s.mainEntered) return;
  s.mainEntered = true;
  s.main = s.last = SteadyClock::now();
}

}  // namespace

void StartupTimes::MainEntered() {
  TimesState& s = State();
  // Clearing the flag makes EnsureMain take a new start time even if an earlier call had already
  // set one.
  s.mainEntered = false;
  EnsureMain();
  try {
    s.beforeMainMs = BeforeMainMs();
  } catch (const std::exception&) {
    s.beforeMainMs = -1;  // an unreadable stat line: the figure is just unknown
  }
}

void StartupTimes::Phase(std::string_view phase) {
  Phase(phase, {});
}

void StartupTimes::Phase(std::string_view phase, std::string_view note) {
  EnsureMain();
  TimesState& s = State();
  const auto now = SteadyClock::now();
  const double ms = Ms(now - s.last);
  // Moved before the line is logged, so the cost of logging falls into the next phase and no time
  // is lost between phases. Calls 5 ms and 12 ms after main log 5.0 and 7.0.
  s.last = now;
  if (note.empty()) engine::Log::Info("startup: {} {:.1f} ms", phase, ms);
  else engine::Log::Info("startup: {} {:.1f} ms ({})", phase, ms, note);
}

void StartupTimes::FirstFrameShown() {
  TimesState& s = State();
  if (s.firstFrameLogged) return;
  s.firstFrameLogged = true;
  const double sinceMain = SinceMain();
  // With 40 ms before main and 200 ms since, the line says 240.0 ms; an unknown figure, -1, must
  // not enter the sum.
  if (s.beforeMainMs >= 0) {
    engine::Log::Info("startup: first frame shown {:.1f} ms after the process started ({:.0f} ms before main, "
                      "to a scheduler tick)",
                      sinceMain + s.beforeMainMs, s.beforeMainMs);
  } else {
    engine::Log::Info("startup: first frame shown {:.1f} ms after main", sinceMain);
  }
}

double StartupTimes::SinceMain() {
  EnsureMain();
  return Ms(SteadyClock::now() - State().main);
}

}  // namespace app
