// The whole game in play: the real program, headless under its fixed clock,
// is taken through the menus into a room and left there while its actors go
// about their business. realtime_x is the game's 62 ms frame period over the
// wall time one frame of play took, the whole program counted (the harness's
// lock-step included), so 200 means the program could play 200 games at
// once. Loading is left out: the time runs from a settled frame in the room
// to the last frame.
//
// Rooms: chapter 1's, reached by NEW GAME without a saved game, and the
// costliest of the ten chapters' first rooms to draw (chapter 10's: the crowd
// in the mill under a conversation's band), reached from a saved game that
// has every chapter open.
// Pin the cores (taskset) when comparing runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/BuildPaths.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double framePeriodMs = 62.0;
constexpr uint32_t settleFrames = 100;  // the room's first frames: music, fades, one-off work
constexpr uint32_t playedFrames = 2000;

// A data folder of its own, removed afterwards.
class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "game-play-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
  }
  ~DataFolder() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  bool ok() const { return !root_.empty(); }
  std::filesystem::path data() const { return root_ / "data"; }
  std::filesystem::path script() const { return root_ / "script.txt"; }

  // A settings record with chapters 1..open open, as the game writes it.
  void openChapters(int open) const {
    std::filesystem::create_directories(data());
    std::string record(35, '\0');
    record[0] = char(6);
    record[7] = char(open);
    std::ofstream(data() / "rms_quendrill.db.rec1.db", std::ios::binary) << record;
  }

 private:
  std::filesystem::path root_;
};

// The menus to chapter's first room (the sound question, the title, then NEW
// GAME or the chapter list), then a wait until the room is played.
std::string menusTo(int chapter) {
  std::string script = "200 tap 400 255\n270 tap 400 240\n340 tap 400 135\n";
  if (chapter == 1) return script + "341 wait state 14\n";
  int frame = 420;
  for (int k = 1; k < chapter; ++k, frame += 8) script += std::to_string(frame) + " tap 400 410\n";
  script += std::to_string(frame) + " key down F1\n" + std::to_string(frame + 1) + " key up F1\n";
  return script + std::to_string(frame + 2) + " wait state 14\n";
}

// When a log line arrived: the wall clock, and the processor time all the
// program's threads had used by then.
struct Stamp {
  Clock::time_point wall;
  double cpuSeconds;
};

// Processor time of a running process from /proc, to the kernel's tick.
double cpuSecondsOf(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t afterName = text.rfind(')');
  if (afterName == std::string::npos) return 0;
  std::istringstream fields(text.substr(afterName + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int k = 3; k <= 15 && fields >> field; ++k) {
    if (k == 14) user = std::stoull(field);
    if (k == 15) system = std::stoull(field);
  }
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

struct LineTimes {
  std::vector<std::pair<Stamp, std::string>> lines;
  int exitStatus = -1;

  std::optional<Stamp> stampOf(const std::string& start) const {
    for (const auto& [stamp, line] : lines)
      if (line.rfind(start, 0) == 0) return stamp;
    return std::nullopt;
  }
  std::optional<uint32_t> frameOf(const std::string& start, const std::string& end) const {
    for (const auto& [stamp, line] : lines) {
      if (line.rfind(start, 0) == 0 && line.find(end) != std::string::npos)
        return uint32_t(std::stoul(line.substr(start.size())));
    }
    return std::nullopt;
  }
};

// Runs the program and stamps each line of its log as it arrives.
LineTimes runGame(const std::vector<std::string>& arguments) {
  LineTimes result;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // A window namespace of its own: a copy of the game already running for
  // this user (a player's, a test's) would otherwise take this run's place.
  std::vector<std::string> environment = {"QUENDRILL_INSTANCE_NAMESPACE=game-play-bench-" + std::to_string(getpid())};
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (std::string(*variable).rfind("QUENDRILL_INSTANCE_NAMESPACE=", 0) != 0) environment.push_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return result;
  }
  std::string pending;
  char buffer[4096];
  for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    const Stamp now{Clock::now(), cpuSecondsOf(child)};
    pending.append(buffer, size_t(count));
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
      result.lines.emplace_back(now, pending.substr(0, end));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// QUENDRILL_PROGRAM names another build of the program, so that two builds
// can be measured one after the other under the same load.
std::string programPath() {
  const char* other = std::getenv("QUENDRILL_PROGRAM");
  return other != nullptr && *other != '\0' ? other : QUENDRILL_EXECUTABLE;
}

std::vector<std::string> programArguments(const DataFolder& folder, uint32_t frames) {
  return {programPath(), "--installed", std::filesystem::path(QUENDRILL_DATA_BAR).parent_path().string(),
          "--data",             folder.data().string(),
          "--headless",         "--clock",
          "0",                  "--frames",
          std::to_string(frames), "--input",
          folder.script().string()};
}

// state.range(0): the chapter whose first room is played.
void BM_GameInPlay(benchmark::State& state) {
  const int chapter = int(state.range(0));
  DataFolder folder;
  if (!folder.ok()) return state.SkipWithError("no temporary folder");
  if (chapter > 1) folder.openChapters(10);
  std::ofstream(folder.script()) << menusTo(chapter);

  // Under the fixed clock every run reaches the room at the same frame.
  const LineTimes probe = runGame(programArguments(folder, 3000));
  const std::optional<uint32_t> base = probe.frameOf("Harness: frame ", "GameState 14, the script goes on");
  if (!base) return state.SkipWithError("the game never reached the room");
  const uint32_t from = *base + settleFrames, last = from + playedFrames;

  std::vector<std::string> arguments = programArguments(folder, last);
  arguments.insert(arguments.end(), {"--where", std::to_string(from)});
  std::vector<double> msPerFrame, cpuMsPerFrame;
  for (auto _ : state) {
    const LineTimes run = runGame(arguments);
    const auto start = run.stampOf("Harness: frame " + std::to_string(from) + ": ");
    const auto end = run.stampOf("Harness: the script ends at frame " + std::to_string(last));
    if (!start || !end || run.exitStatus != 0) return state.SkipWithError("the run did not play its frames");
    const double ms = std::chrono::duration<double, std::milli>(end->wall - start->wall).count() / playedFrames;
    msPerFrame.push_back(ms);
    cpuMsPerFrame.push_back((end->cpuSeconds - start->cpuSeconds) * 1000.0 / playedFrames);
    state.SetIterationTime(ms / 1000.0);
  }
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  state.counters["ms_per_frame"] = median(msPerFrame);
  state.counters["realtime_x"] = framePeriodMs / median(msPerFrame);
  // The same from the processor time the program's threads used, which
  // other work on a loaded machine disturbs less than the wall clock.
  state.counters["cpu_ms_per_frame"] = median(cpuMsPerFrame);
  state.counters["cpu_realtime_x"] = framePeriodMs / median(cpuMsPerFrame);
  state.counters["room_frame"] = double(*base);
}
BENCHMARK(BM_GameInPlay)->Arg(1)->Arg(10)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
