#include "shell/platform/VantLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbix {
namespace {

struct Sender {};

// Collects the engine log's lines for one test; stderr stays quiet meanwhile.
class LogCapture {
 public:
  LogCapture() {
    Log::SetOutput(nullptr);
    _id = Log::AddListener([this](LogType type, std::string_view line) { lines.push_back({type, std::string(line)}); });
  }
  ~LogCapture() {
    Log::RemoveListener(_id);
    Log::SetOutput(stderr);
  }
  std::vector<std::pair<LogType, std::string>> lines;

 private:
  uint64_t _id;
};

TEST(VantLog, BuildsTaggedLines) {
  LogCapture capture;
  Sender sender;
  VantLog::Log(&sender, "Tag", "value {0} and {1}", 3, "x");
  VantLog::Log(sender, "", "plain {{braces}}");
  VantLog::StaticLog("Adjust", "Init {0}", true);
  VantLog::StaticLog("", "no tag");
  VantLog::Warning(&sender, "W", "careful");
  VantLog::StaticError("E", "{0:02}", 7);
  const std::vector<std::pair<LogType, std::string>> expected = {
      {LogType::Log, "[Vant-Orbix] [Tag] [Sender] value 3 and x"},
      {LogType::Log, "[Vant-Orbix] [Sender] plain {braces}"},
      {LogType::Log, "[Vant-Orbix] [Adjust] Init True"},
      {LogType::Log, "[Vant-Orbix] no tag"},
      {LogType::Warning, "[Vant-Orbix] [W] [Sender] careful"},
      {LogType::Error, "[Vant-Orbix] [E] 07"},
  };
  EXPECT_EQ(capture.lines, expected);
}

TEST(VantLog, PatternThatDoesNotFitWritesTheFormatExceptionLine) {
  LogCapture capture;
  Sender sender;
  VantLog::StaticLog("T", "a {0} {1}", 5);
  VantLog::Log(&sender, "", "{2} {", 1, "b");
  VantLog::StaticLog("T", "{0}");
  ASSERT_EQ(capture.lines.size(), 3u);
  EXPECT_EQ(capture.lines[0].second,
            "Format exception while logging message { [Vant-Orbix] [T] a {0} {1} } with arguments { 5 }");
  EXPECT_EQ(capture.lines[1].second,
            "Format exception while logging message { [Vant-Orbix] [Sender] {2} { } with arguments { 1,b }");
  EXPECT_EQ(capture.lines[2].second,
            "Format exception while logging message { [Vant-Orbix] [T] {0} } with arguments {  }");
}

}  // namespace
}  // namespace orbix
