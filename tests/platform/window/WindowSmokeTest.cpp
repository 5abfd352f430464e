// The real game in a real window on a virtual X display: `orbix play` is started under its
// own Xvfb, tapped and dragged with xdotool, and its screenshots are checked.
//
// Screenshots: --screenshot-dir with --screenshot-after-frames gives the first, SIGUSR1 and
// the F12 key ask for more. Set ORBIX_SMOKE_KEEP=1 to keep them (the path is printed).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/desktop/gl/RgbaImage.h"

extern char** environ;

namespace orbix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<fs::path> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string all = path;
  size_t start = 0;
  while (start <= all.size()) {
    const size_t end = all.find(':', start);
    const fs::path candidate = fs::path(all.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

// The orbix binary beside this test binary's build folder.
fs::path OrbixBinary() {
  if (const char* env = std::getenv("ORBIX_BINARY")) return env;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "orbix";
}

class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& output) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (!Running()) return;
    // A terminate first: Xvfb removes its lock file and socket only then, and a killed one
    // leaves its display number taken for every later run.
    ::kill(_pid, SIGTERM);
    if (!Wait(3s)) {
      ::kill(_pid, SIGKILL);
      Wait(5s);
    }
  }
  pid_t Pid() const { return _pid; }
  bool Running() {
    if (_pid <= 0 || _status) return false;
    int status = 0;
    if (::waitpid(_pid, &status, WNOHANG) == _pid) _status = status;
    return !_status;
  }
  // The wait status once it ended within `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (Running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
    return _status;
  }

 private:
  pid_t _pid = -1;
  std::optional<int> _status;
};

bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

std::vector<fs::path> Shots(const fs::path& dir) {
  std::vector<fs::path> shots;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".png") shots.push_back(e.path());
  std::sort(shots.begin(), shots.end());
  return shots;
}

RgbaImage Load(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return RgbaImage::Decode(bytes).value_or(RgbaImage());
}

// Pixels of the board area (the middle of the screen) that are not the pale sky of the
// backgrounds: saturated or dark ones, which only the cubes and the UI's badges give.
int BoardPixels(const RgbaImage& image) {
  int count = 0;
  for (int y = image.Height() / 5; y < image.Height() * 4 / 5; ++y)
    for (int x = image.Width() / 8; x < image.Width() * 7 / 8; ++x) {
      const glm::u8vec4 p = image.Pixel(x, y);
      const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
      if (hi - lo > 70 || hi < 150) ++count;
    }
  return count;
}

int DifferentPixels(const RgbaImage& a, const RgbaImage& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const glm::ivec4 d = glm::ivec4(a.Pixel(x, y)) - glm::ivec4(b.Pixel(x, y));
      if (std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 30) ++count;
    }
  return count;
}

class WindowSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _xvfb = FindOnPath("Xvfb");
    _xdotool = FindOnPath("xdotool");
    if (!_xvfb) GTEST_SKIP() << "Xvfb is not installed: the window smoke test needs a virtual X display";
    if (!_xdotool) GTEST_SKIP() << "xdotool is not installed: the window smoke test needs it to tap";
    _dir = fs::temp_directory_path() / ("orbix-window-smoke-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_dir);
    fs::create_directories(_dir / "shots");
  }
  void TearDown() override {
    if (_dir.empty()) return;
    if (std::getenv("ORBIX_SMOKE_KEEP"))
      std::printf("screenshots kept in %s\n", (_dir / "shots").c_str());
    else
      fs::remove_all(_dir);
  }

  // An X server of our own on a display number nobody uses.
  std::unique_ptr<Child> StartXvfb() {
    for (int n = 91; n < 200; ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (fs::exists(socket) || fs::exists(lock)) continue;
      _display = ":" + std::to_string(n);
      auto server = std::make_unique<Child>(
          std::vector<std::string>{_xvfb->string(), _display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
          std::vector<std::string>{}, _dir / "xvfb.log");
      if (WaitFor([&] { return fs::exists(socket) || !server->Running(); }, 10s) && server->Running()) return server;
    }
    return nullptr;
  }

  void XDoTool(const std::vector<std::string>& args) {
    std::vector<std::string> all{_xdotool->string()};
    all.insert(all.end(), args.begin(), args.end());
    Child tool(all, {"DISPLAY=" + _display}, _dir / "xdotool.log");
    ASSERT_TRUE(tool.Wait(20s)) << "xdotool did not finish";
  }

  // Screen position of a window point: the window is centred on the 1280 x 1024 screen.
  static std::string X(int x) { return std::to_string((1280 - 540) / 2 + x); }
  static std::string Y(int y) { return std::to_string((1024 - 960) / 2 + y); }

  std::optional<fs::path> _xvfb, _xdotool;
  fs::path _dir;
  std::string _display;

  // Starts `orbix play` on a data folder and waits for its first screenshot.
  std::unique_ptr<Child> Launch(const fs::path& data, const fs::path& shots) {
    fs::create_directories(shots);
    auto game = std::make_unique<Child>(
        std::vector<std::string>{_orbix.string(), "play", "--data-dir", data.string(), "--screenshot-dir",
                                 shots.string(), "--screenshot-after-frames", "150"},
        std::vector<std::string>{"DISPLAY=" + _display, "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1"},
        shots.parent_path() / (shots.filename().string() + ".log"));
    if (!WaitFor([&] { return !Shots(shots).empty() || !game->Running(); }, 90s) || !game->Running()) return nullptr;
    return game;
  }

  // Closing (SIGTERM arrives as SDL's quit) runs the quit hooks and ends cleanly.
  void ExpectCleanQuit(Child& game, const fs::path& log) {
    ::kill(game.Pid(), SIGTERM);
    const std::optional<int> status = game.Wait(20s);
    ASSERT_TRUE(status) << "orbix did not quit";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "exit status " << *status << "; see " << log;
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("OnApplicationQuit"), std::string::npos) << "the quit hooks did not run";
  }

  fs::path _orbix;
};

TEST_F(WindowSmokeTest, AFirstLaunchShowsTheBoardAndQuitsCleanly) {
  _orbix = OrbixBinary();
  ASSERT_TRUE(fs::exists(_orbix)) << _orbix << " is not built";
  std::unique_ptr<Child> server = StartXvfb();
  ASSERT_TRUE(server) << "Xvfb did not start";
  const fs::path shots = _dir / "shots" / "level1";
  std::unique_ptr<Child> game = Launch(_dir / "data1", shots);
  ASSERT_TRUE(game) << "no first screenshot; see " << shots << ".log";
  const RgbaImage first = Load(Shots(shots).front());
  ASSERT_EQ(first.Width(), 540);
  ASSERT_EQ(first.Height(), 960);
  std::printf("board pixels on level 1: %d\n", BoardPixels(first));
  EXPECT_GT(BoardPixels(first), 2000) << "the board area looks empty in " << Shots(shots)[0];
  ExpectCleanQuit(*game, shots.string() + ".log");
}

// Level 4 (the bot plays 1 to 3 first: the hand tutorial of levels 1 and 2 takes taps on
// the pointed cube only and no turning). A drag turns the block; taps across the block
// send the free cubes flying.
TEST_F(WindowSmokeTest, ADragTurnsTheBlockAndTapsSendCubesFlying) {
  _orbix = OrbixBinary();
  ASSERT_TRUE(fs::exists(_orbix)) << _orbix << " is not built";
  {
    Child bot({_orbix.string(), "play", "--autoplay", "3", "--data-dir", (_dir / "data4").string()}, {},
              _dir / "bot.log");
    const std::optional<int> status = bot.Wait(60s);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "the bot failed; see " << _dir / "bot.log";
  }
  std::unique_ptr<Child> server = StartXvfb();
  ASSERT_TRUE(server) << "Xvfb did not start";
  const fs::path shots = _dir / "shots" / "level4";
  std::unique_ptr<Child> game = Launch(_dir / "data4", shots);
  ASSERT_TRUE(game) << "no first screenshot; see " << shots << ".log";
  const RgbaImage first = Load(Shots(shots).front());
  EXPECT_GT(BoardPixels(first), 2000) << "the board area looks empty";

  std::vector<std::string> drag{"mousemove", X(150), Y(700), "mousedown", "1"};
  for (int step = 1; step <= 8; ++step)
    drag.insert(drag.end(), {"sleep", "0.05", "mousemove", X(150 + step * 30), Y(700 - step * 8)});
  drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1", "sleep", "1.5", "key", "F12"});
  XDoTool(drag);
  ASSERT_TRUE(WaitFor([&] { return Shots(shots).size() >= 2 || !game->Running(); }, 20s)) << "F12: no screenshot";
  const RgbaImage turned = Load(Shots(shots)[1]);

  std::vector<std::string> taps;
  for (int y = 400; y <= 500; y += 25)
    for (int x = 210; x <= 330; x += 30) taps.insert(taps.end(), {"mousemove", X(x), Y(y), "click", "1", "sleep", "0.15"});
  taps.insert(taps.end(), {"sleep", "2.6"});
  XDoTool(taps);
  ::kill(game->Pid(), SIGUSR1);
  ASSERT_TRUE(WaitFor([&] { return Shots(shots).size() >= 3 || !game->Running(); }, 20s)) << "SIGUSR1: no screenshot";
  const RgbaImage tapped = Load(Shots(shots)[2]);
  std::printf("level 4: board pixels %d; the drag changed %d pixels; after the taps %d board pixels\n",
              BoardPixels(first), DifferentPixels(first, turned), BoardPixels(tapped));
  EXPECT_GT(DifferentPixels(first, turned), 300) << "the drag did not turn the block";
  EXPECT_LT(BoardPixels(tapped), BoardPixels(turned) - 300) << "no cube left the block";
  ExpectCleanQuit(*game, shots.string() + ".log");
}

// Without any display, `orbix play` says why and how to play headless, and fails.
TEST(WindowWithoutDisplayTest, PlaySaysWhyAndPointsAtHeadless) {
  const fs::path orbix = OrbixBinary();
  ASSERT_TRUE(fs::exists(orbix)) << orbix << " is not built";
  const fs::path dir = fs::temp_directory_path() / ("orbix-no-display-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Child inherits the environment; these three decide whether SDL finds a display.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    ::unsetenv(name);
  }
  std::optional<int> status;
  {
    Child game({orbix.string(), "play", "--data-dir", (dir / "data").string()}, {}, dir / "out.log");
    status = game.Wait(30s);
  }
  for (const auto& [name, value] : saved)
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
  ASSERT_TRUE(status) << "orbix did not end";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) != 0) << "status " << *status;
  std::ifstream in(dir / "out.log");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("DISPLAY"), std::string::npos) << text;
  EXPECT_NE(text.find("orbix play --headless"), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orbix
