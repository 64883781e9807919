#pragma once
// XmlRecordSerializer: one XML document per record. The root is named after the
// record type and holds one element per field, in the record's field order.
// Numbers are written and read without the process locale.
#include <optional>
#include <string_view>

#include "game/core/save_crypto.h"

namespace game {

// The record types it knows: SaveHeader, GameSettings, GuestRecord,
// ProgressJournalEntry and ProfileRecord.
class XmlRecordSerializer {
 public:
  template <class T>
  static Bytes Serialize(const T& record);  // UTF-8, no byte-order mark; the same bytes for the same record
  // None when the bytes are not one XML document of type T, a field does not parse,
  // or the record's shape is wrong (see the types' IsWellFormed). Missing elements
  // keep their defaults; unknown ones are ignored.
  template <class T>
  static std::optional<T> Deserialize(ByteView bytes);

  template <class T>
  static Bytes EncryptRecord(const T& record, std::string_view passPhrase) {
    return SaveCrypto::Encrypt(Serialize(record), passPhrase);
  }
  template <class T>
  static std::optional<T> DecryptRecord(ByteView bytes, std::string_view passPhrase) {
    auto plain = SaveCrypto::Decrypt(bytes, passPhrase);
    if (!plain) return std::nullopt;
    return Deserialize<T>(*plain);
  }
};

}  // namespace game
