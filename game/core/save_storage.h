#pragma once
// SaveStorage: the save folder, its files and the record file layout:
//   int32 n (little-endian) | n bytes: encrypted SaveHeader | rest: encrypted record.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/save_crypto.h"
#include "game/core/save_header.h"

namespace game {

enum class LoadStatus {
  Loaded,
  Missing,  // no such file: nothing was saved yet
  Unreadable,  // the file exists but is damaged or not this record; it was kept aside
};

class SaveStorage {
 public:
  // The per-user data folder followed directly by text #106.
  static std::string SaveFolder();
  static std::string PathOf(std::string_view name);  // SaveFolder joined with name

  static bool ReadAll(const std::string& path, Bytes& out);  // false when it cannot be read
  // Atomic: a temporary file in the same folder, flushed and synced, renamed over path.
  static bool WriteAll(const std::string& path, ByteView bytes);

  // These act on PathOf(name); the empty name means the save folder itself.
  static bool FileExists(std::string_view name);
  static bool DeleteFile(std::string_view name);
  static bool FolderExists(std::string_view name);
  static bool CreateFolder(std::string_view name);  // with its parents

  // Moves a damaged file to "<name>.unreadable" (or ".unreadable2", ...) so no save replaces it.
  static bool KeepAside(std::string_view name);
  // True once after a file was kept aside, so the menu can tell the player.
  static bool TakeKeptAsideNotice();

  template <class T>
  static std::vector<T> Concat(const std::vector<std::vector<T>>& arrays) {
    std::vector<T> out;
    for (const auto& a : arrays) out.insert(out.end(), a.begin(), a.end());
    return out;
  }
  template <class T>
  static std::vector<T> Tail(const std::vector<T>& array, std::size_t from) {
    if (from >= array.size()) return {};
    return std::vector<T>(array.begin() + static_cast<std::ptrdiff_t>(from), array.end());
  }
  template <class T>
  static std::vector<T> Slice(const std::vector<T>& array, std::size_t from, std::size_t count) {
    if (from >= array.size()) return {};
    const std::size_t n = std::min(array.size() - from, count);
    return std::vector<T>(array.begin() + static_cast<std::ptrdiff_t>(from),
                          array.begin() + static_cast<std::ptrdiff_t>(from + n));
  }

  // The bytes of a record file (the same every time for the same record).
  template <class T>
  static Bytes RecordFileBytes(const SaveHeader& header, const T& record, std::string_view passPhrase);
  // Parses record file bytes; false when they are not a readable file of T.
  template <class T>
  static bool ParseRecordFile(ByteView file, std::string_view passPhrase, T& out);

  // Creates the save folder when needed; false when the file could not be written
  // (the old file, if any, is then unchanged).
  template <class T>
  static bool SaveRecord(std::string_view fileName, const SaveHeader& header, const T& record,
                         std::string_view passPhrase);
  // out is changed only when Loaded. An unreadable file is kept aside.
  template <class T>
  static LoadStatus LoadRecord(std::string_view fileName, std::string_view passPhrase, T& out);

  static constexpr std::size_t kMaxFileSize = 16u << 20;  // far above any save the game writes
};

}  // namespace game
