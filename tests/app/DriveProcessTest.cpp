// The real `orbix drive` binary as a child process: what outside tests see.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/DriverHarness.h"

extern char** environ;

namespace orbix {
namespace {

using nlohmann::json;

// Runs the binary with `input` on stdin; returns the exit code and fills `lines` with stdout.
int RunDrive(const std::filesystem::path& dataDir, const std::string& input, std::vector<std::string>& lines) {
  const std::filesystem::path in = dataDir / "commands.txt";
  const std::filesystem::path out = dataDir / "answers.txt";
  std::ofstream(in) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string binary = ORBIX_BINARY;
  const std::string data = (dataDir / "game").string();
  const std::string resources = ORBIX_TEST_RESOURCE_DIR;
  std::vector<char*> argv{const_cast<char*>(binary.c_str()), const_cast<char*>("drive"),
                          const_cast<char*>("--data-dir"),  const_cast<char*>(data.c_str()),
                          const_cast<char*>("--resources"), const_cast<char*>(resources.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);

  std::ifstream answers(out);
  for (std::string line; std::getline(answers, line);) lines.push_back(line);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DriveProcessTest, AnswersOneJsonLinePerCommandAndExitsZeroAfterQuit) {
  const std::filesystem::path dir = testing::FreshDataDir("process");
  std::vector<std::string> lines;
  const int code = RunDrive(dir,
                            "{\"cmd\":\"launch\"}\n"
                            "{\"cmd\":\"step\",\"seconds\":1}\n"
                            "garbage\n"
                            "{\"cmd\":\"status\",\"key\":\"LaunchTime\"}\n"
                            "{\"cmd\":\"quit\"}\n"
                            "{\"cmd\":\"status\",\"key\":\"LaunchTime\"}\n",
                            lines);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(lines.size(), 5u) << "nothing but answers on stdout, none after quit";
  std::vector<json> answers;
  for (const std::string& line : lines) answers.push_back(json::parse(line));
  EXPECT_EQ(answers[0]["ok"], true);
  EXPECT_EQ(answers[1]["frames"], 60);
  EXPECT_EQ(answers[2]["ok"], false);
  EXPECT_EQ(answers[3]["value"], 1);
  EXPECT_EQ(answers[4]["ok"], true);

  lines.clear();
  EXPECT_EQ(RunDrive(dir, "{\"cmd\":\"launch\"}\n{\"cmd\":\"status\",\"key\":\"LaunchTime\"}\n", lines), 0)
      << "the end of the input ends the driver too";
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[1])["value"], 2) << "the second process found the first one's data";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace orbix
