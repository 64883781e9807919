/*
 * Stores records as encrypted files in the save folder and reads them back. SaveRecord builds all
 * the bytes with RecordFileBytes, then makes sure of the folder and hands them to WriteAll.
 * LoadRecord goes the other way through ReadAll and ParseRecordFile, and calls KeepAside when
 * either fails. KeepAside also raises a flag for the whole process, which TakeKeptAsideNotice
 * reads and clears.
 */
#include "game/core/save_storage.h"

#include <cstdio>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "game/core/guest_profile.h"
#include "game/core/player_records.h"
#include "game/core/progress_journal.h"
#include "game/core/text_table.h"
#include "game/core/xml_record_serializer.h"

namespace game {
namespace {

bool keptAsideNotice = false;

// The caller must have checked that four bytes are there. The bytes 40 01 00 00 (hex) give 0x140,
// which is 320.
std::uint32_t ReadLittleEndian32(ByteView b) {
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

}  // namespace

std::string SaveStorage::SaveFolder() { return engine::DataFolder() + TextTable::Text(text_id::kSaveFolder); }

std::string SaveStorage::PathOf(std::string_view name) {
  if (name.empty()) return SaveFolder();
  return engine::JoinPath(SaveFolder(), name);
}

bool SaveStorage::ReadAll(const std::string& path, Bytes& out) {
  auto bytes = engine::ReadAllBytes(path, kMaxFileSize);
  if (!bytes) return false;
  out = std::move(*bytes);
  return true;
}

bool SaveStorage::WriteAll(const std::string& path, ByteView bytes) {
  if (engine::WriteAllBytesAtomic(path, bytes)) return true;
  engine::LogError("save: cannot write " + path);
  return false;
}

bool SaveStorage::FileExists(std::string_view name) { return engine::FileExists(PathOf(name)); }

bool SaveStorage::DeleteFile(std::string_view name) { return engine::DeleteFile(PathOf(name)); }

bool SaveStorage::FolderExists(std::string_view name) { return engine::FolderExists(PathOf(name)); }

bool SaveStorage::CreateFolder(std::string_view name) { return engine::CreateFolders(PathOf(name)); }

bool SaveStorage::KeepAside(std::string_view name) {
  const std::string path = PathOf(name);
  // Takes the first free name: ".unreadable", then ".unreadable2" up to ".unreadable999". Files
  // kept aside earlier are thus not overwritten.
  for (int i = 1; i < 1000; ++i) {
    const std::string aside = path + ".unreadable" + (i == 1 ? std::string() : std::to_string(i));
    // A folder of that name blocks the rename as well, so it counts as taken.
    if (engine::FileExists(aside) || engine::FolderExists(aside)) continue;
    // A failed rename ends the search, since another name would hardly help; the file then stays
    // where it was and the error below is logged.
    if (!engine::RenameFile(path, aside)) break;
    engine::LogWarning("save: " + std::string(name) + " could not be read; kept as " + std::string(name) +
                       aside.substr(path.size()));
    keptAsideNotice = true;
    return true;
  }
  engine::LogError("save: " + std::string(name) + " could not be read nor kept aside");
  return false;
}

bool SaveStorage::TakeKeptAsideNotice() { return std::exchange(keptAsideNotice, false); }

template <class T>
Bytes SaveStorage::RecordFileBytes(const SaveHeader& header, const T& record, std::string_view passPhrase) {
  const Bytes h = XmlRecordSerializer::EncryptRecord(header, passPhrase);
  const Bytes r = XmlRecordSerializer::EncryptRecord(record, passPhrase);
  // Empty bytes mean that encryption failed. Returning nothing at all keeps a file with just one
  // of its two parts from being written.
  if (h.empty() || r.empty()) return {};
  // With a header of 320 encrypted bytes and a record of 800, the file has 4 + 320 + 800 = 1124
  // bytes and begins 40 01 00 00 (hex).
  const auto n = static_cast<std::uint32_t>(h.size());
  const Bytes length = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                        static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
  return Concat<std::uint8_t>({length, h, r});
}

template <class T>
bool SaveStorage::ParseRecordFile(ByteView file, std::string_view passPhrase, T& out) {
  if (file.size() < 4) return false;
  // Read as signed, so a length with its top bit set turns negative and fails the check for at
  // least 16 below.
  const auto n = static_cast<std::int32_t>(ReadLittleEndian32(file));
  // The header is skipped unread; only its length is checked.
  if (n < 16 || n % 16 != 0 || static_cast<std::uint64_t>(n) > file.size() - 4) return false;
  // The record starts after the length and the header: with n = 320, at byte 324. The check above
  // keeps this offset within the file.
  auto record = XmlRecordSerializer::DecryptRecord<T>(file.subspan(4 + static_cast<std::size_t>(n)), passPhrase);
  if (!record) return false;
  out = std::move(*record);
  return true;
}

template <class T>
bool SaveStorage::SaveRecord(std::string_view fileName, const SaveHeader& header, const T& record,
                             std::string_view passPhrase) {
  // Built before the disk is touched, so a record that cannot be encrypted leaves the folder and
  // the old file as they were.
  const Bytes bytes = RecordFileBytes(header, record, passPhrase);
  if (bytes.empty()) {
    engine::LogError("save: cannot encrypt " + std::string(fileName));
    return false;
  }
  if (!FolderExists("") && !CreateFolder("")) {
    engine::LogError("save: cannot create the save folder " + SaveFolder());
    return false;
  }
  return WriteAll(PathOf(fileName), bytes);
}

template <class T>
LoadStatus SaveStorage::LoadRecord(std::string_view fileName, std::string_view passPhrase, T& out) {
  if (!FileExists(fileName)) return LoadStatus::Missing;
  Bytes bytes;
  // Parsed into a local record, so that a failure leaves the caller's values alone.
  T record;
  if (!ReadAll(PathOf(fileName), bytes) || !ParseRecordFile(bytes, passPhrase, record)) {
    KeepAside(fileName);
    return LoadStatus::Unreadable;
  }
  out = std::move(record);
  return LoadStatus::Loaded;
}

// The templates are defined in this source file, so other files can link only to the types
// instantiated here. A new record type needs its own line below.
#define CS_RECORD_TYPE(T)                                                                               \
  template Bytes SaveStorage::RecordFileBytes<T>(const SaveHeader&, const T&, std::string_view);        \
  template bool SaveStorage::ParseRecordFile<T>(ByteView, std::string_view, T&);                        \
  template bool SaveStorage::SaveRecord<T>(std::string_view, const SaveHeader&, const T&, std::string_view); \
  template LoadStatus SaveStorage::LoadRecord<T>(std::string_view, std::string_view, T&);
CS_RECORD_TYPE(SaveHeader)
CS_RECORD_TYPE(GameSettings)
CS_RECORD_TYPE(GuestRecord)
CS_RECORD_TYPE(ProgressJournalEntry)
CS_RECORD_TYPE(ProfileRecord)
#undef CS_RECORD_TYPE

}  // namespace game
