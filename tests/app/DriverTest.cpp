/*
 * Runs driver scripts against a fake game and checks the exit status, the frames run, the calls
 * made and the text written. RunText parses a whole script and then runs it on a RecordingTarget,
 * whose log shows what reached the game and in which order. Other tests feed a script line by line
 * through special stream buffers, or from a file. The statuses seen here are 0 for a script that
 * ended well, 1 for a command that failed and 2 for a script that could not be read or parsed. The
 * last tests cover the lookup and comparison of dumped fields.
 */
#include "app/Driver.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Clock.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Records what the driver asked of the game. Its state dump counts frames, and "wave" goes up by
// one every 10 frames so that until has something to wait for.
class RecordingTarget : public app::DriverTarget {
 public:
  // Counts the frame as it runs, so a dump taken afterwards reports completed frames.
  void RunFrame() override {
    ++frames;
    calls.push_back("frame");
  }
  void PressKey(const std::string& key) override { calls.push_back("key " + key); }
  bool Tap(const std::string& path) override { return Control("tap", path); }
  bool Press(const std::string& path) override { return Control("press", path); }
  bool Release(const std::string& path) override { return Control("release", path); }
  // The pixels are cut to whole numbers to keep the log readable: 225 is logged as "225", where
  // the double would give "225.000000".
  void Click(double x, double y) override { calls.push_back("click " + std::to_string(static_cast<int>(x)) + " " +
                                                            std::to_string(static_cast<int>(y))); }
  // With 5, the window counts as closed from the end of the fifth frame on.
  bool Closed() const override { return closeAfterFrames >= 0 && frames >= closeAfterFrames; }
  json StateDump() override {
    // A test's own fields go in first, so the two counters below win if a name is the same.
    json dump = extra;
    dump["frames"] = frames;
    // Integer division: after 29 frames the wave is 2, after 30 it is 3.
    dump["wave"] = frames / 10;
    return dump;
  }
  bool Screenshot(const std::string& file) override {
    calls.push_back("screenshot " + file);
    // One file name is set aside to play a failed write; the attempt is logged all the same.
    return file != "unwritable.png";
  }
  void Quit() override {
    ++quits;
    calls.push_back("quit");
  }

  // Calls other than frames, in order.
  std::vector<std::string> Events() const {
    // Leaves the frames out so that long runs can be compared by a short list; tests that care
    // about the order of frames read the full log instead.
    std::vector<std::string> events;
    for (const std::string& c : calls)
      if (c != "frame") events.push_back(c);
    return events;
  }

  long frames = 0;
  // The player closes the window once this many frames have run (-1: never).
  long closeAfterFrames = -1;
  int quits = 0;
  std::vector<std::string> calls;
  json extra = json::object();

 private:
  // Shared by tap, press and release. The request is logged before the answer, so a failed one
  // still shows up; a single reserved path stands for a control that does not exist.
  bool Control(const std::string& what, const std::string& path) {
    calls.push_back(what + " " + path);
    return path != "noSuchControl";
  }
};

struct ScriptRun {
  int status;
  std::string out;
  std::string err;
};

// Parses everything before running anything. The parse check is not fatal, so a faulty script in a
// test is reported and whatever was parsed still runs.
ScriptRun RunText(RecordingTarget& target, const std::string& text) {
  std::istringstream in(text);
  app::Script script = app::ParseScript(in);
  EXPECT_TRUE(script.Ok()) << script.error;
  std::ostringstream out, err;
  int status = app::RunScript(target, script.commands, out, err);
  return {status, out.str(), err.str()};
}

TEST(Driver, RunsCommandsWithTheirFrameCounts) {
  // Expected results of one script; an empty error text means that nothing at all may be written
  // to the error stream.
  struct Case {
    const char* script;
    int status;
    long frames;
    std::vector<std::string> events;
    const char* err;
  };
  // Time converts at 60 frames a second: "wait 0.5" runs 30 frames, and "wait 0.01", which is 0.6
  // of a frame, runs 1. "until wave 3" stops after 30 frames, when 30 / 10 reaches 3, and "until
  // wave 99 0.5" gives up after 30 frames with the wave at 3. A key takes one frame, a tap, press
  // or release none. A script that ends well quits the game once; a failed command stops it
  // without a quit.
  const std::vector<Case> cases = {
      {"frames 3\nframes 0\n", 0, 3, {"quit"}, ""},
      {"wait 0.5\n", 0, 30, {"quit"}, ""},
      {"wait 0.01\n", 0, 1, {"quit"}, ""},
      {"wait 0\n", 0, 0, {"quit"}, ""},
      {"key Space\n", 0, 1, {"key Space", "quit"}, ""},
      {"tap homeTab\npress gameSpeedBtn\nrelease gameSpeedBtn\n", 0, 0,
       {"tap homeTab", "press gameSpeedBtn", "release gameSpeedBtn", "quit"}, ""},
      {"tap noSuchControl\nframes 5\n", 1, 0, {"tap noSuchControl"}, "script line 1: tap noSuchControl"},
      {"frames 1\npress noSuchControl\n", 1, 1, {"press noSuchControl"}, "script line 2: press noSuchControl"},
      {"release noSuchControl\n", 1, 0, {"release noSuchControl"}, "release noSuchControl"},
      // An explicit quit ends the script; the end does not quit a second time.
      {"frames 2\nquit\nframes 5\n", 0, 2, {"quit"}, ""},
      {"screenshot a.png\n", 0, 0, {"screenshot a.png", "quit"}, ""},
      {"screenshot unwritable.png\n", 1, 0, {"screenshot unwritable.png"}, "screenshot unwritable.png"},
      {"until wave 3\n", 0, 30, {"quit"}, ""},
      {"until wave 0\n", 0, 0, {"quit"}, ""},
      {"until wave 99 0.5\n", 1, 30, {}, "until wave 99: timed out after 0.5 s; wave is 3"},
      {"until state WIN 0.1\n", 1, 6, {}, "state is missing"},
      {"frames 20\nexpect wave 2\nexpect frames 20.0\n", 0, 20, {"quit"}, ""},
      {"frames 20\nexpect wave 3\n", 1, 20, {}, "script line 2: expect wave: wanted 3, got 2"},
      {"expect turret.hp 100\n", 1, 0, {}, "expect turret.hp: wanted 100, got missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A fresh target for each script, as the counts and the log add up over its lifetime.
    RecordingTarget target;
    ScriptRun run = RunText(target, c.script);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(target.frames, c.frames);
    EXPECT_EQ(target.Events(), c.events);
    // Empty needs its own branch, because searching for an empty string succeeds in any text.
    if (*c.err == '\0')
      EXPECT_EQ(run.err, "");
    else
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

TEST(Driver, ClickGoesToTheGameWithItsPixels) {
  RecordingTarget target;
  EXPECT_EQ(RunText(target, "click 225 400\n").status, 0);
  EXPECT_EQ(target.Events(), (std::vector<std::string>{"click 225 400", "quit"}));
}

// The game has already quit (and saved) when its window closes; the script stops there with 0
// and nothing after the close runs.
TEST(Driver, AWindowClosedDuringTheScriptEndsItWithoutAnotherQuit) {
  // The close falls inside each kind of command that runs frames. In the last script four frames
  // pass first, so the fifth is the one run by the key.
  for (const char* script : {"frames 100\nscreenshot a.png\n", "wait 10\nscreenshot a.png\n",
                             "until wave 99\nscreenshot a.png\n", "frames 4\nkey Space\nscreenshot a.png\n"}) {
    SCOPED_TRACE(script);
    RecordingTarget target;
    target.closeAfterFrames = 5;
    EXPECT_EQ(RunText(target, script).status, 0);
    // No frame runs after the close, however many the command still had to go.
    EXPECT_EQ(target.frames, 5);
    EXPECT_EQ(target.quits, 0);
    for (const std::string& event : target.Events()) EXPECT_EQ(event.find("screenshot"), std::string::npos);
  }
}

TEST(Driver, KeyIsPressedForExactlyTheNextFrame) {
  RecordingTarget target;
  RunText(target, "frames 1\nkey R\nframes 1\n");
  // The first frame belongs to "frames 1", the second is the key's own and follows the press
  // directly, and the third comes from the last command.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"frame", "key R", "frame", "frame", "quit"}));
}

TEST(Driver, DumpWritesTheStateToStdoutOrAFile) {
  const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "rw-driver-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()));
  }();
  RecordingTarget target;
  // The text includes a two-byte UTF-8 character, which must come through the dump unchanged.
  target.extra = {{"toast", "caf\xc3\xa9"}, {"turret", {{"hp", 12.5}}}};
  const std::string file = (dir / "state.json").string();
  // No frame runs between the two dumps, so both must hold the same state.
  ScriptRun run = RunText(target, "frames 4\ndump -\ndump " + file + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // One line, so that a program reading the pipe line by line gets the whole dump at once.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  const json fromStdout = json::parse(run.out);
  EXPECT_EQ(fromStdout["frames"], 4);
  EXPECT_EQ(fromStdout["turret"]["hp"], 12.5);
  EXPECT_EQ(fromStdout["toast"], "caf\xc3\xa9");
  std::ifstream in(file);
  // Compared as parsed JSON, so the file may be laid out differently from the single line on
  // stdout.
  EXPECT_EQ(json::parse(in), fromStdout);

  RecordingTarget other;
  // The folder does not exist, so the dump fails and the frames after it must not run.
  run = RunText(other, "dump " + (dir / "no/such/folder/x.json").string() + "\nframes 3\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(other.frames, 0);
  EXPECT_NE(run.err.find("cannot write dump"), std::string::npos) << run.err;
  fs::remove_all(dir);
}

TEST(Driver, ClockMovesTheUtcClockWithoutFrames) {
  const engine::UtcTime start = engine::UtcTime(std::chrono::seconds(1772460309));
  // Pins the clock to a fixed time, so that the sum below comes out exactly.
  engine::Clock::SetUtc(start);
  RecordingTarget target;
  EXPECT_EQ(RunText(target, "clock +60\nclock 0.5\n").status, 0);
  // 60 s and 0.5 s make 60500 ms; the plus sign is optional.
  EXPECT_EQ(engine::Clock::UtcNow() - start, std::chrono::milliseconds(60500));
  EXPECT_EQ(target.frames, 0);

  // A clock still following the system clock becomes settable, from where it is now.
  engine::Clock::UseSystemClock();
  const engine::UtcTime before = engine::Clock::UtcNow();
  RunText(target, "clock +86400\n");
  EXPECT_TRUE(engine::Clock::IsSettable());
  // At least, not exactly, 24 hours: real time goes on between reading the clock and the command
  // that moves it.
  EXPECT_GE(engine::Clock::UtcNow() - before, std::chrono::hours(24));
  // The clock is shared by the whole process, so it is handed back to the system for the tests
  // that follow.
  engine::Clock::UseSystemClock();
}

// Hands out one chunk of input at a time and, before each chunk after the first, records what the
// driver had done by then: a driver that reads ahead before running shows up here.
class ChunkedInput : public std::streambuf {
 public:
  ChunkedInput(std::vector<std::string> parts, std::function<void()> hook)
      : chunks(std::move(parts)), beforeChunk(std::move(hook)) {}

 protected:
  // The stream calls this whenever it has used up the current chunk, that is, when the driver asks
  // for more input.
  int_type underflow() override {
    if (next >= chunks.size()) return traits_type::eof();
    // Nothing has run before the first chunk, and the end of input does not trigger the hook
    // either, so three chunks give two records.
    if (next > 0) beforeChunk();
    // A reference, not a copy: the stream goes on reading from this memory after the method
    // returns, so the string has to live in the member.
    std::string& chunk = chunks[next++];
    setg(chunk.data(), chunk.data(), chunk.data() + chunk.size());
    // Returns the first character without consuming it, so a chunk must not be empty. The
    // conversion keeps a character with the top bit set from being taken for the end of input.
    return traits_type::to_int_type(chunk[0]);
  }

 private:
  std::vector<std::string> chunks;
  std::function<void()> beforeChunk;
  size_t next = 0;
};

// Counts flushes, to tell "written" from "written and flushed".
class FlushCounter : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  // Flushing an ostream ends up here, while plain writes do not.
  int sync() override {
    ++flushes;
    return std::stringbuf::sync();
  }
};

TEST(Driver, InteractiveRunsEachLineBeforeReadingTheNext) {
  RecordingTarget target;
  FlushCounter outBuffer;
  std::ostream out(&outBuffer);
  std::ostringstream err;
  std::vector<long> framesSeen;
  std::vector<std::string> outSeen;
  std::vector<int> flushesSeen;
  // The hook writes to the locals above by reference, so they have to be declared before the
  // input.
  ChunkedInput input({"frames 2\n", "dump -\n", "frames 3\n"}, [&] {
    framesSeen.push_back(target.frames);
    outSeen.push_back(outBuffer.str());
    flushesSeen.push_back(outBuffer.flushes);
  });
  std::istream in(&input);

  EXPECT_EQ(app::RunScriptInteractive(target, in, out, err), 0);
  // Two frames had run when the second line was asked for; the dump added none, so the third line
  // finds two as well.
  EXPECT_EQ(framesSeen, (std::vector<long>{2, 2}));
  ASSERT_EQ(outSeen.size(), 2u);
  EXPECT_EQ(outSeen[0], "");
  EXPECT_EQ(json::parse(outSeen[1])["frames"], 2);
  // The dump was flushed before the next line was read; a program that waits for the answer before
  // sending more would otherwise hang.
  EXPECT_GT(flushesSeen[1], flushesSeen[0]);
  EXPECT_EQ(target.frames, 5);
  // The end of the input counts as the end of the script and quits the game once.
  EXPECT_EQ(target.quits, 1);
}

TEST(Driver, InteractiveStopsWithTwoAtABadLineAfterRunningTheGoodOnes) {
  RecordingTarget target;
  std::istringstream in("frames 2\n\n# note\nthis-is-no-command\nframes 5\n");
  std::ostringstream out, err;
  EXPECT_EQ(app::RunScriptInteractive(target, in, out, err), 2);
  EXPECT_EQ(target.frames, 2);
  EXPECT_EQ(target.quits, 0);
  EXPECT_EQ(err.str(), "script line 4: unknown command 'this-is-no-command'\n");
}

TEST(Driver, ScriptFileIsCheckedWholeBeforeAnythingRuns) {
  std::string pattern = (fs::temp_directory_path() / "rw-driver-XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  std::ofstream(dir / "bad.txt") << "frames 10\nthis-is-no-command\n";
  std::ofstream(dir / "good.txt") << "frames 10\n";

  RecordingTarget target;
  std::ostringstream out, err;
  // The good first line must not run: unlike interactive input, a file is rejected as a whole.
  EXPECT_EQ(app::RunScriptSource(target, (dir / "bad.txt").string(), out, err), 2);
  EXPECT_EQ(target.frames, 0);
  EXPECT_NE(err.str().find("script line 2"), std::string::npos) << err.str();

  // A file that cannot be opened gives the same status as one that cannot be parsed.
  EXPECT_EQ(app::RunScriptSource(target, (dir / "missing.txt").string(), out, err), 2);
  EXPECT_EQ(target.frames, 0);

  EXPECT_EQ(app::RunScriptSource(target, (dir / "good.txt").string(), out, err), 0);
  EXPECT_EQ(target.frames, 10);
  EXPECT_EQ(target.quits, 1);
  fs::remove_all(dir);
}

TEST(Driver, FindFieldFollowsDottedPaths) {
  const json dump = json::parse(R"({"turret": {"hp": 80, "state": "IDLE"}, "views": {"HomeView": true},
                                    "bestWaves": [3, 7], "empty": {}})");
  struct Case {
    const char* path;
    std::string found;  // compact JSON, or "" for missing
  };
  // Array positions count from zero, so "bestWaves.1" is the second entry, 7, and 2 is past the
  // end. A path also finds nothing when it goes below a plain value or ends in a dot.
  const std::vector<Case> cases = {
      {"turret.hp", "80"},     {"turret.state", "\"IDLE\""}, {"views.HomeView", "true"},
      {"bestWaves.1", "7"},    {"bestWaves", "[3,7]"},       {"bestWaves.2", ""},
      {"bestWaves.x", ""},     {"bestWaves.-1", ""},         {"turret.hp.x", ""},
      {"views.GameView", ""},  {"turret.", ""},              {"nothing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const json* field = app::FindField(dump, c.path);
    // Null stands for a missing field, which the table writes as an empty string.
    EXPECT_EQ(field ? field->dump() : "", c.found);
  }
}

TEST(Driver, FieldEqualsComparesAsJson) {
  struct Case {
    json field;
    const char* value;
    bool equal;
  };
  // Fractions match within a small relative tolerance: 100.001 is off by 1 part in 100000 and
  // fails, 100.00001 by 1 in 10 million and passes. 0.1f needs this, as widening it to double
  // gives about 0.1000000015. A string field matches its bare text or its quoted JSON form, but a
  // number never matches a quoted one.
  const std::vector<Case> cases = {
      {7, "7", true},
      {7, "7.0", true},
      {7.0, "7", true},
      {0.1f, "0.1", true},
      {100.001, "100", false},
      {100.00001, "100", true},
      {1e9 + 0.5, "1000000000.5", true},
      {0, "0", true},
      {0, "-0", true},
      // Whole numbers exactly: a relative epsilon would call these equal.
      {123456789012345LL, "123456789012346", false},
      {123456789012345LL, "123456789012345", true},
      {7, "seven", false},
      {7, "true", false},
      {7, "\"7\"", false},
      {true, "true", true},
      {false, "false", true},
      {true, "false", false},
      {true, "1", false},
      {"WIN", "WIN", true},
      {"WIN", "win", false},
      {"5", "5", true},
      {"true", "true", true},
      {"Not enough gold", "Not enough gold", true},
      {"x y", "\"x y\"", true},
      {"", "\"\"", true},
      {nullptr, "null", true},
      {json::array({3, 7}), "[3,7]", true},
      {json::object(), "{}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field.dump() + " vs " + c.value);
    EXPECT_EQ(app::FieldEquals(&c.field, c.value), c.equal);
  }
  // A missing field equals nothing, not even the word that FieldText prints in its place.
  EXPECT_FALSE(app::FieldEquals(nullptr, "missing"));
  EXPECT_EQ(app::FieldText(nullptr), "missing");
  const json text = "Wave 3";
  // Strings are shown without their JSON quotes.
  EXPECT_EQ(app::FieldText(&text), "Wave 3");
}

}  // namespace
