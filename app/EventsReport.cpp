#include "app/EventsReport.h"

#include <fmt/format.h>

#include "ads/services/ServicesDatabase.h"

namespace orbix {

nlohmann::json EventsReport::ReadJson(const std::filesystem::path& dataDir, std::string_view sink) {
  nlohmann::json report{{"events", nlohmann::json::array()}, {"exceptions", nlohmann::json::array()}};
  std::shared_ptr<ServicesDatabase> db = ServicesDatabase::OpenReadOnly(dataDir);
  if (!db) return report;
  for (const ServicesDatabase::EventRow& row : db->Events()) {
    if (!sink.empty() && row.sink != sink) continue;
    report["events"].push_back({{"id", row.id},
                                {"time", row.time},
                                {"sink", row.sink},
                                {"name", row.name},
                                {"params", row.params},
                                {"revenue", row.revenue ? nlohmann::json(*row.revenue) : nlohmann::json()},
                                {"currency", row.currency}});
  }
  for (const ServicesDatabase::ExceptionRow& row : db->Exceptions())
    report["exceptions"].push_back({{"id", row.id}, {"time", row.time}, {"message", row.message}});
  return report;
}

std::string EventsReport::FormatText(const nlohmann::json& report) {
  std::string text;
  for (const nlohmann::json& event : report.value("events", nlohmann::json::array())) {
    text += fmt::format("{} {} {}", event.value("time", ""), event.value("sink", ""), event.value("name", ""));
    for (const nlohmann::json& param : event.value("params", nlohmann::json::array())) {
      const nlohmann::json& value = param["value"];
      text += fmt::format(" {}={}:{}", param.value("name", ""), value.is_string() ? value.get<std::string>() : value.dump(),
                          param.value("type", ""));
    }
    if (event.contains("revenue") && event["revenue"].is_number())
      text += fmt::format(" revenue={} {}", event["revenue"].get<double>(), event.value("currency", ""));
    text += '\n';
  }
  for (const nlohmann::json& crash : report.value("exceptions", nlohmann::json::array()))
    text += fmt::format("{} exception {}\n", crash.value("time", ""), crash.value("message", ""));
  return text.empty() ? "no events\n" : text;
}

std::string EventsReport::ReadText(const std::filesystem::path& dataDir, std::string_view sink) {
  return FormatText(ReadJson(dataDir, sink));
}

}  // namespace orbix
