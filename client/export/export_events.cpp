/*
 * Turns progress and outcomes into single JSON lines and reads such lines back, converting texts
 * from cp1251 to UTF-8 on the way out and back again on the way in. The reader passes progress on
 * at once and remembers its position. It keeps the outcome until asked, and fills in a count the
 * outcome lacks from that position.
 */
#include "export/export_events.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

#include "text/cp1251.h"

namespace kalvoro {

namespace {

using Json = nlohmann::ordered_json;

// Writer and reader share this table, so a name that is written can be read back.
constexpr std::array<std::pair<ExportOutcome, std::string_view>, 3> kOutcomeNames = {{
    {ExportOutcome::kFinished, "finished"},
    {ExportOutcome::kCancelled, "cancelled"},
    {ExportOutcome::kFailed, "failed"},
}};

std::string_view NameOf(ExportOutcome outcome) {
  for (const auto& [value, name] : kOutcomeNames)
    if (value == outcome) return name;
  return {};
}

std::optional<ExportOutcome> OutcomeNamed(std::string_view name) {
  for (const auto& [value, known] : kOutcomeNames)
    if (known == name) return value;
  return std::nullopt;
}

std::optional<int64_t> Integer(const Json& event, const char* key) {
  const auto field = event.find(key);
  // A number in quotes ("10") or with a fraction counts as missing; nothing is converted.
  if (field == event.end() || !field->is_number_integer()) return std::nullopt;
  return field->get<int64_t>();
}

// A text field as it stands (UTF-8); empty when it is missing.
std::string_view Utf8Field(const Json& event, const char* key) {
  // The view returned points into the string held by `event`, so it must not outlive that object.
  const auto field = event.find(key);
  if (field == event.end() || !field->is_string()) return {};
  return field->get_ref<const std::string&>();
}

std::string Text(const Json& event, const char* key) { return Utf8ToCp1251Lossy(Utf8Field(event, key)); }

// Leaves "articles" out: OutcomeEventLine adds it, and its absence from a FailureEventLine tells
// the reader that nothing was counted.
Json Outcome(ExportOutcome outcome, std::string_view message) {
  return {{"event", "outcome"}, {"outcome", NameOf(outcome)}, {"message", Cp1251ToUtf8(message)}};
}

}  // namespace

std::string ProgressEventLine(int64_t maximum, int64_t position, std::string_view text) {
  return Json{{"event", "progress"}, {"maximum", maximum}, {"position", position}, {"text", Cp1251ToUtf8(text)}}
      .dump();
}

std::string OutcomeEventLine(const ExportResult& result) {
  Json event = Outcome(result.outcome, result.message);
  event["articles"] = result.articles_written;
  return event.dump();
}

std::string FailureEventLine(std::string_view message) { return Outcome(ExportOutcome::kFailed, message).dump(); }

void ExportEventReader::Read(std::string_view line) {
  // With exceptions turned off, text that is not JSON gives a discarded value, which is no object
  // either.
  const Json event = Json::parse(line, nullptr, false);
  if (!event.is_object()) return;
  const std::string_view kind = Utf8Field(event, "event");
  if (kind == "progress") {
    const std::optional<int64_t> maximum = Integer(event, "maximum");
    const std::optional<int64_t> position = Integer(event, "position");
    // Both numbers are checked before anything changes, so a broken event leaves the progress and
    // the remembered position alone.
    if (!maximum || !position) return;
    position_ = *position;
    progress_.SetMaximum(*maximum);
    progress_.SetPosition(*position);
    progress_.ShowText(Text(event, "text"));
  } else if (kind == "outcome") {
    const std::optional<ExportOutcome> outcome = OutcomeNamed(Utf8Field(event, "outcome"));
    if (!outcome) return;
    const std::optional<int64_t> articles = Integer(event, "articles");
    // The 0 only fills the place of a missing count; the flag below tells it from a count of 0
    // that was really sent.
    outcome_ = ExportResult{*outcome, articles.value_or(0), Text(event, "message")};
    outcome_counted_ = articles.has_value();
  }
}

std::optional<ExportResult> ExportEventReader::Outcome() const {
  if (!outcome_ || outcome_counted_) return outcome_;
  ExportResult result = *outcome_;
  result.articles_written = position_;
  return result;
}

}  // namespace kalvoro
