// A writer process is SIGKILLed at random moments while it rewrites a preference and a
// save-file key with large values; every value read back must be the one it last
// reported as written or the one it was writing, whole, and no file may fail to parse.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace orbix {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 200;
constexpr size_t kPayloadBytes = 16 * 1024;
constexpr const char* kFile = "kill.dat";
constexpr const char* kKey = "Payload";

// "n:" followed by letters that depend on n and the position, so a mix of two values or a
// torn write does not pass for either.
std::string Payload(uint64_t n) {
  std::string s = std::to_string(n) + ":";
  s.reserve(kPayloadBytes);
  while (s.size() < kPayloadBytes) s.push_back(char('a' + (n * 31 + s.size() * 7) % 26));
  return s;
}

// The number a payload was made from; nullopt for anything that is not a whole payload.
// 0 stands for "never written".
std::optional<uint64_t> Decode(const std::string& stored) {
  if (stored.empty()) return 0;
  size_t colon = stored.find(':');
  if (colon == std::string::npos) return std::nullopt;
  uint64_t n = std::strtoull(stored.substr(0, colon).c_str(), nullptr, 10);
  if (stored != Payload(n)) return std::nullopt;
  return n;
}

// Reports 0 once the files are open, then each number it finished writing to both keys.
[[noreturn]] void RunWriter(const fs::path& dir, uint64_t last, int reportFd) {
  alarm(10);  // never outlive a parent that failed to kill us
  Storage storage(dir);
  SaveFile& file = storage.File(kFile);
  const uint64_t ready = 0;
  if (write(reportFd, &ready, sizeof ready) != ssize_t(sizeof ready)) _exit(3);
  for (uint64_t n = last + 1;; ++n) {
    std::string payload = Payload(n);
    storage.Prefs().SetString(kKey, payload);
    file.Set(kKey, payload);
    if (!file.Sync()) _exit(2);
    if (write(reportFd, &n, sizeof n) != ssize_t(sizeof n)) _exit(3);
  }
}

struct ReadBack {
  std::optional<uint64_t> pref;
  std::optional<uint64_t> file;
  size_t errors = 0;
};

struct Writer {
  pid_t pid = -1;
  int reports = -1;
};

// Starts a writer and waits until it has opened its files, so the kill lands in writing.
Writer StartWriter(const fs::path& dir, uint64_t last) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    RunWriter(dir, last, fds[1]);
  }
  close(fds[1]);
  uint64_t ready = 1;
  if (child < 0 || read(fds[0], &ready, sizeof ready) != ssize_t(sizeof ready) || ready != 0) {
    close(fds[0]);
    return {};
  }
  return Writer{child, fds[0]};
}

// Kills the writer; answers how it ended and the last number it reported.
std::optional<uint64_t> KillWriter(Writer& writer, int& status) {
  kill(writer.pid, SIGKILL);
  waitpid(writer.pid, &status, 0);
  std::optional<uint64_t> reported;
  uint64_t n = 0;
  while (read(writer.reports, &n, sizeof n) == ssize_t(sizeof n)) reported = n;
  close(writer.reports);
  return reported;
}

ReadBack Reopen(const fs::path& dir) {
  ReadBack out;
  uint64_t listener = Log::AddListener([&](LogType type, std::string_view) {
    if (type == LogType::Error) ++out.errors;
  });
  Storage storage(dir);
  out.pref = Decode(storage.Prefs().GetString(kKey));
  out.file = Decode(storage.File(kFile).Get(kKey, ""));
  Log::RemoveListener(listener);
  return out;
}

TEST(StorageKill, EveryValueReadAfterAKillIsTheOldOrTheNewOne) {
  std::string pattern = (fs::temp_directory_path() / "orbix-kill-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path tmpFile = dir / (std::string(kFile) + ".tmp");
  const fs::path tmpPrefs = dir / (std::string(Storage::kPreferencesFileName) + ".tmp");

  // How long one write of both keys takes here (build type and disk vary a lot), so the
  // kills spread over about three of them.
  uint64_t prefValue = 0, fileValue = 0;
  double cycleMicros = 0;
  {
    Writer writer = StartWriter(dir, 0);
    ASSERT_GE(writer.pid, 0);
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t n = 0;
    for (int i = 0; i < 5; ++i) ASSERT_EQ(read(writer.reports, &n, sizeof n), ssize_t(sizeof n));
    cycleMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 5;
    int status = 0;
    KillWriter(writer, status);
    ReadBack calibrated = Reopen(dir);
    ASSERT_TRUE(calibrated.pref && calibrated.file);
    prefValue = *calibrated.pref;
    fileValue = *calibrated.file;
  }
  std::mt19937 random(std::random_device{}());
  // Capped so that a slow machine still finishes in seconds.
  std::uniform_int_distribution<int> delayMicros(0, int(std::min(cycleMicros * 3, 40000.0)));
  int roundsWithProgress = 0, killedMidReplace = 0, killedBetweenKeys = 0;
  const auto start = std::chrono::steady_clock::now();

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const uint64_t last = std::max(prefValue, fileValue);
    // A temporary left by the previous kill would count this round as killed mid-replace.
    fs::remove(tmpFile);
    fs::remove(tmpPrefs);
    Writer writer = StartWriter(dir, last);
    ASSERT_GE(writer.pid, 0) << "the writer did not start";
    timespec wait{0, long(delayMicros(random)) * 1000};
    nanosleep(&wait, nullptr);
    int status = 0;
    std::optional<uint64_t> reported = KillWriter(writer, status);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;

    if (fs::exists(tmpFile) || fs::exists(tmpPrefs)) ++killedMidReplace;

    ReadBack now = Reopen(dir);
    ASSERT_EQ(now.errors, 0u) << "a file did not parse after the kill";
    ASSERT_TRUE(now.pref.has_value()) << "the preference holds a torn or mixed value";
    ASSERT_TRUE(now.file.has_value()) << "the save file holds a torn or mixed value";
    // Old: what was complete before the kill (the last report, or what the round began
    // with). New: the value being written when the kill came.
    const uint64_t next = (reported ? *reported : last) + 1;
    const uint64_t oldPref = reported ? *reported : prefValue;
    const uint64_t oldFile = reported ? *reported : fileValue;
    EXPECT_TRUE(*now.pref == oldPref || *now.pref == next) << *now.pref << " not in {" << oldPref << ", " << next << "}";
    EXPECT_TRUE(*now.file == oldFile || *now.file == next) << *now.file << " not in {" << oldFile << ", " << next << "}";
    EXPECT_FALSE(*now.file == next && *now.pref != next) << "the preference is written first";
    if (HasFailure()) break;

    if (*now.pref != *now.file) ++killedBetweenKeys;
    if (std::max(*now.pref, *now.file) > last) ++roundsWithProgress;
    prefValue = *now.pref;
    fileValue = *now.file;
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("[ kill test ] write cycle %.0f us; %d rounds in %.1f s: %d made progress, %d killed mid-replace, %d between keys, last %llu\n",
              cycleMicros, kRounds, seconds, roundsWithProgress, killedMidReplace, killedBetweenKeys,
              static_cast<unsigned long long>(std::max(prefValue, fileValue)));
  // Without these the test would only have killed an idle or not yet started writer.
  EXPECT_GT(roundsWithProgress, kRounds / 10);
  EXPECT_GT(killedMidReplace, 0);
  EXPECT_FALSE(fs::exists(dir / (std::string(kFile) + ".corrupt")));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orbix
