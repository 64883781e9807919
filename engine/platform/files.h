#pragma once
// Files and folders of the player's data: plain POSIX calls, no exceptions, a status for every
// operation. Paths are UTF-8 byte strings.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The private data folder: COUNTERSTEER_DATA_DIR when set (tests), else $XDG_DATA_HOME/countersteer
// (an absolute XDG_DATA_HOME only), else ~/.local/share/countersteer. Never ends with a separator.
std::string DataFolder();
// DataFolder(), created with its parents when missing; empty when it cannot be created.
std::string EnsureDataFolder();
// a + "/" + b, with one separator between them; either part may be empty.
std::string JoinPath(std::string_view a, std::string_view b);

[[nodiscard]] bool FileExists(const std::string& path);    // a regular file (after symlinks)
[[nodiscard]] bool FolderExists(const std::string& path);  // a directory (after symlinks)
// Creates the folder and its missing parents (mode 0700); true when it exists afterwards.
[[nodiscard]] bool CreateFolders(const std::string& path);

// The whole file; nullopt when it cannot be opened or read, or is larger than maxBytes.
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path,
                                                      std::size_t maxBytes = 64u << 20);
std::optional<std::string> ReadAllText(const std::string& path, std::size_t maxBytes = 64u << 20);

// Replaces the file as one step: a temporary file in the same folder is written, flushed to disk
// and renamed over the target. On failure the old file is left as it was and false is returned.
[[nodiscard]] bool WriteAllBytesAtomic(const std::string& path, std::span<const std::uint8_t> data);
[[nodiscard]] bool WriteAllTextAtomic(const std::string& path, std::string_view text);

// Moves a file, replacing the target; false (nothing moved) on failure.
[[nodiscard]] bool RenameFile(const std::string& from, const std::string& to);
// Removes a file; true when no file is left at path (also when there was none).
[[nodiscard]] bool DeleteFile(const std::string& path);

// Test seam: makes the next atomic writes fail at one stage, as a full disk or a crash would.
enum class WriteStage { None, Open, Write, Sync, Rename };
void SetWriteFailureForTests(WriteStage stage);

}  // namespace engine
