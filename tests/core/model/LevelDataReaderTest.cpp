/*
 * Writes small gzip level files and index lists to a temporary folder, points the level reader at
 * it and checks which file each level number resolves to and what data comes back. LevelFolder
 * installs itself as the reader's source for its lifetime, so it must exist before any read. The
 * entity code T serves as a marker that shows which file was opened. ErrorLines captures error
 * output where a test needs to see that a failure is logged exactly once.
 */
#include "core/model/LevelDataReader.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Euler.h"
#include "shell/platform/Util.h"

namespace orbix {
namespace {

// A resource folder of gzip files on a temporary path, made the reader's source.
class LevelFolder {
 public:
  // The random hexadecimal suffix keeps runs on the same machine out of each other's folders.
  LevelFolder() {
    std::random_device rd;
    _root = std::filesystem::temp_directory_path() / fmt::format("orbix_levels_{:x}", rd());
    std::filesystem::create_directories(_root);
    _resources = std::make_unique<Resources>(_root);
    LevelDataReader::UseResources(_resources.get());
  }
  // The reader is detached first, while the Resources object is still alive, because members are
  // destroyed only after this body. The error_code overload keeps a failed delete from throwing
  // out of a destructor.
  ~LevelFolder() {
    LevelDataReader::UseResources(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }

  void WriteGzip(const std::string& path, std::string_view text) const {
    auto bytes = Util::Compress({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    WriteRaw(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  }
  // Creates missing parent folders first, since an ofstream does not. The stream is a temporary,
  // so the file is flushed and closed when the statement ends and can be read at once.
  void WriteRaw(const std::string& path, std::string_view bytes) const {
    auto file = _root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // A normal-form file whose single entry's T tells which file was read.
  void WriteMarked(const std::string& path, int marker) const {
    // Doubled braces are fmt's escape for literal ones: marker 103 gives [{"P":[0,0,0],"T":103}].
    WriteGzip(path, fmt::format(R"([{{"P":[0,0,0],"T":{}}}])", marker));
  }

 private:
  std::filesystem::path _root;
  std::unique_ptr<Resources> _resources;
};

// Collects error lines for as long as it lives. It switches logging on and takes the normal output
// away, so expected failures reach only the listener.
class ErrorLines {
 public:
  // The enabled flag is read in the initializer list, before the body turns logging on, so the
  // destructor can put the earlier setting back.
  ErrorLines() : _wasEnabled(Log::Enabled()) {
    Log::SetEnabled(true);
    Log::SetOutput(nullptr);
    _id = Log::AddListener([this](LogType type, std::string_view line) {
      if (type == LogType::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLines() {
    Log::RemoveListener(_id);
    Log::SetOutput(stderr);
    Log::SetEnabled(_wasEnabled);
  }
  std::vector<std::string> lines;

 private:
  bool _wasEnabled;
  uint64_t _id;
};

// For unit quaternions the dot product is the cosine of half the angle between the rotations, so a
// magnitude near 1 means they agree.
void ExpectSameRotation(glm::quat a, glm::quat b) {
  // q and -q are one rotation.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-6f) << "got (" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ")";
}

// Levels 1 to 5 come from newer_lv under their own number; from 6 on the number restarts in
// normal_lv, so level 12 reads file 12 - 5 = 7. The 100 and 200 ranges of markers tell the folders
// apart.
TEST(LevelDataReaderTest, NormalLevelsReadTheirFolderAndFile) {
  LevelFolder folder;
  for (int n = 1; n <= 5; ++n) folder.WriteMarked(fmt::format("newer_lv/lv{:05}", n), 100 + n);
  for (int n = 1; n <= 7; ++n) folder.WriteMarked(fmt::format("normal_lv/lv{:05}", n), 200 + n);

  struct Case {
    int level;
    const char* path;
    int marker;
  };
  const Case cases[] = {
      {1, "newer_lv/lv00001", 101},
      {5, "newer_lv/lv00005", 105},
      {6, "normal_lv/lv00001", 201},
      {12, "normal_lv/lv00007", 207},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(LevelDataReader::GetLevelPath(c.level, LevelType::Normal), c.path);
    GameData data = LevelDataReader::GetLevelData(c.level, int(LevelType::Normal));
    ASSERT_EQ(data.Entities.size(), 1u);
    EXPECT_EQ(data.Entities[0].T, c.marker);
    EXPECT_EQ(data.initScale, 1.0f);
    EXPECT_EQ(data.MaxSteps, 0);
    EXPECT_EQ(data.Steps, 0);
    ExpectSameRotation(data.worldQua, QuatFromEuler({0, 45, 0}));
  }
  // These two calls take a file number, not a level number: GetDataJsonStr(2) reads
  // normal_lv/lv00002, which is what level 7 would use.
  EXPECT_EQ(LevelDataReader::GetNewerJsonStr(3), R"([{"P":[0,0,0],"T":103}])");
  EXPECT_EQ(LevelDataReader::GetDataJsonStr(2), R"([{"P":[0,0,0],"T":202}])");
}

TEST(LevelDataReaderTest, BossLevelsGoThroughBothIndexListsClamped) {
  LevelFolder folder;
  folder.WriteGzip("indexlist/boss", "[3, 1]");
  folder.WriteGzip("indexlist/boss_id", "[10, 20, 30]");
  for (int file : {10, 20, 30})
    folder.WriteGzip(fmt::format("boss_lv/lv{:05}", file),
                     fmt::format(R"({{"dts":[{{"P":[1,2,3],"T":{}}}],"rotate":[0,0,0],"initScale":2}})", file));

  struct Case {
    int boss;
    int file;
  };
  // Both lists are indexed from one. Boss 1 reads entry 1 of boss, which is 3, and entry 3 of
  // boss_id is file 30; boss 2 goes by 1 to file 10. Numbers past the end use the last entry, so 7
  // acts as 2, and numbers below one act as 1.
  const Case cases[] = {{1, 30}, {2, 10}, {7, 10}, {0, 30}, {-5, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boss);
    EXPECT_EQ(LevelDataReader::GetBossLvIndex(c.boss), c.file);
    GameData data = LevelDataReader::GetLevelData(c.boss, int(LevelType::Boss));
    ASSERT_EQ(data.Entities.size(), 1u);
    EXPECT_EQ(data.Entities[0].T, c.file);
    EXPECT_EQ(data.initScale, 2.0f);
  }
  EXPECT_EQ(LevelDataReader::GetLevelPath(1, LevelType::Boss), "boss_lv/lv00030");
}

TEST(LevelDataReaderTest, MissingOrEmptyIndexListsAnswerBossFileOneAndLogOnce) {
  for (bool writeEmptyList : {false, true}) {
    SCOPED_TRACE(writeEmptyList);
    // A new folder for each pass also gives the reader a new source. The pass with the empty list
    // expects its own error, so the remembered failure of the previous pass must not carry over.
    LevelFolder folder;
    folder.WriteGzip("indexlist/boss_id", "[10, 20, 30]");
    if (writeEmptyList) folder.WriteGzip("indexlist/boss", "[]");
    ErrorLines errors;
    EXPECT_EQ(LevelDataReader::GetBossLvIndex(1), 1);
    // The second query gives the same fallback without another error line, even though the load
    // failed.
    EXPECT_EQ(LevelDataReader::GetBossLvIndex(4), 1);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("[DataReader]"), std::string::npos);
  }
}

TEST(LevelDataReaderTest, BossRotationAndScale) {
  LevelFolder folder;
  folder.WriteGzip("indexlist/boss", "[1, 2, 3, 4]");
  folder.WriteGzip("indexlist/boss_id", "[1, 2, 3, 4]");
  const glm::quat normalStart = QuatFromEuler({0, 45, 0});
  struct Case {
    const char* tail;  // members after "dts"
    glm::quat rotation;
    float scale;
  };
  // An all-zero or absent rotate means the usual 45 degree start, while any other value replaces
  // that start instead of adding to it. An initScale of 0 is kept as given; only an absent one
  // becomes 1.
  const Case cases[] = {
      {R"("rotate":[0,0,0],"initScale":1.5)", normalStart, 1.5f},
      {R"("rotate":[0,45,0])", normalStart, 1.0f},
      {R"("rotate":[30,10,0],"initScale":0)", QuatFromEuler({30, 10, 0}), 0.0f},
      {R"("initScale":3)", normalStart, 3.0f},
  };
  for (int i = 0; i < 4; ++i) {
    folder.WriteGzip(fmt::format("boss_lv/lv{:05}", i + 1), fmt::format(R"({{"dts":[],{}}})", cases[i].tail));
    SCOPED_TRACE(cases[i].tail);
    GameData data = LevelDataReader::GetLevelData(i + 1, LevelType::Boss);
    ExpectSameRotation(data.worldQua, cases[i].rotation);
    EXPECT_EQ(data.initScale, cases[i].scale);
    EXPECT_TRUE(data.Entities.empty());
  }
}

TEST(LevelDataReaderTest, UnreadableLevelsLogAndComeBackWithoutEntities) {
  LevelFolder folder;
  folder.WriteRaw("normal_lv/lv00001", "not gzip at all");
  folder.WriteGzip("normal_lv/lv00002", "[{\"P\":[0,0,0],\"T\":1},");
  folder.WriteGzip("normal_lv/lv00003", "");
  folder.WriteGzip("indexlist/boss", "[1]");
  folder.WriteGzip("indexlist/boss_id", "[1]");
  folder.WriteGzip("boss_lv/lv00001", R"({"rotate":[0,0,0]})");  // no dts

  struct Case {
    int level;
    LevelType type;
  };
  // Levels 6, 7 and 8 reach files 1, 2 and 3: bytes that are not gzip, JSON cut off after a comma,
  // and empty text. Level 9 asks for file 4, which was not written.
  const Case cases[] = {
      {6, LevelType::Normal}, {7, LevelType::Normal}, {8, LevelType::Normal},
      {9, LevelType::Normal},  // no file at all
      {1, LevelType::Boss},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Created anew for each case, so the count of one belongs to this level alone.
    ErrorLines errors;
    GameData data = LevelDataReader::GetLevelData(c.level, c.type);
    EXPECT_TRUE(data.Entities.empty());
    EXPECT_EQ(data.initScale, 1.0f);
    ExpectSameRotation(data.worldQua, QuatFromEuler({0, 45, 0}));
    ASSERT_EQ(errors.lines.size(), 1u);
    // The message carries the requested level, not the file number: the failure of file 1 is
    // reported as 6.
    EXPECT_NE(errors.lines[0].find(fmt::format("[DataReader] 数据加载失败，{}", c.level)), std::string::npos)
        << errors.lines[0];
  }
  // A file that cannot be decompressed and a file that does not exist both give an empty string.
  EXPECT_EQ(LevelDataReader::GetResourcesDecompressData("normal_lv/lv00001"), "");
  EXPECT_EQ(LevelDataReader::GetResourcesDecompressData("normal_lv/lv00099"), "");
}

}  // namespace
}  // namespace orbix
