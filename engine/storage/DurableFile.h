#pragma once
// DurableFile: whole-file writes that survive a crash or a kill at any moment.
//
// WriteAtomically writes a temporary file beside the target, syncs it to disk, renames it
// over the target and syncs the folder, so a reader sees either the complete old file or
// the complete new one. When it returns true the new content is on disk. Failures are
// logged once (no exception) and leave the old file as it was.
// Safe to call from any thread for different paths; one writer per path at a time.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orbix {

class DurableFile {
 public:
  // Creates missing parent folders. False (logged) when any step fails.
  static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes);

  // The whole file; nullopt when it does not exist, or (logged) when it cannot be read.
  static std::optional<std::string> Read(const std::filesystem::path& path);

  // Makes renames and removals inside the folder durable. False (logged) on failure.
  static bool SyncFolder(const std::filesystem::path& folder);
};

}  // namespace orbix
