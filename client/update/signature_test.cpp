/*
 * Exercises the signature functions with freshly made key pairs, and the digest and hex functions
 * with fixed texts. Keys, messages and signatures are altered one at a time, so that each refusal
 * has a single cause.
 */
#include "update/signature.h"

#include <gtest/gtest.h>

namespace kalvoro {
namespace {

TEST(SignatureTest, VerifiesOnlyTheSignedMessageWithTheSigningKey) {
  const SigningKeys keys = GenerateSigningKeys();
  const SigningKeys other = GenerateSigningKeys();
  const std::string signature = SignMessage(keys.private_hex, "version 1.3\n");
  EXPECT_EQ(PublicKeyOf(keys.private_hex), keys.public_hex);
  EXPECT_TRUE(VerifySignature(keys.public_hex, "version 1.3\n", signature));
  EXPECT_FALSE(VerifySignature(keys.public_hex, "version 1.4\n", signature));
  EXPECT_FALSE(VerifySignature(other.public_hex, "version 1.3\n", signature));
  std::string flipped = signature;
  // The first digit is swapped for another valid one, so the text still decodes to 64 bytes and
  // the signature check itself has to refuse it.
  flipped[0] = flipped[0] == '0' ? '1' : '0';
  EXPECT_FALSE(VerifySignature(keys.public_hex, "version 1.3\n", flipped));
}

TEST(SignatureTest, MalformedKeysAndSignaturesNeverVerify) {
  const SigningKeys keys = GenerateSigningKeys();
  const std::string signature = SignMessage(keys.private_hex, "m");
  // Empty, not hexadecimal, one byte short and one byte long. The last two keep an even number of
  // digits, so the length check has to catch them.
  for (const std::string& key : {std::string(), std::string("zz"), keys.public_hex.substr(2), keys.public_hex + "00"})
    EXPECT_FALSE(VerifySignature(key, "m", signature)) << key;
  EXPECT_FALSE(VerifySignature(keys.public_hex, "m", signature.substr(2)));
  EXPECT_FALSE(VerifySignature(keys.public_hex, "m", ""));
  EXPECT_THROW(SignMessage("abc", "m"), std::exception);
}

TEST(SignatureTest, Sha256OfKnownTexts) {
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(SignatureTest, HexRoundTripAndRejects) {
  std::string bytes;
  // The explicit length keeps the leading zero byte from ending the string.
  ASSERT_TRUE(HexDecode(HexEncode(std::string("\x00\xff\x10", 3)), bytes));
  EXPECT_EQ(bytes, std::string("\x00\xff\x10", 3));
  EXPECT_TRUE(HexDecode("ABcd", bytes));
  EXPECT_EQ(bytes, "\xab\xcd");
  EXPECT_FALSE(HexDecode("abc", bytes));
  EXPECT_FALSE(HexDecode("gg", bytes));
}

}  // namespace
}  // namespace kalvoro
