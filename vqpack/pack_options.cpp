/*
 * Turns the command line into a CommandLine: a job, its paths and the PackOptions.
 * ParseCommandLine decides by the number of arguments and, from three on, passes all but the last
 * two to ApplyOption one at a time. Options are applied from left to right, so a later one
 * overrides an earlier one on the same field. The first one refused discards everything collected.
 */
#include "vqpack/pack_options.h"

#include <cstdlib>
#include <string_view>

namespace vqpack {
namespace {

// A value read like the C library's atoi; 0 (no digits included) is refused.
std::optional<int> ReadOptionNumber(std::string_view value) {
  // The copy supplies the NUL that atoi needs and a view does not promise. "12x" reads as 12, and
  // "x" as 0.
  const int n = std::atoi(std::string(value).c_str());
  if (n == 0) return std::nullopt;
  return n;
}

// Leaves the field as it was when the number is refused.
bool SetNumber(std::string_view value, int& field) {
  const auto n = ReadOptionNumber(value);
  if (!n) return false;
  field = *n;
  return true;
}

}  // namespace

const char* UsageText() {
  return "VqPack (Version 2.30) - make .vq file for Tolkar\n"
         "usage: vqpack [options] source destination\n"
         "usage: vqpack [-info] file_vq\n"
         "usage: vqpack -test file_txt\n"
         "options:\n"
         "-cp1:n - codepage for words in the index (default n=1251)\n"
         "-ecp1:n - convert words in the index to codepage n\n"
         "-cp2:n - codepage for translations (default n=1251)\n"
         "-ecp2:n - convert translations to codepage n\n"
         "-lcid:n - collation (default n=25 for Russian)\n"
         "-s - turn on sorting words in the index (default)\n"
         "-ns - turn off sorting words in the index\n"
         "-dc:c - delete char 'c' from words in the index\n"
         "-u - unpack\n"
         "-lc - convert words in the index to lowercase\n"
         "-uc - convert words in the index to uppercase\n"
         "-a:source_abbr - use a file of abbreviations\n"
         "-bc:n - quantity of translations in a compression block, default n = 100\n"
         "-naf - don't use auto formatting\n"
         "-dr - delete repeated words\n"
         "-dr:file - move repeated words into file\n"
         "-jr - join repeated words\n"
         "-ic - turn on ignore case (default)\n"
         "-nic - turn off ignore case\n";
}

// Returns false for an unknown argument or a refused number, which makes ParseCommandLine give up.
bool ApplyOption(const std::string& arg, PackOptions& o) {
  auto set = [](bool& field, bool value) {
    field = value;
    return true;
  };
  // Whole-argument switches first, then the valued options by their beginning, then the
  // remaining switches: "-dr:" must be tried before "-dr".
  if (arg == "-naf") return set(o.no_auto_format, true);
  if (arg == "-u") return set(o.unpack, true);
  if (arg == "-l" || arg == "-lc") return set(o.lower_case, true);
  if (arg == "-uc") return set(o.upper_case, true);
  if (arg == "-ns") return set(o.sort, false);
  if (arg == "-s") return set(o.sort, true);

  const std::string_view a = arg;
  // Tells a missing prefix (no value) from a prefix with nothing behind it (an empty value): "-a:"
  // matches and sets an empty path, which Pack takes as no abbreviation file.
  auto value_of = [&](std::string_view prefix) -> std::optional<std::string_view> {
    if (a.substr(0, prefix.size()) != prefix) return std::nullopt;
    return a.substr(prefix.size());
  };
  if (auto v = value_of("-a:")) {
    o.abbreviation_path = std::string(*v);
    return true;
  }
  if (auto v = value_of("-bc:")) {
    const auto n = ReadOptionNumber(*v);
    if (!n) return false;
    o.bc = static_cast<uint32_t>(*n);
    return true;
  }
  if (auto v = value_of("-dc:")) {
    // An empty value switches deletion off again; of a longer one only the first byte counts.
    if (v->empty()) {
      o.deletion_byte.reset();
    } else {
      o.deletion_byte = v->front();
    }
    return true;
  }
  if (auto v = value_of("-cp1:")) return SetNumber(*v, o.cp1);
  if (auto v = value_of("-cp2:")) return SetNumber(*v, o.cp2);
  if (auto v = value_of("-ecp1:")) return SetNumber(*v, o.ecp1);
  if (auto v = value_of("-ecp2:")) return SetNumber(*v, o.ecp2);
  if (auto v = value_of("-lcid:")) return SetNumber(*v, o.lcid);
  if (auto v = value_of("-dr:")) {
    o.delete_repeats = true;
    o.repeats_path = std::string(*v);
    return true;
  }

  if (arg == "-dr") {
    // Clears a path set earlier, so "-dr:file" followed by "-dr" ends up with no file.
    o.repeats_path.clear();
    return set(o.delete_repeats, true);
  }
  if (arg == "-jr") return set(o.join_repeats, true);
  if (arg == "-ic") return set(o.ignore_case, true);
  if (arg == "-nic") return set(o.ignore_case, false);
  return false;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  switch (args.size()) {
    case 0:
      return cl;
    // A single argument is taken as the file to report on, even if it looks like an option.
    case 1:
      cl.job = Job::kInfo;
      cl.source = args[0];
      return cl;
    case 2:
      cl.source = args[1];
      if (args[0] == "-info") {
        cl.job = Job::kInfo;
      } else if (args[0] == "-test") {
        cl.job = Job::kTest;
      } else {
        // Any other pair is source and destination with default options, so an option needs at
        // least three arguments.
        cl.job = Job::kPack;
        cl.source = args[0];
        cl.destination = args[1];
      }
      return cl;
    default:
      break;
  }
  // Written as i + 2 < size; with four arguments it visits 0 and 1 and leaves the two paths.
  for (size_t i = 0; i + 2 < args.size(); ++i) {
    // A fresh CommandLine drops the options already applied along with the bad one.
    if (!ApplyOption(args[i], cl.options)) return CommandLine{};
  }
  cl.source = args[args.size() - 2];
  cl.destination = args.back();
  // When several of these are given, the order of the tests decides: "-u -dr" deletes repeats and
  // does not unpack.
  if (cl.options.delete_repeats) {
    cl.job = Job::kDeleteRepeats;
  } else if (cl.options.join_repeats) {
    cl.job = Job::kJoinRepeats;
  } else if (cl.options.unpack) {
    cl.job = Job::kUnpack;
  } else {
    cl.job = Job::kPack;
  }
  return cl;
}

}  // namespace vqpack
