/*
 * Checks that update information survives signing and reading back, and that reading refuses
 * whatever is altered, signed with another key or outside the text format. Each fixture object
 * makes its own key pair, so the signatures are real and no stored key is needed. SignUpdateInfo
 * feeds ReadUpdateInfo in the sound case, while Signed puts a genuine signature under hand-written
 * text. Version comparison is tested apart from this and needs no keys.
 */
#include "update/update_info.h"

#include <gtest/gtest.h>

#include "text/error.h"
#include "update/signature.h"

namespace kalvoro {
namespace {

// Sixty-four hex digits are the length of a SHA-256, which is all these tests need; no file is
// hashed here.
const std::string kDigest(64, 'a');

class UpdateInfoTest : public ::testing::Test {
 protected:
  SigningKeys keys_ = GenerateSigningKeys();
  UpdateInfo info_{"1.3",
                   {{"kalvoro", 1200, kDigest},
                    {"style.css.tpl", 30, kDigest},
                    {"style-night.css.tpl", 31, kDigest},
                    {"WhatsNew.txt", 5, kDigest}}};

  // The text with its signature line, as the release tool writes it.
  std::string Signed(const std::string& text) { return text + "signature " + SignMessage(keys_.private_hex, text) + "\n"; }
};

TEST_F(UpdateInfoTest, SignedFileReadsBack) {
  const std::string file = SignUpdateInfo(info_, keys_.private_hex);
  EXPECT_TRUE(file.starts_with("kalvoro-update 1\nversion 1.3\nfile kalvoro 1200 " + kDigest + "\n"));
  const UpdateInfo read = ReadUpdateInfo(file, keys_.public_hex);
  EXPECT_EQ(read.version, "1.3");
  ASSERT_EQ(read.files.size(), 4u);
  EXPECT_EQ(read.files[1].name, "style.css.tpl");
  EXPECT_EQ(read.files[1].size, 30u);
  EXPECT_EQ(read.files[2].name, "style-night.css.tpl");
  EXPECT_EQ(read.files[3].sha256, kDigest);
}

TEST_F(UpdateInfoTest, RefusesFilesThatDoNotVerify) {
  const std::string file = SignUpdateInfo(info_, keys_.private_hex);
  std::string altered = file;
  // Both numbers have four characters, so the text stays well formed and only the signature, made
  // over 1200, can give the change away.
  altered.replace(altered.find("1200"), 4, "1201");
  const SigningKeys stranger = GenerateSigningKeys();
  for (const auto& [content, key] : std::vector<std::pair<std::string, std::string>>{
           {altered, keys_.public_hex},
           {file, stranger.public_hex},
           {file, ""},
           {FormatUpdateInfo(info_), keys_.public_hex},
           {SignUpdateInfo(info_, stranger.private_hex), keys_.public_hex},
       })
    EXPECT_THROW(ReadUpdateInfo(content, key), Error) << content;
}

TEST_F(UpdateInfoTest, RefusesSignedContentOutsideTheFormat) {
  const std::string header = "kalvoro-update 1\n";
  const std::string line = "file kalvoro 10 " + kDigest + "\n";
  // Every text is signed with the key pair it is read with, so the refusal has to come from the
  // content and not from the signature.
  for (const std::string& text : {
           header + "version 1.3\n",                                        // no file
           header + line,                                                   // no version
           "kalvoro-update 2\nversion 1.3\n" + line,                        // unknown format
           header + "version 1.x\n" + line,                                 // not a number
           header + "version 1.3\nfile ../kalvoro 10 " + kDigest + "\n",    // a path
           header + "version 1.3\nfile libevil.so 10 " + kDigest + "\n",    // not an update file
           header + "version 1.3\n" + line + line,                          // twice
           header + "version 1.3\nfile kalvoro -1 " + kDigest + "\n",       // bad size
           header + "version 1.3\nfile kalvoro 999999999999 " + kDigest + "\n",
           header + "version 1.3\nfile kalvoro 10 abc\n",                   // bad digest
           header + "version 1.3\n" + line + "extra\n",
       })
    EXPECT_THROW(ReadUpdateInfo(Signed(text), keys_.public_hex), Error) << text;
}

TEST(CompareVersionsTest, ComparesNumberByNumber) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  for (const Case& c : {Case{"1.2", "1.2", 0}, Case{"1.3", "1.2", 1}, Case{"1.10", "1.9", 1}, Case{"1.2", "1.2.0", 0},
                        Case{"1.2.1", "1.2", 1}, Case{"2", "1.99", 1}, Case{"0.9", "1", -1}}) {
    const int result = CompareVersions(c.a, c.b);
    // Only the sign of the result counts. 1.10 against 1.9 must give 1 because 10 is greater than
    // 9, although as text 1.10 sorts first.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " " << c.b;
  }
  // Each part needs a digit: an empty text, a leading, trailing or doubled dot, a letter and a
  // minus sign are errors, not zeros.
  for (const char* bad : {"", "1.", ".1", "1.a", "1..2", "-1"}) EXPECT_THROW(CompareVersions(bad, "1"), Error) << bad;
}

}  // namespace
}  // namespace kalvoro
