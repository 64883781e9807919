// Feeds save files to the record loader of every record type. The first byte picks how the
// rest is used: even, as the bytes of a file; odd, as the XML inside a correctly encrypted
// file, so that the parser and the shape checks are reached too. No input may crash, and a
// record that loads must save and load again to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "game/core/game_config.h"
#include "game/core/guest_profile.h"
#include "game/core/player_records.h"
#include "game/core/progress_journal.h"
#include "game/core/save_header.h"
#include "game/core/save_storage.h"
#include "game/core/xml_record_serializer.h"

namespace {

using game::Bytes;
using game::SaveStorage;
using game::XmlRecordSerializer;

template <class T>
void Load(game::ByteView file, const std::string& passPhrase) {
  T record;
  if (!SaveStorage::ParseRecordFile(file, passPhrase, record)) return;
  const Bytes xml = XmlRecordSerializer::Serialize(record);
  const auto again = XmlRecordSerializer::Deserialize<T>(xml);
  if (!again || XmlRecordSerializer::Serialize(*again) != xml) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string passPhrase = game::SaveKeys::Current().profilePassPhrase;
  const game::ByteView rest(data + 1, size - 1);
  Bytes file(rest.begin(), rest.end());
  if (data[0] & 1) {
    const Bytes header = game::SaveCrypto::Encrypt(game::SaveCrypto::ToBytes("<SaveHeader/>"), passPhrase);
    const Bytes record = game::SaveCrypto::Encrypt(rest, passPhrase);
    const Bytes length = {static_cast<std::uint8_t>(header.size()), 0, 0, 0};
    file = SaveStorage::Concat<std::uint8_t>({length, header, record});
  }
  Load<game::SaveHeader>(file, passPhrase);
  Load<game::GameSettings>(file, passPhrase);
  Load<game::GuestRecord>(file, passPhrase);
  Load<game::ProgressJournalEntry>(file, passPhrase);
  Load<game::ProfileRecord>(file, passPhrase);
  return 0;
}
