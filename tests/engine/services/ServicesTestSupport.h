/*
 * Provides the fixture for the service tests, with helpers to pass frames, build UTC times and
 * read results back from the analytics file and the log. The services keep their state in statics,
 * so it is reset both before and after a test and nothing leaks into the next one.
 */
#pragma once
// A clean platform-services state per test: an empty queue, every service reset, a fresh temporary
// data folder for the analytics file, the settable UTC clock and a quiet debug log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/Connectivity.h"
#include "engine/services/Haptics.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/OnlineServices.h"
#include "engine/services/SocialService.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/UrlOpener.h"

class ServicesTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetServices();
    engine::Log::SetEchoToStderr(false);
    engine::Log::ClearRecent();
    engine::Prefs::DeleteAll();
    unsetenv(engine::Connectivity::kOfflineEnvironment);
    // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
    // writable string of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-services-XXXXXX").string();
    dataDir = mkdtemp(pattern.data());
    engine::AnalyticsService::SetDataFolder(dataDir.string());
    engine::Clock::SetUtc(At(2024, 5, 1, 12, 0, 0));
  }

  void TearDown() override {
    ResetServices();
    engine::Prefs::DeleteAll();
    unsetenv(engine::Connectivity::kOfflineEnvironment);
    std::filesystem::remove_all(dataDir);
    engine::Log::SetEchoToStderr(true);
  }

  static void ResetServices() { engine::PlatformServices::ResetAll(); }

  static void Polls(int n) {
    for (int i = 0; i < n; ++i) engine::MainThreadQueue::Poll();
  }

  // Adds the time of day to the calendar day directly in UTC, so the machine's time zone plays no
  // part.
  static engine::UtcTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    using namespace std::chrono;
    return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
  }

  // A missing file gives an empty list, the same as an empty one, because the first getline
  // already fails.
  std::vector<std::string> AnalyticsLines() const {
    std::ifstream in(dataDir / engine::AnalyticsService::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Counts occurrences, not lines. The search resumes one character after each hit, so "aa" is
  // found twice in "aaa".
  static int CountInLog(const std::string& text) {
    const std::string& log = engine::Log::Recent();
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  std::filesystem::path dataDir;
};
