// The options of one vqpack run and the parsing of the command line into a job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vqpack {

struct PackOptions {
  int cp1 = 1251;
  int cp2 = 1251;
  int ecp1 = -1;  // -1: same as cp1
  int ecp2 = -1;  // -1: same as cp2
  int lcid = 25;
  uint32_t bc = 100;
  bool sort = true;
  bool ignore_case = true;
  bool lower_case = false;
  bool upper_case = false;
  std::optional<char> deletion_byte;
  bool no_auto_format = false;
  std::string abbreviation_path;  // empty: none
  bool unpack = false;
  bool delete_repeats = false;
  std::string repeats_path;  // empty: none
  bool join_repeats = false;

  int OutputIndexCodePage() const { return ecp1 == -1 ? cp1 : ecp1; }
  int OutputTranslationCodePage() const { return ecp2 == -1 ? cp2 : ecp2; }
};

enum class Job { kUsage, kInfo, kTest, kPack, kUnpack, kDeleteRepeats, kJoinRepeats };

struct CommandLine {
  Job job = Job::kUsage;
  PackOptions options;
  std::string source;       // the file of -info and -test as well
  std::string destination;
};

// Decides the job from the arguments (without the program name). An unknown or invalid
// option gives Job::kUsage.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Applies one option argument; false when it is not a valid option.
bool ApplyOption(const std::string& arg, PackOptions& options);

// The text printed when no arguments are given or an option is wrong.
const char* UsageText();

}  // namespace vqpack
