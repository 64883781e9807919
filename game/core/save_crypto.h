#pragma once
// SaveCrypto: the save files' cipher, AES-256-CBC with PKCS#7 padding under a key
// derived from a pass phrase.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

class SaveCrypto {
 public:
  static Bytes ToBytes(std::string_view text);  // UTF-8 as it stands
  static std::string ToText(ByteView bytes);

  // SHA-1(B) then the first 12 bytes of SHA-1("1" + B), where B is SHA-1 applied
  // 99 times to the pass phrase's bytes; no salt.
  static std::array<std::uint8_t, 32> DeriveKey(std::string_view passPhrase);

  // Ciphertext of 16 * (n / 16 + 1) bytes; empty only if the cipher itself failed.
  static Bytes Encrypt(ByteView plain, std::string_view passPhrase);  // the game's IV
  static Bytes Encrypt(ByteView plain, std::string_view passPhrase, std::string_view iv);
  // The exact plain bytes; none for a length that is not a positive multiple of 16 or bad padding.
  static std::optional<Bytes> Decrypt(ByteView cipher, std::string_view passPhrase);
  static std::optional<Bytes> Decrypt(ByteView cipher, std::string_view passPhrase, std::string_view iv);
};

}  // namespace game
