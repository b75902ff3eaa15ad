/*
 * Wraps libcrypto's Ed25519 signatures and SHA-256 digest in functions that take and return
 * hexadecimal text. Work with a private key goes through PrivateKey, which decodes the seed and
 * builds the key object, and failures there are thrown as Error. VerifySignature instead answers
 * malformed input with false. Key and context objects are owned by unique_ptr with their OpenSSL
 * free functions, so early returns and throws release them too.
 */
#include "update/signature.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "text/error.h"

namespace kalvoro {
namespace {

// Ed25519 seeds and public keys are both 32 bytes long, so one constant serves for both.
constexpr size_t kKeySize = 32;
constexpr size_t kSignatureSize = 64;

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using ContextPtr = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Both the digits and the length are checked: only 64 hexadecimal digits give the 32 bytes
// required. The word in what completes the error message.
std::string RawKey(std::string_view hex, const char* what) {
  std::string raw;
  if (!HexDecode(hex, raw) || raw.size() != kKeySize) throw Error(std::string("malformed ") + what + " key");
  return raw;
}

KeyPtr PrivateKey(std::string_view private_hex) {
  const std::string seed = RawKey(private_hex, "private");
  KeyPtr key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, Bytes(seed), seed.size()), EVP_PKEY_free);
  if (!key) throw Error("malformed private key");
  return key;
}

}  // namespace

std::string HexEncode(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // The loop variable must be unsigned: a negative char would shift to a negative index. Byte 0xab
  // gives digits 10 and 11, "ab".
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

bool HexDecode(std::string_view hex, std::string& bytes) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return false;
  // Decoding goes into a local string, so bytes keeps its old content when a bad digit turns up
  // halfway. "1f" becomes 1 * 16 + 15 = 31; an empty text decodes to no bytes and succeeds.
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  bytes = std::move(out);
  return true;
}

SigningKeys GenerateSigningKeys() {
  unsigned char seed[kKeySize];
  if (RAND_bytes(seed, sizeof seed) != 1) throw Error("no random numbers for a new key");
  SigningKeys keys;
  keys.private_hex = HexEncode(std::string_view(reinterpret_cast<const char*>(seed), sizeof seed));
  // Deriving the public key from the hex text just made takes the same path as a later PublicKeyOf
  // call, so both give the same key.
  keys.public_hex = PublicKeyOf(keys.private_hex);
  return keys;
}

std::string PublicKeyOf(std::string_view private_hex) {
  const KeyPtr key = PrivateKey(private_hex);
  std::string raw(kKeySize, '\0');
  size_t size = raw.size();
  if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &size) != 1 ||
      size != kKeySize)
    throw Error("malformed private key");
  return HexEncode(raw);
}

std::string SignMessage(std::string_view private_hex, std::string_view message) {
  const KeyPtr key = PrivateKey(private_hex);
  ContextPtr context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  std::string signature(kSignatureSize, '\0');
  size_t size = signature.size();
  // Ed25519 hashes the message itself, so no digest is named and the whole message is passed in a
  // single call.
  if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, Bytes(message),
                     message.size()) != 1)
    throw Error("signing failed");
  return HexEncode(signature);
}

bool VerifySignature(std::string_view public_hex, std::string_view message, std::string_view signature_hex) {
  std::string raw_key, signature;
  if (!HexDecode(public_hex, raw_key) || raw_key.size() != kKeySize) return false;
  if (!HexDecode(signature_hex, signature) || signature.size() != kSignatureSize) return false;
  KeyPtr key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, Bytes(raw_key), raw_key.size()), EVP_PKEY_free);
  ContextPtr context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  // Only 1 means a match; OpenSSL reports a mismatch as 0 and other errors possibly as negative
  // values, which would count as true if tested as a bool.
  return EVP_DigestVerify(context.get(), Bytes(signature), signature.size(), Bytes(message), message.size()) == 1;
}

std::string Sha256Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1) throw Error("SHA-256 failed");
  // The buffer has room for the largest digest, so the reported size, 32 bytes for SHA-256, limits
  // what is encoded.
  return HexEncode(std::string_view(reinterpret_cast<const char*>(digest), size));
}

}  // namespace kalvoro
