/*
 * Works out the captions and rows of the journal window from plain data. GroupChanges filters the
 * changes, puts each into one of five fixed groups, drops the empty groups, then sorts the rest
 * and adds their counts. ChangedBookmarks looks at all the changes it is given, with no filter.
 * Bookmarks and the filter are brought to upper case here, but the titles in the changes are
 * compared as they stand, so they must already be upper-case.
 */
#include "shell/journal/whats_new_list.h"

#include <algorithm>
#include <array>
#include <set>

#include "text/cp1251.h"
#include "text/cp1251_literal.h"

namespace kalvoro {

namespace {

using namespace literals;

// Either title of a rename is enough, so an article can be found by its old name as well as its
// new one.
bool Matches(const JournalChange& change, std::string_view upper_filter) {
  if (upper_filter.empty()) return true;
  return change.title_after.find(upper_filter) != std::string::npos ||
         change.title_before.find(upper_filter) != std::string::npos;
}

std::set<std::string> UpperTitles(const std::vector<std::string>& titles) {
  std::set<std::string> upper;
  for (const std::string& title : titles) upper.insert(UpperCase(title));
  return upper;
}

bool Bookmarked(const JournalChange& change, const std::set<std::string>& bookmarks) {
  return bookmarks.count(change.title_before) || bookmarks.count(change.title_after);
}

}  // namespace

std::string RunCaption(const JournalRun& run) {
  // At most the first 16 characters are kept, which is the length of a time such as "2024-01-01
  // 10:00".
  std::string caption = run.started.substr(0, 16);
  if (run.kind == RunKind::kRefresh) caption += std::string(", обновление статьи"_cp);
  // A first fill returns here, so its caption has neither the four counts nor a note on how the
  // run ended.
  if (run.filled) return caption + std::string(": первая загрузка: "_cp) + std::to_string(*run.filled) + std::string(" статей"_cp);
  caption += std::string(": новых "_cp) + std::to_string(run.added) + std::string(", изменённых "_cp) +
             std::to_string(run.changed) + std::string(", переименованных "_cp) + std::to_string(run.renamed) +
             std::string(", удалённых "_cp) + std::to_string(run.deleted);
  if (!run.end) caption += std::string(" (не завершено)"_cp);
  else if (*run.end == RunEnd::kFailed) caption += std::string(" (ошибка)"_cp);
  else if (*run.end == RunEnd::kAborted) caption += std::string(" (прервано)"_cp);
  return caption;
}

std::vector<ChangeGroup> GroupChanges(const std::vector<JournalChange>& changes,
                                      const std::vector<std::string>& bookmarks, std::string_view filter,
                                      ChangeOrder order) {
  const std::set<std::string> marked = UpperTitles(bookmarks);
  const std::string upper_filter = UpperCase(filter);
  // Group 0 is for the bookmarks, and groups 1 to 4 are for the kinds of change.
  std::vector<ChangeGroup> groups(5);
  groups[0].caption = std::string("Изменились ваши закладки"_cp);
  const std::array<std::string_view, 4> kinds = {"Новые статьи"_cp, "Изменённые статьи"_cp,
                                                 "Переименованные статьи"_cp, "Удалённые статьи"_cp};
  for (size_t i = 0; i < kinds.size(); ++i) groups[i + 1].caption = std::string(kinds[i]);
  for (const JournalChange& change : changes) {
    if (!Matches(change, upper_filter)) continue;
    // A bookmarked change goes into group 0 only, so no change is listed twice. Otherwise the
    // numeric value of the kind picks the group: 0 goes to groups[1], 2 to groups[3]. The captions
    // above must therefore follow the order of ChangeKind.
    groups[Bookmarked(change, marked) ? 0 : 1 + static_cast<size_t>(change.kind)].changes.push_back(change);
  }
  std::vector<ChangeGroup> shown;
  for (ChangeGroup& group : groups) {
    if (group.changes.empty()) continue;
    // For kByTime the changes keep the order in which they were passed in. The stable sort keeps
    // that order among equal titles too.
    if (order == ChangeOrder::kByTitle)
      std::stable_sort(group.changes.begin(), group.changes.end(),
                       [](const JournalChange& a, const JournalChange& b) { return a.Title() < b.Title(); });
    // The loop runs by reference, so the address tells the bookmarks group from the others. Its
    // caption ends in ": 1", the others' in " (1)".
    group.caption += (&group == &groups[0] ? ": " : " (") + std::to_string(group.changes.size()) +
                     (&group == &groups[0] ? "" : ")");
    shown.push_back(std::move(group));
  }
  return shown;
}

std::vector<std::string> ChangedBookmarks(const std::vector<JournalChange>& changes,
                                          const std::vector<std::string>& bookmarks) {
  std::set<std::string> changed;
  for (const JournalChange& change : changes) {
    // Both titles are taken, so a bookmark that still has the old title of a renamed article is
    // reported.
    changed.insert(change.title_before);
    changed.insert(change.title_after);
  }
  std::vector<std::string> marked;
  for (const std::string& title : bookmarks)
    if (changed.count(UpperCase(title))) marked.push_back(title);
  return marked;
}

}  // namespace kalvoro
