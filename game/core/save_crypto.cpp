/*
 * Encrypts and decrypts save bytes through one routine, Run, whose flag picks the direction. The
 * Encrypt and Decrypt overloads without an IV take it from SaveKeys::Current() and pass on to
 * those that name it. The key is derived anew from the pass phrase in each pass, so nothing is
 * kept between calls. A failed pass is an empty optional, which Encrypt turns into empty bytes and
 * Decrypt hands on.
 */
#include "game/core/save_crypto.h"

#include <memory>

#include <openssl/evp.h>

#include "game/core/game_config.h"

namespace game {
namespace {

constexpr int kBlock = 16;
constexpr int kHashRounds = 99;  // then one more for the first 20 key bytes

using Digest = std::array<std::uint8_t, 20>;

Digest Sha1(const std::uint8_t* data, std::size_t size) {
  Digest out{};
  unsigned int length = 0;
  EVP_Digest(data, size, out.data(), &length, EVP_sha1(), nullptr);
  return out;
}

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// One pass of AES-256-CBC; none when OpenSSL refuses (on decryption: bad padding).
std::optional<Bytes> Run(bool encrypt, ByteView input, std::string_view passPhrase, std::string_view iv) {
  // OpenSSL takes the IV as a bare pointer and reads 16 bytes, so a shorter view would be read
  // past its end.
  if (iv.size() != kBlock) return std::nullopt;
  const auto key = SaveCrypto::DeriveKey(passPhrase);
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), ivBytes, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Padding adds 1 to 16 bytes, so one spare block is enough: 32 plain bytes become 48.
  Bytes out(input.size() + kBlock);
  int written = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
    return std::nullopt;
  // The last block comes out here: padded when encrypting, its padding checked and removed when
  // decrypting.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace

Bytes SaveCrypto::ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string SaveCrypto::ToText(ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }

std::array<std::uint8_t, 32> SaveCrypto::DeriveKey(std::string_view passPhrase) {
  Digest b = Sha1(reinterpret_cast<const std::uint8_t*>(passPhrase.data()), passPhrase.size());
  // Starts at 1 because the line above was the first of the 99 rounds.
  for (int i = 1; i < kHashRounds; ++i) b = Sha1(b.data(), b.size());
  const Digest first = Sha1(b.data(), b.size());
  std::array<std::uint8_t, 21> extended{};
  extended[0] = '1';
  std::copy(b.begin(), b.end(), extended.begin() + 1);
  const Digest second = Sha1(extended.data(), extended.size());

  std::array<std::uint8_t, 32> key{};
  std::copy(first.begin(), first.end(), key.begin());
  // 20 bytes of the first digest and 12 of the second make 32; the second's last 8 are dropped.
  std::copy(second.begin(), second.begin() + 12, key.begin() + 20);
  return key;
}

Bytes SaveCrypto::Encrypt(ByteView plain, std::string_view passPhrase) {
  return Encrypt(plain, passPhrase, SaveKeys::Current().iv);
}

Bytes SaveCrypto::Encrypt(ByteView plain, std::string_view passPhrase, std::string_view iv) {
  return Run(true, plain, passPhrase, iv).value_or(Bytes());
}

std::optional<Bytes> SaveCrypto::Decrypt(ByteView cipher, std::string_view passPhrase) {
  return Decrypt(cipher, passPhrase, SaveKeys::Current().iv);
}

std::optional<Bytes> SaveCrypto::Decrypt(ByteView cipher, std::string_view passPhrase, std::string_view iv) {
  if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
  return Run(false, cipher, passPhrase, iv);
}

}  // namespace game
