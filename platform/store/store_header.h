// What the first bytes of a settings file say before SQLite reads it: whether a newer writer made
// it, in a file format or a schema version this build does not write. Such a file is read but
// never written, renamed or replaced, so that going back to an older build sets nothing aside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

// Identifies our files ("RRST") and the layout of their one table.
inline constexpr int32_t kStoreApplicationId = 0x52525354;
inline constexpr int kStoreSchemaVersion = 1;

// Why the bytes at the start of a file belong to a newer writer ("file format 3", "schema
// version 2"), or nullopt when they do not (too short, not SQLite, ours, someone else's).
std::optional<std::string> newerWriterIn(std::string_view header);
// The same for a file; nullopt when it cannot be read.
std::optional<std::string> newerWriterOf(const std::filesystem::path& file);

}  // namespace rr
