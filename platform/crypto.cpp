/*
 * Runs DES and AES in CBC mode, takes MD5 and SHA-256 digests and draws random bytes, using nettle
 * and the kernel's getrandom. Each cipher function copies its input into a string and transforms
 * that copy in place, once the key and IV sizes have been checked. SetDesKey and WithAes prepare
 * the key schedule, and Call fits nettle's block functions to its CBC helpers. Digests and
 * RandomHex turn their raw bytes into text through HexOf. Nothing is kept between calls.
 */
#include "platform/crypto.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }
uint8_t* Bytes(std::string& s) { return reinterpret_cast<uint8_t*>(s.data()); }

// The sizes are checked first because nettle reads a fixed number of key bytes and takes no
// length. The IV is checked here too, so callers can copy a whole block from it.
bool SetDesKey(des_ctx& ctx, std::string_view key, std::string_view iv) {
  if (key.size() != DES_KEY_SIZE || iv.size() != DES_BLOCK_SIZE) return false;
  return des_set_key(&ctx, Bytes(key)) == 1;  // 0 for the weak keys
}

// Adapters with the exact signature the CBC helpers call through.
template <typename Ctx, void (*F)(const Ctx*, size_t, uint8_t*, const uint8_t*)>
void Call(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
  // The cast is on the context pointer, inside a real function of the expected type; calling
  // through a cast function pointer would be undefined behaviour.
  F(static_cast<const Ctx*>(ctx), length, dst, src);
}

// Runs fn(ctx, cipher function) with the AES variant that fits the key length.
template <typename Fn>
bool WithAes(std::string_view key, bool encrypt, Fn&& fn) {
  // The context lives on the stack of its case, so fn must finish with it before returning. For
  // any other key length fn is not run at all.
  switch (key.size()) {
    case AES128_KEY_SIZE: {
      aes128_ctx ctx;
      if (encrypt) {
        aes128_set_encrypt_key(&ctx, Bytes(key));
        fn(&ctx, &Call<aes128_ctx, aes128_encrypt>);
      } else {
        aes128_set_decrypt_key(&ctx, Bytes(key));
        fn(&ctx, &Call<aes128_ctx, aes128_decrypt>);
      }
      return true;
    }
    case AES192_KEY_SIZE: {
      aes192_ctx ctx;
      if (encrypt) {
        aes192_set_encrypt_key(&ctx, Bytes(key));
        fn(&ctx, &Call<aes192_ctx, aes192_encrypt>);
      } else {
        aes192_set_decrypt_key(&ctx, Bytes(key));
        fn(&ctx, &Call<aes192_ctx, aes192_decrypt>);
      }
      return true;
    }
    case AES256_KEY_SIZE: {
      aes256_ctx ctx;
      if (encrypt) {
        aes256_set_encrypt_key(&ctx, Bytes(key));
        fn(&ctx, &Call<aes256_ctx, aes256_encrypt>);
      } else {
        aes256_set_decrypt_key(&ctx, Bytes(key));
        fn(&ctx, &Call<aes256_ctx, aes256_decrypt>);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::optional<std::string> DesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  des_ctx ctx;
  if (!SetDesKey(ctx, key, iv)) return std::nullopt;
  // 13 bytes get 3 bytes of value 3 (16 in all); 16 bytes get 8 of value 8 (24 in all), so
  // decryption always finds a pad to remove.
  const size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;  // 1..8, a whole block when aligned
  std::string buf(plain);
  buf.append(pad, static_cast<char>(pad));
  uint8_t chain[DES_BLOCK_SIZE];
  // The CBC helper overwrites its IV buffer with the last cipher block, so it works on a copy.
  std::copy(Bytes(iv), Bytes(iv) + DES_BLOCK_SIZE, chain);
  cbc_encrypt(&ctx, &Call<des_ctx, des_encrypt>, DES_BLOCK_SIZE, chain, buf.size(),
              Bytes(buf), Bytes(buf));
  return buf;
}

std::optional<std::string> DesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
  des_ctx ctx;
  if (!SetDesKey(ctx, key, iv)) return std::nullopt;
  if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0) return std::nullopt;
  std::string buf(cipher);
  uint8_t chain[DES_BLOCK_SIZE];
  std::copy(Bytes(iv), Bytes(iv) + DES_BLOCK_SIZE, chain);
  cbc_decrypt(&ctx, &Call<des_ctx, des_decrypt>, DES_BLOCK_SIZE, chain, buf.size(),
              Bytes(buf), Bytes(buf));
  const size_t pad = static_cast<uint8_t>(buf.back());
  // This range check must come before the loop: buf holds at least one block here, so a pad of 1
  // to 8 keeps the start index from wrapping below zero.
  if (pad == 0 || pad > DES_BLOCK_SIZE) return std::nullopt;
  for (size_t i = buf.size() - pad; i < buf.size(); ++i) {
    if (static_cast<uint8_t>(buf[i]) != pad) return std::nullopt;
  }
  buf.resize(buf.size() - pad);
  return buf;
}

std::optional<std::string> AesCbcZeroEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  if (iv.size() != AES_BLOCK_SIZE) return std::nullopt;
  std::string buf(plain);
  // The outer remainder turns a full block of fill into none: 20 bytes get 12, while 32 get (16 -
  // 0) % 16 = 0.
  buf.append((AES_BLOCK_SIZE - buf.size() % AES_BLOCK_SIZE) % AES_BLOCK_SIZE, '\0');
  uint8_t chain[AES_BLOCK_SIZE];
  std::copy(Bytes(iv), Bytes(iv) + AES_BLOCK_SIZE, chain);
  bool ok = WithAes(key, true, [&](const void* ctx, nettle_cipher_func* f) {
    cbc_encrypt(ctx, f, AES_BLOCK_SIZE, chain, buf.size(), Bytes(buf), Bytes(buf));
  });
  if (!ok) return std::nullopt;
  return buf;
}

std::optional<std::string> AesCbcZeroDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
  // Unlike the DES version, empty input passes this test and decrypts to an empty string when the
  // key length fits.
  if (iv.size() != AES_BLOCK_SIZE || cipher.size() % AES_BLOCK_SIZE != 0) return std::nullopt;
  std::string buf(cipher);
  uint8_t chain[AES_BLOCK_SIZE];
  std::copy(Bytes(iv), Bytes(iv) + AES_BLOCK_SIZE, chain);
  bool ok = WithAes(key, false, [&](const void* ctx, nettle_cipher_func* f) {
    cbc_decrypt(ctx, f, AES_BLOCK_SIZE, chain, buf.size(), Bytes(buf), Bytes(buf));
  });
  if (!ok) return std::nullopt;
  return buf;
}

// The result points into the caller's bytes and must not outlive them. Input made only of zeros
// gives an empty view.
std::string_view StripTrailingZeros(std::string_view data) {
  size_t n = data.size();
  while (n > 0 && data[n - 1] == '\0') --n;
  return data.substr(0, n);
}

std::string Md5Hex(std::string_view data) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, data.size(), Bytes(data));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
  return HexOf(digest, MD5_DIGEST_SIZE);
}

std::string Sha256Hex(std::string_view data) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, data.size(), Bytes(data));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  return HexOf(digest, sizeof digest);
}

std::string HexOf(const uint8_t* bytes, size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(2 * n, '0');
  for (size_t i = 0; i < n; ++i) {
    // High half first: 0xA7 gives index 10, 'a', then index 7, '7'.
    out[2 * i] = kHex[bytes[i] >> 4];
    out[2 * i + 1] = kHex[bytes[i] & 15];
  }
  return out;
}

bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differing bits are gathered with OR and there is no early exit, so one mismatch anywhere
  // leaves diff nonzero.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

void FillRandom(uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    // getrandom may return fewer bytes than asked for, so each round requests only the rest.
    ssize_t r = getrandom(out + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    // Zero counts as failure too, otherwise the loop could spin forever. Part of out may already
    // be written when this throws.
    if (r <= 0) throw std::runtime_error("no random bytes from the kernel");
    got += static_cast<size_t>(r);
  }
}

std::string RandomHex(size_t bytes) {
  std::vector<uint8_t> raw(bytes);
  FillRandom(raw.data(), raw.size());
  return HexOf(raw.data(), raw.size());
}

}  // namespace platform
