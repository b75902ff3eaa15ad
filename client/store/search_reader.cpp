/*
 * Runs full-text queries over a store connection of its own, passing hits to a ranker and fetching
 * article texts by ID. The language is registered at construction because the index's tokenizer
 * and the source view's functions need it on each connection that reads them.
 */
#include "store/search_reader.h"

#include "store/database.h"
#include "store/document_lengths.h"
#include "store/full_text_functions.h"
#include "store/sql_access.h"
#include "store/statement.h"

namespace kalvoro {

SearchReader::SearchReader(const std::string& database_path, const FullTextLanguage& language)
    : store_(database_path, no_writes_), lengths_(std::make_unique<DocumentLengths>()) {
  RegisterFullText(SqlAccess::Handle(SqlAccess::Of(store_)), language);
}

SearchReader::~SearchReader() = default;

void SearchReader::Interrupt() { SqlAccess::Of(store_).Interrupt(); }

SearchReader::IndexState SearchReader::State() {
  Database& database = SqlAccess::Of(store_);
  Statement has_index(database, "SELECT 1 FROM sqlite_schema WHERE name = 'search_state'");
  // Checked first because selecting from a table that does not exist is an SQL error.
  if (!has_index.Step()) return IndexState::kMissing;
  Statement state(database, "SELECT next_id = 9223372036854775807 FROM search_state");
  return state.Step() && state.ColumnInteger(0) == 1 ? IndexState::kComplete : IndexState::kBuilding;
}

void SearchReader::ReadHits(std::string_view match, HitRanker& ranker) {
  Database& database = SqlAccess::Of(store_);
  lengths_->Refresh(database);
  // Bound by address, so it must outlive the stepping below. The hits reach the ranker through it,
  // which is why the loop body is empty.
  HitReading reading{ranker, *lengths_};
  Statement hits(database, "SELECT kalvoro_hits(search_index, ?) FROM search_index WHERE search_index MATCH ?");
  hits.BindPointer(1, &reading, kHitReadingPointer);
  hits.BindText(2, match);
  while (hits.Step()) {
  }
}

std::vector<SearchReader::IndexedText> SearchReader::TextsOf(const std::vector<int64_t>& ids) {
  Statement shown(SqlAccess::Of(store_), "SELECT title, body FROM search_source WHERE id = ?");
  std::vector<IndexedText> texts;
  for (const int64_t id : ids) {
    shown.BindInteger(1, id);
    // Added before the lookup, so result i belongs to ids[i] even when no row is found.
    IndexedText& text = texts.emplace_back();
    if (shown.Step()) {
      text.title = shown.ColumnText(0);
      text.body = shown.ColumnText(1);
    }
    shown.Reset();
  }
  return texts;
}

}  // namespace kalvoro
