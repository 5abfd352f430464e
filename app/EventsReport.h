#pragma once
// EventsReport: what a run reported to the hosted services, read back from the data
// folder's services.db: analytics, attribution, ad revenue and social events with their
// typed parameters, and crash reports. `orbix events` prints the text form; the driver's
// "events" command answers the JSON form.
//
// Read-only: a folder without a database gives an empty report, never an error.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orbix {

class EventsReport {
 public:
  // {"events": [{"id", "time", "sink", "name", "params": [{"name", "type", "value"}],
  //   "revenue" (number or null), "currency"}], "exceptions": [{"id", "time", "message"}]},
  // oldest first. A non-empty `sink` ("analytics", "attribution", "ad_revenue", "social")
  // keeps only that sink's events.
  static nlohmann::json ReadJson(const std::filesystem::path& dataDir, std::string_view sink = {});
  // One line per row, e.g.
  //   "2026-03-10 12:00:00.000 analytics stage_start id=3:int"
  //   "2026-03-10 12:00:01.000 attribution tok revenue=0.5 USD"
  //   "2026-03-10 12:00:02.000 exception levelMode.dat does not parse"
  // and "no events" for an empty report.
  static std::string FormatText(const nlohmann::json& report);
  static std::string ReadText(const std::filesystem::path& dataDir, std::string_view sink = {});
};

}  // namespace orbix
