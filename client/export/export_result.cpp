/*
 * Runs an export and turns what it throws into a result. An Error's text is taken as it is, being
 * cp1251 already, while other exceptions' texts are converted first.
 */
#include "export/export_result.h"

#include <exception>

#include "text/cp1251.h"
#include "text/error.h"

namespace kalvoro {

ExportResult RunExport(const std::function<void(ExportResult& result)>& run) {
  ExportResult result;
  try {
    run(result);
  } catch (const Error& error) {
    result.outcome = ExportOutcome::kFailed;
    result.message = error.what();
  } catch (const std::exception& error) {
    // From the libraries underneath (the file system, libzim): UTF-8.
    result.outcome = ExportOutcome::kFailed;
    result.message = Utf8ToCp1251Lossy(error.what());
  }
  return result;
}

}  // namespace kalvoro
