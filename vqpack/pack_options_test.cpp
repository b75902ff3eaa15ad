/*
 * Checks how an argument list becomes a job and a set of options, without touching a file. The
 * CommandLineTest cases go through ParseCommandLine, where the number of arguments decides first
 * and, from three on, the leading options do. Two of the PackOptionsTest cases call ApplyOption
 * repeatedly on one object, so each step starts from the state the earlier ones left.
 */
#include "vqpack/pack_options.h"

#include <gtest/gtest.h>

namespace vqpack {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, ChoosesTheJobByTheNumberOfArguments) {
  EXPECT_EQ(ParseCommandLine({}).job, Job::kUsage);

  const CommandLine one = ParseCommandLine({"-info"});
  // A lone argument is taken as the file itself, even when it is spelled like an option.
  EXPECT_EQ(one.job, Job::kInfo);
  EXPECT_EQ(one.source, "-info");

  const CommandLine info = ParseCommandLine({"-info", "a.vq"});
  EXPECT_EQ(info.job, Job::kInfo);
  EXPECT_EQ(info.source, "a.vq");
  EXPECT_EQ(ParseCommandLine({"-test", "a.txt"}).job, Job::kTest);

  const CommandLine pack = ParseCommandLine({"-u", "x.vq"});  // two arguments never hold options
  EXPECT_EQ(pack.job, Job::kPack);
  EXPECT_EQ(pack.source, "-u");
  EXPECT_EQ(pack.destination, "x.vq");
}

TEST(CommandLineTest, WithThreeOrMoreArgumentsRepeatsComeBeforeUnpackAndPack) {
  struct Case {
    Args args;
    Job job;
  };
  // Position does not matter, only rank: "-jr -dr" deletes although -jr comes first, and "-u -jr"
  // joins.
  const Case cases[] = {
      {{"-s", "a", "b"}, Job::kPack},
      {{"-u", "a", "b"}, Job::kUnpack},
      {{"-u", "-jr", "a", "b"}, Job::kJoinRepeats},
      {{"-jr", "-dr", "a", "b"}, Job::kDeleteRepeats},
      {{"-dr:rep.txt", "-u", "a", "b"}, Job::kDeleteRepeats},
  };
  for (const Case& c : cases) {
    const CommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.job, c.job) << c.args[0];
    EXPECT_EQ(cl.source, "a");
    EXPECT_EQ(cl.destination, "b");
  }
}

TEST(CommandLineTest, AWrongOptionGivesTheUsageText) {
  // Spelling is case-sensitive, a number needs at least one digit and bc must not be 0. With three
  // arguments -info is read as an option, and it is not one.
  for (const Args& args : {Args{"-q", "a", "b"}, Args{"-bc:0", "a", "b"}, Args{"-cp1:x", "a", "b"},
                           Args{"-lcid:", "a", "b"}, Args{"-S", "a", "b"}, Args{"-info", "-test", "a"},
                           Args{"-naf1", "a", "b"}}) {
    EXPECT_EQ(ParseCommandLine(args).job, Job::kUsage) << args[0];
  }
}

TEST(PackOptionsTest, DefaultsMatchAPlainPackRun) {
  const PackOptions o = ParseCommandLine({"a", "b"}).options;
  EXPECT_EQ(o.cp1, 1251);
  EXPECT_EQ(o.cp2, 1251);
  EXPECT_EQ(o.OutputIndexCodePage(), 1251);
  EXPECT_EQ(o.OutputTranslationCodePage(), 1251);
  EXPECT_EQ(o.lcid, 25);
  EXPECT_EQ(o.bc, 100u);
  EXPECT_TRUE(o.sort);
  EXPECT_TRUE(o.ignore_case);
  EXPECT_FALSE(o.deletion_byte.has_value());
}

TEST(PackOptionsTest, ReadsValuesLikeAtoiAndLaterOptionsWin) {
  PackOptions o;
  for (const char* arg : {"-cp1:1251x", "-cp2: 866", "-ecp1:65001", "-ecp2:+20866", "-lcid:1049", "-bc:7",
                          "-ns", "-nic", "-l", "-uc", "-naf", "-a:abbr.txt", "-dc:-x", "-bc:-1"}) {
    ASSERT_TRUE(ApplyOption(arg, o)) << arg;
  }
  // Reading stops at the trailing x; a leading blank or plus sign is accepted as well.
  EXPECT_EQ(o.cp1, 1251);
  EXPECT_EQ(o.cp2, 866);
  EXPECT_EQ(o.ecp1, 65001);
  EXPECT_EQ(o.ecp2, 20866);
  EXPECT_EQ(o.lcid, 1049);
  // The later -bc:-1 replaces the 7 and wraps around to 4294967295.
  EXPECT_EQ(o.bc, 0xFFFFFFFFu);  // an unsigned count
  EXPECT_FALSE(o.sort);
  EXPECT_FALSE(o.ignore_case);
  EXPECT_TRUE(o.lower_case);
  EXPECT_TRUE(o.upper_case);
  EXPECT_TRUE(o.no_auto_format);
  EXPECT_EQ(o.abbreviation_path, "abbr.txt");
  EXPECT_EQ(o.deletion_byte, '-');

  // An empty value takes back the byte set before.
  ASSERT_TRUE(ApplyOption("-dc:", o));
  EXPECT_FALSE(o.deletion_byte.has_value());
  ASSERT_TRUE(ApplyOption("-s", o));
  ASSERT_TRUE(ApplyOption("-ic", o));
  EXPECT_TRUE(o.sort);
  EXPECT_TRUE(o.ignore_case);
}

TEST(PackOptionsTest, DeleteRepeatsTakesAnOptionalFile) {
  PackOptions o;
  ASSERT_TRUE(ApplyOption("-dr:moved.txt", o));
  EXPECT_TRUE(o.delete_repeats);
  EXPECT_EQ(o.repeats_path, "moved.txt");
  // The bare form also clears the path left by the call above.
  ASSERT_TRUE(ApplyOption("-dr", o));
  EXPECT_TRUE(o.repeats_path.empty());
}

}  // namespace
}  // namespace vqpack
