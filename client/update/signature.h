// Ed25519 signatures and SHA-256 digests over OpenSSL's libcrypto, with keys
// and digests as lower-case hexadecimal text.
#pragma once

#include <string>
#include <string_view>

namespace kalvoro {

struct SigningKeys {
  std::string private_hex;  // the 32-byte seed
  std::string public_hex;   // the 32-byte public key
};

// A new random key pair.
SigningKeys GenerateSigningKeys();
// The public key of a private key; throws Error on a malformed key.
std::string PublicKeyOf(std::string_view private_hex);
// The signature (64 bytes as hex) of message; throws Error on a malformed key.
std::string SignMessage(std::string_view private_hex, std::string_view message);
// True only when signature_hex is a valid signature of message by the key.
bool VerifySignature(std::string_view public_hex, std::string_view message, std::string_view signature_hex);

std::string Sha256Hex(std::string_view data);

std::string HexEncode(std::string_view bytes);
// Nothing decodes unless the text is an even number of hexadecimal digits.
bool HexDecode(std::string_view hex, std::string& bytes);

}  // namespace kalvoro
