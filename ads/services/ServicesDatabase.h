#pragma once
// ServicesDatabase: the local record of what the game sent to the hosted services: every
// analytics, attribution, ad revenue and social event (name, typed parameters, revenue,
// time) and every crash report, in the SQLite file "services.db" of the data folder, so
// tools and tests can read what a run reported.
//
// The desktop stand-ins of the services write here; EventsReport reads it. Values always
// travel as bound parameters. Open answers null (after one log line) when the file cannot
// be opened; a failed write is one log line and false. One connection serialised by SQLite,
// so any thread may call it; the stand-ins of one data folder share the connection (Shared).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace orbix {

class ServicesDatabase {
 public:
  static constexpr std::string_view kFileName = "services.db";
  // Sinks a row can come from.
  static constexpr std::string_view kAnalytics = "analytics";
  static constexpr std::string_view kAttribution = "attribution";
  static constexpr std::string_view kAdRevenue = "ad_revenue";
  static constexpr std::string_view kSocial = "social";

  struct EventRow {
    int64_t id = 0;
    std::string time;  // UTC, "yyyy-MM-dd HH:mm:ss.fff"
    std::string sink;
    std::string name;
    nlohmann::json params = nlohmann::json::array();  // [{"name", "type", "value"}]
    std::optional<double> revenue;
    std::string currency;
  };
  struct ExceptionRow {
    int64_t id = 0;
    std::string time;
    std::string message;
  };

  // Creates the folder, file and tables when missing.
  static std::shared_ptr<ServicesDatabase> Open(const std::filesystem::path& dataDir);
  // Never creates anything; null when there is no database yet.
  static std::shared_ptr<ServicesDatabase> OpenReadOnly(const std::filesystem::path& dataDir);
  // The open connection of that folder while someone holds it, else a new one.
  static std::shared_ptr<ServicesDatabase> Shared(const std::filesystem::path& dataDir);

  ~ServicesDatabase();
  ServicesDatabase(const ServicesDatabase&) = delete;
  ServicesDatabase& operator=(const ServicesDatabase&) = delete;

  // params: a JSON array of {"name", "type", "value"} objects.
  bool AddEvent(std::string_view sink, std::string_view name, const nlohmann::json& params,
                std::optional<double> revenue = std::nullopt, std::string_view currency = {});
  bool AddException(std::string_view message);
  // Oldest first.
  std::vector<EventRow> Events() const;
  std::vector<ExceptionRow> Exceptions() const;

  // Small durable values of the stand-ins (the advertising id, one-time deliveries).
  std::optional<std::string> GetValue(std::string_view key) const;
  bool SetValue(std::string_view key, std::string_view value);

  const std::filesystem::path& Path() const { return _path; }

 private:
  ServicesDatabase(sqlite3* db, std::filesystem::path path) : _db(db), _path(std::move(path)) {}
  static std::shared_ptr<ServicesDatabase> OpenFile(const std::filesystem::path& dataDir, bool create);
  bool Exec(const char* sql) const;

  sqlite3* _db = nullptr;
  std::filesystem::path _path;
};

}  // namespace orbix
