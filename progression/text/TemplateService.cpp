#include "progression/text/TemplateService.h"

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace orbix {
namespace {

constexpr size_t kDataLine = 3;  // lines 0-2 are headers (names, types, descriptions)
constexpr size_t kQuotedValueMax = 40;

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

// Tables are saved with a throwaway last character; a character may span several bytes.
std::string_view DropLastCharacter(std::string_view text) {
  if (text.empty()) return text;
  size_t last = text.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
  return text.substr(0, last);
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(separator, start);
    if (pos == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, pos - start));
    start = pos + separator.size();
  }
}

// Markers count only at the start of a line: "a|b // note" is data.
bool IsSkipped(std::string_view line) {
  return line.empty() || line == "\r" || line.starts_with("|") || line.starts_with("//") ||
         line.starts_with("##");
}

// Invariant number text: surrounding white space and one leading '+' allowed, nothing else.
template <typename Number>
bool ParseNumber(std::string_view text, Number& out) {
  std::string_view s = Trim(text);
  if (s.starts_with('+')) {
    s.remove_prefix(1);
    if (s.starts_with('-')) return false;
  }
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// Reads one data line's columns by position; the first bad column is remembered and
// makes the whole line fail.
class RowReader {
 public:
  RowReader(std::span<const std::string_view> columns, std::span<const std::string_view> names)
      : _columns(columns), _names(names) {}

  std::string Text(size_t i) const { return std::string(_columns[i]); }

  int Int(size_t i) {
    int value = 0;
    if (!ParseNumber(_columns[i], value)) Fail(i, "is not an integer");
    return value;
  }

  bool Bool(size_t i) {
    std::string_view s = Trim(_columns[i]);
    if (EqualsIgnoreCase(s, "true")) return true;
    if (!EqualsIgnoreCase(s, "false")) Fail(i, "is not True or False");
    return false;
  }

  std::vector<float> FloatList(size_t i) {
    std::vector<float> values;
    for (std::string_view item : Split(_columns[i], ",")) {
      float value = 0;
      if (!ParseNumber(item, value)) {
        Fail(i, "is not a list of numbers");
        break;
      }
      values.push_back(value);
    }
    return values;
  }

  bool Failed() const { return !_error.empty(); }
  const std::string& Error() const { return _error; }

 private:
  void Fail(size_t i, std::string_view what) {
    if (Failed()) return;
    std::string_view value = _columns[i].substr(0, kQuotedValueMax);
    _error = fmt::format("column {} \"{}\" {}", _names[i], value, what);
  }

  std::span<const std::string_view> _columns;
  std::span<const std::string_view> _names;
  std::string _error;
};

void LogBadLine(std::string_view table, size_t index, std::string_view why) {
  Log::Error(fmt::format("TemplateService: {} line {} skipped: {}", table, index + 1, why));
}

template <typename Row, size_t N, typename ReadRow, typename KeyOf>
void LoadTable(const Resources& resources, std::string_view name,
               const std::array<std::string_view, N>& columnNames, TemplateTable<Row>& table,
               ReadRow readRow, KeyOf keyOf) {
  table.Clear();
  std::optional<std::string> text = resources.LoadText(fmt::format("Template/{}", name));
  if (!text) {
    Log::Error(fmt::format("TemplateService: table {} missing (resource Template/{}); it stays empty", name, name));
    return;
  }
  std::vector<std::string_view> lines = Split(DropLastCharacter(*text), "\r\n");
  if (lines.size() < kDataLine) {
    Log::Error(fmt::format("TemplateService: table {} ends at line {}, inside its {} header lines", name,
                           lines.size(), kDataLine));
    return;
  }
  for (size_t i = kDataLine; i < lines.size(); ++i) {
    if (IsSkipped(lines[i])) continue;
    std::vector<std::string_view> columns = Split(lines[i], "|");
    if (columns.size() < N) {
      LogBadLine(name, i, fmt::format("{} columns, {} expected", columns.size(), N));
      continue;
    }
    RowReader reader(columns, columnNames);
    Row row = readRow(reader);
    if (reader.Failed()) {
      LogBadLine(name, i, reader.Error());
      continue;
    }
    std::string key = keyOf(row);
    if (!table.Add(key, std::move(row))) LogBadLine(name, i, fmt::format("key \"{}\" already used", key));
  }
}

// Keys are the first column as written, or the integer id written back in decimal ("007" -> "7").
template <typename Row>
std::string TextKey(const Row& row) { return row.id; }
template <typename Row>
std::string IntKey(const Row& row) { return std::to_string(row.id); }

constexpr std::array<std::string_view, 3> kAchievementColumns{"id", "level", "note"};
constexpr std::array<std::string_view, 5> kAnalyticColumns{"id", "iOSWord", "AndroidWord", "necessary", "note"};
constexpr std::array<std::string_view, 8> kAwardColumns{"id",       "name",         "note",        "itemType",
                                                        "itemIcon", "diamondPrice", "unlockStage", "text"};
constexpr std::array<std::string_view, 7> kCubesColumns{"id",         "tex_name",    "mat_name",    "mat_cnt",
                                                        "model_name", "unlock_type", "unlock_value"};
constexpr std::array<std::string_view, 5> kItemColumns{"id", "name", "note", "icon", "text"};
constexpr std::array<std::string_view, 3> kLanguageColumns{"id", "en", "cn"};

template <typename Row>
Row ReadAnalyticRow(RowReader& r) {
  Row row;
  row.id = r.Text(0);
  row.iOSWord = r.Text(1);
  row.AndroidWord = r.Text(2);
  row.necessary = r.Bool(3);
  row.note = r.Text(4);
  return row;
}

}  // namespace

void TemplateService::Init() {
  Engine* engine = Engine::TryGet();
  if (!engine) {
    Log::Error("TemplateService: Init without a running engine; no tables loaded");
    return;
  }
  Init(engine->Res());
}

void TemplateService::Init(const Resources& resources) {
  LoadTable(
      resources, TableNames[0], kAchievementColumns, lstAchievementTemplate,
      [](RowReader& r) {
        AchievementTemplate row;
        row.id = r.Text(0);
        row.level = r.FloatList(1);
        row.note = r.Text(2);
        return row;
      },
      TextKey<AchievementTemplate>);
  LoadTable(resources, TableNames[1], kAnalyticColumns, lstAdanalyticTemplate, ReadAnalyticRow<AdanalyticTemplate>,
            TextKey<AdanalyticTemplate>);
  LoadTable(resources, TableNames[2], kAnalyticColumns, lstAnalyticTemplate, ReadAnalyticRow<AnalyticTemplate>,
            TextKey<AnalyticTemplate>);
  LoadTable(
      resources, TableNames[3], kAwardColumns, lstAwardTemplate,
      [](RowReader& r) {
        AwardTemplate row;
        row.id = r.Text(0);
        row.name = r.Text(1);
        row.note = r.Text(2);
        row.itemType = r.Int(3);
        row.itemIcon = r.Text(4);
        row.diamondPrice = r.Int(5);
        row.unlockStage = r.Int(6);
        row.text = r.Text(7);
        return row;
      },
      TextKey<AwardTemplate>);
  LoadTable(
      resources, TableNames[4], kCubesColumns, lstCubesTemplate,
      [](RowReader& r) {
        CubesTemplate row;
        row.id = r.Int(0);
        row.tex_name = r.Text(1);
        row.mat_name = r.Text(2);
        row.mat_cnt = r.Int(3);
        row.model_name = r.Text(4);
        row.unlock_type = r.Int(5);
        row.unlock_value = r.Int(6);
        return row;
      },
      IntKey<CubesTemplate>);
  LoadTable(
      resources, TableNames[5], kItemColumns, lstItemTemplate,
      [](RowReader& r) {
        ItemTemplate row;
        row.id = r.Int(0);
        row.name = r.Text(1);
        row.note = r.Text(2);
        row.icon = r.Text(3);
        row.text = r.Text(4);
        return row;
      },
      IntKey<ItemTemplate>);
  LoadTable(
      resources, TableNames[6], kLanguageColumns, lstLanguageTemplate,
      [](RowReader& r) {
        LanguageTemplate row;
        row.id = r.Text(0);
        row.en = r.Text(1);
        row.cn = r.Text(2);
        return row;
      },
      TextKey<LanguageTemplate>);
}

}  // namespace orbix
