// Runs the vqpack program itself and checks what it prints and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include "vqpack/pack_options.h"
#include "vqpack/test_files.h"

namespace vqpack {
namespace {

using testing::ReadFile;

struct RunResult {
  int status;
  std::string output;
};

// googletest builds a new fixture for each test, so each one gets its own scratch directory.
// Vqpack may be called several times in a test, and later runs find the files earlier ones wrote.
class DriverTest : public ::testing::Test {
 protected:
  RunResult Vqpack(const std::vector<std::string>& args) {
    const char* app_dir = std::getenv("KALVORO_APP_DIR");
    // The shell changes directory first, so file arguments can be bare names, and a relative
    // KALVORO_APP_DIR would be looked up from the scratch directory.
    std::string command = "cd '" + dir_.Path("") + "' && '" + std::string(app_dir ? app_dir : ".") + "/vqpack'";
    // Single quotes keep spaces and shell characters literal; an argument must not contain a
    // single quote itself.
    for (const auto& a : args) command += " '" + a + "'";
    command += " > '" + dir_.Path("stdout.txt") + "' 2>&1";
    const int raw = std::system(command.c_str());
    // -1000 lies outside the 0 to 255 of a real exit status, so a run ended by a signal cannot
    // match an expected one.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000, ReadFile(dir_.Path("stdout.txt"))};
  }
  testing::ScratchDir dir_;
  static constexpr int kFailure = 255;  // exit status -1
};

TEST_F(DriverTest, NoArgumentsOrABadOptionPrintTheUsageText) {
  using Args = std::vector<std::string>;
  // No arguments, an option letter and an option value that are refused: all three must print the
  // usage text and nothing else.
  for (const Args& args : {Args{}, Args{"-q", "a.txt", "a.vq"}, Args{"-bc:0", "a.txt", "a.vq"}}) {
    const RunResult r = Vqpack(args);
    EXPECT_EQ(r.status, kFailure);
    EXPECT_EQ(r.output, UsageText());
  }
}

TEST_F(DriverTest, FailuresPrintTheirMessageAndAnEmptyLine) {
  // With no file name after it, "-info" is itself taken as the file to open, so the run fails on
  // opening rather than printing the usage. "-u" below behaves the same way.
  const RunResult info = Vqpack({"-info"});
  EXPECT_EQ(info.status, kFailure);
  EXPECT_EQ(info.output, "error: can't open -info\n\n");
  const RunResult pack = Vqpack({"-u", "x.vq"});
  EXPECT_EQ(pack.status, kFailure);
  EXPECT_EQ(pack.output, "error: can't open -u\n\n");
}

TEST_F(DriverTest, PacksPrintsInfoUnpacksAndTests) {
  // The words are out of order on purpose: unpacking must return them sorted.
  dir_.Write("s.txt", "b  2\r\na  1\r\nc  3\r\n");
  const RunResult pack = Vqpack({"s.txt", "s.vq"});
  EXPECT_EQ(pack.status, 0);
  // A pattern is needed because the time varies. The unescaped dots after the step names match any
  // three characters.
  EXPECT_TRUE(std::regex_match(pack.output, std::regex("read...\nsort...\nblock...\ncompress & write...\n"
                                                       "Pack done \\(3 words, [0-9]+\\.[0-9]{2} sec\\)")))
      << pack.output;

  // A single file name asks for the file's information, without "-info".
  const RunResult info = Vqpack({"s.vq"});
  EXPECT_EQ(info.status, 0);
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(info.output.rfind("CRC - valid\nversion = 5\nwords = 3\n", 0), 0u) << info.output;

  const RunResult unpack = Vqpack({"-u", "s.vq", "u.txt"});
  EXPECT_EQ(unpack.status, 0);
  EXPECT_TRUE(std::regex_match(unpack.output, std::regex("Unpack done \\(3 words, [0-9]+\\.[0-9]{2} sec\\)")));
  EXPECT_EQ(ReadFile(dir_.Path("u.txt")), "a  1\r\nb  2\r\nc  3\r\n");

  // The empty first line is a warning and does not count as an error. The second lacks the two
  // spaces that part headword and translation, which gives one error in two lines.
  dir_.Write("bad.txt", "\nbad\n");
  const RunResult test = Vqpack({"-test", "bad.txt"});
  EXPECT_EQ(test.status, 0);
  EXPECT_EQ(test.output, "warning: void line, line = 1\nerror: wrong format, line = 2\n\n\ntotal lines: 2\ntotal errors: 1");
}

TEST_F(DriverTest, RepeatJobsPrintTheirCounts) {
  // "Bb" and "BB" are equal when case is ignored, so three words are read and one is a repeat.
  dir_.Write("s.txt", "Bb  2\r\naa  1\r\nBB  3\r\n");
  // With both options given, the deleting job runs.
  const RunResult del = Vqpack({"-dr", "-jr", "s.txt", "d.txt"});
  EXPECT_EQ(del.status, 0);
  EXPECT_TRUE(std::regex_match(del.output, std::regex("read...\nprepare sort...\nsort...\nwrite...\n"
                                                      "Done \\(processed 3 words, 1 words removed, [0-9.]+ sec\\)")))
      << del.output;
  const RunResult join = Vqpack({"-jr", "s.txt", "j.txt"});
  EXPECT_TRUE(std::regex_search(join.output, std::regex("Done \\(processed 3 words, 1 words joined, [0-9.]+ sec\\)$")));
  // The joined entry takes the later headword, "BB", and keeps the translations in source order.
  EXPECT_EQ(ReadFile(dir_.Path("j.txt")), "aa  1\r\nBB  2<br><br>3\r\n");
}

TEST_F(DriverTest, PacksTheBundledSampleLexicon) {
  // File names are appended directly, so the directory must end with a slash.
  const std::string data = KALVORO_SAMPLE_LEXICON_DIR;
  const RunResult pack = Vqpack({"-a:" + data + "abbr.txt", data + "sample.txt", "sample.vq"});
  // Stops the test here, as the later steps need the packed file.
  ASSERT_EQ(pack.status, 0) << pack.output;
  const RunResult info = Vqpack({"-info", "sample.vq"});
  EXPECT_NE(info.output.find("abbr = present\nsorted\n"), std::string::npos);
  const RunResult unpack = Vqpack({"-u", "-a:abbr-out.txt", "sample.vq", "sample-out.txt"});
  ASSERT_EQ(unpack.status, 0);
  // The abbreviations must come back byte for byte; the unpacked word list is not compared.
  EXPECT_EQ(ReadFile(dir_.Path("abbr-out.txt")), ReadFile(data + "abbr.txt"));
}

}  // namespace
}  // namespace vqpack
