#pragma once
// Test fixture pieces for the template tables: a throwaway resource folder to write table
// files into, and a log listener that keeps what was logged.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "progression/text/TemplateService.h"

namespace orbix::testing_text {

// Header lines are never read; "X" stands for the last character the loader drops.
inline std::string TableText(std::string_view body, std::string_view throwaway = "X") {
  return "names\r\ntypes\r\nnotes\r\n" + std::string(body) + std::string(throwaway);
}

class TempResources {
 public:
  TempResources() {
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _root = std::filesystem::temp_directory_path() /
            ("orbix_text_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + info->name());
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root / "Template");
  }
  ~TempResources() {
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  TempResources(const TempResources&) = delete;
  TempResources& operator=(const TempResources&) = delete;

  // Writes the table file byte for byte.
  void Write(std::string_view table, std::string_view text) const {
    std::ofstream out(_root / "Template" / (std::string(table) + ".txt"), std::ios::binary);
    out << text;
  }
  // Every table present and header-only, so that only the tables a test writes have rows.
  void WriteEmptyTables() const {
    for (std::string_view table : TemplateService::TableNames) Write(table, TableText(""));
  }
  Resources Res() const { return Resources(_root); }

 private:
  std::filesystem::path _root;
};

class LogCapture {
 public:
  LogCapture() : _wasEnabled(Log::Enabled()) {
    Log::SetEnabled(true);
    _id = Log::AddListener([this](LogType type, std::string_view message) {
      if (type != LogType::Log) _lines.emplace_back(message);
    });
  }
  ~LogCapture() {
    Log::RemoveListener(_id);
    Log::SetEnabled(_wasEnabled);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Warnings and errors, oldest first.
  const std::vector<std::string>& Lines() const { return _lines; }

 private:
  bool _wasEnabled;
  uint64_t _id = 0;
  std::vector<std::string> _lines;
};

}  // namespace orbix::testing_text
