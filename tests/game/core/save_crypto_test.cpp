/*
 * Pins the byte-exact output of SaveCrypto, so that a change to key derivation, cipher or padding
 * cannot silently make existing saves unreadable. Known answers fix DeriveKey and Encrypt, and
 * Decrypt is run on the resulting ciphertext. The remaining tests cover the padded length and the
 * inputs that must be refused.
 */
#include "game/core/save_crypto.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/save_storage.h"

using game::Bytes;
using game::SaveCrypto;

namespace {

// Example pass phrase and IV of the known-answer vectors (not the game's keys).
constexpr const char* kPass = "example-pass";
constexpr const char* kIv = "0123456789abcdef";

// Writes two lower-case digits per byte, high half first, so 0xb2 becomes "b2". Elements must be
// unsigned bytes: a negative value would index outside the digits.
std::string Hex(const auto& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out += digits[static_cast<unsigned>(b) >> 4];
    out += digits[static_cast<unsigned>(b) & 15];
  }
  return out;
}

TEST(SaveCrypto, KeyDerivationMatchesKnownAnswers) {
  struct Case {
    const char* passPhrase;
    const char* key;
  };
  // These catch EVP_BytesToKey (same first 20 bytes, other last 12), PBKDF2 and a wrong round count.
  const Case cases[] = {
      {"example-pass", "b2541ff4036e4ed08ee6e460ede5a7d74ae56b2d06077d76172aa86087062046"},
      {"", "f22745c7b597df83087c63bdcd4437a7da1384505a6ed45e4e84db55dcc0aee7"},
      {"\xc3\xa9", "164b1164d8eb467242aa39f3665fae819eb158dad39fe1dc5dd7d4e14dbe617a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(SaveCrypto::DeriveKey(c.passPhrase)), c.key) << '"' << c.passPhrase << '"';
}

TEST(SaveCrypto, EncryptionMatchesKnownAnswersAndDecrypts) {
  struct Case {
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"", "89747ae435738fcf402ac5bf52340b6c"},
      {"<a/>", "8ef133d82a640655808efe86fb64cb79"},
      {"0123456789abcdef", "bb69363baa11da2b504aeec6d6ad6312f57fb7da28f07c7c5da486d4b80528bc"},
  };
  for (const Case& c : cases) {
    const Bytes cipher = SaveCrypto::Encrypt(SaveCrypto::ToBytes(c.plain), kPass, kIv);
    EXPECT_EQ(Hex(cipher), c.cipher) << '"' << c.plain << '"';
    const auto plain = SaveCrypto::Decrypt(cipher, kPass, kIv);
    // Stops the test here on failure, since the next line dereferences the optional.
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(SaveCrypto::ToText(*plain), c.plain);
  }
}

TEST(SaveCrypto, FileOfTwoBlocksMatchesKnownAnswer) {
  const Bytes h = SaveCrypto::Encrypt(SaveCrypto::ToBytes("<h/>"), kPass, kIv);
  const Bytes r = SaveCrypto::Encrypt(SaveCrypto::ToBytes("<r/>"), kPass, kIv);
  // The length prefix is four bytes, lowest first. One block of 16 gives 10 00 00 00 in hex, and
  // the single cast is enough because the size is below 256.
  const Bytes length = {static_cast<std::uint8_t>(h.size()), 0, 0, 0};
  EXPECT_EQ(Hex(game::SaveStorage::Concat<std::uint8_t>({length, h, r})),
            "10000000c1cee8b79c89fdff4b3a063aa433f8101e751a82394e2a56cff692868f4579ca");
}

TEST(SaveCrypto, CiphertextLengthAddsAFullBlockOnMultiplesOf16) {
  struct Case {
    std::size_t plain, cipher;
  };
  // Padding adds 1 to 16 bytes, so the size is 16 * (n / 16 + 1): 15 gives 16, but 16 gives 32.
  for (const Case c : {Case{0, 16}, Case{4, 16}, Case{15, 16}, Case{16, 32}, Case{17, 32}})
    EXPECT_EQ(SaveCrypto::Encrypt(Bytes(c.plain, 'x'), kPass, kIv).size(), c.cipher) << c.plain;
}

TEST(SaveCrypto, DecryptRefusesBadLengthsPaddingAndPassPhrase) {
  // These 21 bytes encrypt to 32, so dropping the last byte below leaves 31, which is not a whole
  // number of blocks.
  const Bytes cipher = SaveCrypto::Encrypt(SaveCrypto::ToBytes("<record>data</record>"), kPass, kIv);
  // Even an empty text encrypts to one block, so empty input cannot be a valid ciphertext.
  EXPECT_FALSE(SaveCrypto::Decrypt(Bytes(), kPass, kIv));
  EXPECT_FALSE(SaveCrypto::Decrypt(Bytes(cipher.begin(), cipher.end() - 1), kPass, kIv));
  const auto wrong = SaveCrypto::Decrypt(cipher, "another-pass", kIv);
  // A wrong key almost always breaks the padding; when it does not, the bytes differ.
  if (wrong) {
    EXPECT_NE(SaveCrypto::ToText(*wrong), "<record>data</record>");
  }
  // An IV of the wrong length yields an empty result, which is distinguishable from success
  // because real ciphertext has at least 16 bytes.
  EXPECT_FALSE(SaveCrypto::Encrypt(Bytes{1, 2}, kPass, "short").size());
}

}  // namespace
