/*
 * Reads all entries, sorts them and walks the sorted order once, run by run, writing each run as
 * the mode asks. One pass is enough because sorting puts equal keys next to each other. The output
 * files are opened before the source is parsed, so a wrong line leaves them behind empty.
 */
#include "vqpack/repeats.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "vqpack/entry_table.h"
#include "vqpack/line_reader.h"
#include "vqpack/parallel.h"
#include "vqpack/progress.h"
#include "vqpack/text_output.h"

namespace vqpack {

RepeatsResult ProcessRepeats(const std::string& source, const std::string& destination,
                             const std::string& repeats_path, RepeatMode mode, const PackOptions& options) {
  LineReader reader(source);
  reader.SkipByteOrderMark();
  TextOutput out(destination);
  std::optional<TextOutput> repeats;
  // Created even if no headword turns out to repeat; join mode ignores the path.
  if (mode == RepeatMode::kDelete && !repeats_path.empty()) repeats.emplace(repeats_path);

  Progress("read...");
  EntryTable table;
  table.Read(reader, source, options, /*convert_translation=*/true, DefaultThreadCount());
  Progress("prepare sort...");
  Progress("sort...");
  const std::vector<uint32_t> order = table.SortedOrder();
  Progress("write...");

  RepeatsResult result;
  result.read = static_cast<long long>(order.size());
  long long lines_written = 0;
  for (size_t first = 0; first < order.size();) {
    size_t end = first + 1;  // the run is [first, end)
    while (end < order.size() && table.SameKey(order[end - 1], order[end])) ++end;
    const size_t run = end - first;
    if (mode == RepeatMode::kJoin) {
      std::string joined;
      for (size_t k = first; k < end; ++k) {
        const std::string_view translation = table[order[k]].translation;
        // Empty translations bring no separator: "2", "3", "" and "4" become
        // "2<br><br>3<br><br>4".
        if (!joined.empty() && !translation.empty()) joined += "<br><br>";
        joined += translation;
      }
      out.AppendEntry(table[order[end - 1]].headword, joined);
      ++lines_written;
    } else if (repeats && run > 1) {
      // The whole run moves, yet the count leaves one entry out: two moved entries count as 1.
      for (size_t k = first; k < end; ++k) repeats->AppendEntry(table[order[k]].headword, table[order[k]].translation);
      result.removed_or_joined += static_cast<long long>(run - 1);
    } else {
      out.AppendEntry(table[order[first]].headword, table[order[first]].translation);
      result.removed_or_joined += static_cast<long long>(run - 1);
    }
    first = end;
  }
  // Each run wrote one line, so 5 entries in 2 runs give 3.
  if (mode == RepeatMode::kJoin) result.removed_or_joined = result.read - lines_written;
  out.Close();
  if (repeats) repeats->Close();
  return result;
}

}  // namespace vqpack
